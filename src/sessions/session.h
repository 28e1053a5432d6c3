#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sessions/chat_request.h"
#include "sessions/session_output.h"

namespace morva {

// ChatApi is the vendor's bot API: JSON messages over a secure WebSocket, an API key instead of an
// account.
enum class Protocol { Text, Binary, ChatApi };

// What a connection dials and logs on with: taken from config.bot when its race starts and fixed
// until it ends, so that a reload never switches the protocol, the server or the account under it.
struct ConnectionParameters {
    Protocol protocol = Protocol::Text;
    std::string Server;
    int Port = 0;
    std::string Username, Password, Channel, BinaryClient;
    // The bot API's: its key (a secret, sent only in its logon), the address it opens and extra
    // certificates it trusts.
    std::string ApiKey{}, Url{}, CaFile{};

    bool operator==(const ConnectionParameters&) const = default;
};

// What a request becomes on the wire: its bytes, and the step the pane announces as they go out.
struct Outgoing {
    std::string bytes;
    std::optional<LogonStep> announce;
    bool operator==(const Outgoing&) const = default;
};

// One protocol of one connection, without I/O: the caller owns the socket, the timers and the send
// queue. It feeds the session what it received (bytes, or one whole message on a protocol of
// messages), takes out what the session has to say, one output at a time, and asks it what a
// request becomes. A chat event's views point into the session and stay valid until it is next fed,
// asked for an output, or reset; data fed while outputs wait queues behind them.
class Session {
public:
    virtual ~Session() = default;

    // A new connection is up: forgets the old one and begins the logon with these parameters, whose
    // first outputs are there at once.
    virtual void start(const ConnectionParameters& parameters) = 0;
    virtual void feed(std::string_view data) = 0;
    // When the data fed next came, on the monotonic clock in ms, for a protocol whose events mean
    // something by their timing.
    virtual void timeIs(long long) {}
    virtual std::optional<SessionOutput> next() = 0;
    // Forgets everything received and every output not yet taken.
    virtual void reset() = 0;
    // The bytes fed that are not yet taken out as outputs.
    virtual std::size_t unhandled() const = 0;
    // What asks the server for a request, or why this protocol cannot carry it.
    virtual std::variant<Outgoing, Refusal> bytesOf(const ChatRequest& request) const = 0;
};

}  // namespace morva
