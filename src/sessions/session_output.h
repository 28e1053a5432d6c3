#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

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
// The server took the logon of the account name.
struct LogonAccepted {
    std::string name;
    bool operator==(const LogonAccepted&) const = default;
};
enum class Credential { Account, Password };
// The server refused the logon: the account does not exist or the password is wrong.
struct LogonRefused {
    Credential wrong;
    bool operator==(const LogonRefused&) const = default;
};
// An answer to the logon that says neither yes nor no: it holds no result, or one the session does
// not know.
struct LogonFailed {
    std::optional<std::int32_t> result;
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

// One thing a session has to say, in the order it happened.
using SessionOutput =
    std::variant<ChatEvent, LogonStep, SendNow, SendRepeatedly, LogonSentWithJoin, LogonAccepted,
                 LogonRefused, LogonFailed, BrokenStream, OverlongLine, FriendAdded>;

}  // namespace morva
