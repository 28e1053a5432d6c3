#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "sessions/session_output.h"

namespace morva {

// What the connection has to say about its own work: its sockets, its races, its logon and its
// send queue. Each notice carries the values of what happened; the words are the panes'.
namespace notices {

// A server and port, or the address of the bot API (url, when not empty).
struct ServerAddress {
    std::string server;
    int port = 0;
    std::string url{};
    bool operator==(const ServerAddress&) const = default;
};
// The address as the program shows it: the bot API's URL, or server:port.
inline std::string AddressText(const ServerAddress& address) {
    return address.url.empty() ? address.server + ":" + std::to_string(address.port) : address.url;
}

// Why a socket gave up: the server closed it, a dial had no answer within withinMs, or the socket
// reported an error in its own words.
struct ClosedByServer {
    bool operator==(const ClosedByServer&) const = default;
};
struct NoAnswer {
    int withinMs = 0;
    bool operator==(const NoAnswer&) const = default;
};
struct SocketError {
    std::string text;
    bool operator==(const SocketError&) const = default;
};
using SocketFailure = std::variant<ClosedByServer, NoAnswer, SocketError>;

// config.bot asked for asked sockets; used of them take part in a race (fewer past the limit).
struct SocketsInUse {
    int asked = 0;
    int used = 0;
    bool operator==(const SocketsInUse&) const = default;
};
enum class MissingSetting { Server, Port, ApiUrl, ApiKey };
// There is nothing to dial until config.bot names a server and a port (for the bot API, its address
// and key); the bot stays idle.
struct NothingToDial {
    MissingSetting missing;
    bool operator==(const NothingToDial&) const = default;
};
// The bot API is on: the settings of the other protocols are not used.
struct ApiIgnoresSettings {
    bool operator==(const ApiIgnoresSettings&) const = default;
};
// config.bot was read again with other connection settings, which wait for the next connection.
struct SettingsWaitForNextConnection {
    bool operator==(const SettingsWaitForNextConnection&) const = default;
};
// The operator's disconnect is done: the session has ended and its queue is gone.
struct Disconnected {
    bool operator==(const Disconnected&) const = default;
};
// A race for the server starts; it may wait its back-off first.
struct Dialing {
    ServerAddress address;
    bool operator==(const Dialing&) const = default;
};
struct BackingOff {
    int waitMs = 0;
    bool operator==(const BackingOff&) const = default;
};
// One socket of a race failed; the race goes on while another may still connect.
struct DialFailed {
    int socket = 0;
    ServerAddress address;
    SocketFailure why;
    bool operator==(const DialFailed&) const = default;
};
// Socket won the race; its session starts.
struct SocketConnected {
    int socket = 0;
    bool operator==(const SocketConnected&) const = default;
};
// A step of the session's logon, or a packet of it going out; channel is the one the logon joins.
struct LogonProgress {
    LogonStep step;
    std::string channel;
    bool operator==(const LogonProgress&) const = default;
};
struct LogonUnanswered {
    ServerAddress address;
    int withinMs = 0;
    bool operator==(const LogonUnanswered&) const = default;
};
// After the server's refusal (LogonRefused) the bot does not try again until the operator asks.
struct WaitingForReconnect {
    std::string account;
    Credential wrong;
    bool operator==(const WaitingForReconnect&) const = default;
};
// The server's answer to the logon said neither yes nor no (the session's LogonFailed); the bot
// tries again after its back-off.
struct LogonFailed {
    std::string account;
    std::optional<std::int32_t> result;
    std::optional<ApiStatus> status{};
    bool operator==(const LogonFailed&) const = default;
};
// A connection that was up ended after upMs.
struct ConnectionEnded {
    long long upMs = 0;
    SocketFailure why;
    bool operator==(const ConnectionEnded&) const = default;
};
// The server ended two sessions in a row, each within withinMs of its logon.
struct QuickEndsInARow {
    long long withinMs = 0;
    bool operator==(const QuickEndsInARow&) const = default;
};
struct QueueDropped {
    std::size_t lines = 0;
    bool operator==(const QueueDropped&) const = default;
};
struct QueueCleared {
    std::size_t lines = 0;
    bool operator==(const QueueCleared&) const = default;
};
// A line was refused because the send queue holds capacity lines already.
struct QueueFull {
    std::size_t capacity = 0;
    bool operator==(const QueueFull&) const = default;
};
// A line was refused because its pieces are more than the send queue can ever hold.
struct TooManyPieces {
    std::size_t pieces = 0;
    std::size_t capacity = 0;
    bool operator==(const TooManyPieces&) const = default;
};

}  // namespace notices

// The session's own reports (a refused logon, a broken stream, an overlong line, a friend's
// whereabouts, the end of the chat, a request the server refused or rate-limited, a message it could
// not use) are passed on as the session gave them.
using ConnectionNotice =
    std::variant<notices::SocketsInUse, notices::NothingToDial, notices::ApiIgnoresSettings,
                 notices::SettingsWaitForNextConnection, notices::Disconnected, notices::Dialing,
                 notices::BackingOff, notices::DialFailed, notices::SocketConnected, notices::LogonProgress,
                 notices::LogonUnanswered, LogonRefused, notices::WaitingForReconnect, notices::LogonFailed,
                 BrokenStream, OverlongLine, FriendAdded, notices::ConnectionEnded, notices::QuickEndsInARow,
                 notices::QueueDropped, notices::QueueCleared, notices::QueueFull, notices::TooManyPieces,
                 RemovedFromChat, RequestFailed, RateLimited, BadMessage>;

}  // namespace morva
