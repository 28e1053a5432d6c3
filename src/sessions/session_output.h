#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "sessions/chat_api_status.h"
#include "sessions/chat_event.h"

namespace morva {

// What a session does on its way to a logon, and the packets it announces as they go out.
enum class LogonStep {
    SendingAuthInfo,
    AuthInfoReceived,
    AuthInfoFailed,
    SendingLogonProof,
    SendingJoin,
    LogonReplyReceived,
    SendingAccount,
    JoiningChannel,
    SendingApiKey,
    EnteringChat,
};

// Bytes the session wants sent at once, past the send queue: its logon's.
struct SendNow {
    std::string bytes;
    bool operator==(const SendNow&) const = default;
};
// Bytes to send every everyMs ms while the logon is undecided, until forMs ms after the connection
// was made: servers that want a key press before the logon get one, one that never answers is not fed
// for ever.
struct SendRepeatedly {
    std::string bytes;
    int everyMs = 0;
    long long forMs = 0;
    bool operator==(const SendRepeatedly&) const = default;
};
// The logon went out together with its join: the server answers it with the channel itself.
struct LogonSentWithJoin {
    bool operator==(const LogonSentWithJoin&) const = default;
};
// The server took the logon of the account name, or of the name it gave the bot (namedByServer).
struct LogonAccepted {
    std::string name;
    bool namedByServer = false;
    bool operator==(const LogonAccepted&) const = default;
};
enum class Credential { Account, Password, ApiKey };
// The server refused the logon: the account does not exist, the password or the API key is wrong.
struct LogonRefused {
    Credential wrong;
    bool operator==(const LogonRefused&) const = default;
};
// An answer to the logon that says neither yes nor no: it holds no result, or one the session does
// not know, or a status of the bot API that does not say the key is wrong.
struct LogonFailed {
    std::optional<std::int32_t> result;
    std::optional<ApiStatus> status{};
    bool operator==(const LogonFailed&) const = default;
};
// A length field that no packet can have: the stream cannot be read any further.
struct BrokenStream {
    int length = 0;
    bool operator==(const BrokenStream&) const = default;
};
// A line ran past its limit without a line end; it is dropped up to its line end.
struct OverlongLine {
    bool operator==(const OverlongLine&) const = default;
};
// Where a user the bot befriended for a moment is: the server's friend-added notice.
struct FriendAdded {
    std::string account, product, location;
    bool operator==(const FriendAdded&) const = default;
};

// The server took the bot out of the chat: the connection is over.
struct RemovedFromChat {
    bool operator==(const RemovedFromChat&) const = default;
};
// The server did not carry out a request: the request's command, its chat line and the status.
struct RequestFailed {
    std::string command, line;
    ApiStatus status;
    bool operator==(const RequestFailed&) const = default;
};
// The server's rate limit refused a request: bytes are what to send once more, nothing when the
// request was sent once more already and is given up.
struct RateLimited {
    std::string command, line, bytes;
    bool operator==(const RateLimited&) const = default;
};
// A message the session could not use and went past: what was wrong with it, and how it began (a few
// dozen bytes, control bytes made harmless, never the API key).
struct BadMessage {
    std::string what, excerpt;
    bool operator==(const BadMessage&) const = default;
};

// One thing a session has to say, in the order it happened.
using SessionOutput = std::variant<ChatEvent, LogonStep, SendNow, SendRepeatedly, LogonSentWithJoin,
                                   LogonAccepted, LogonRefused, LogonFailed, BrokenStream, OverlongLine,
                                   FriendAdded, RemovedFromChat, RequestFailed, RateLimited, BadMessage>;

}  // namespace morva
