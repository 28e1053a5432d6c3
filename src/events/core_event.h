#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "events/connection_notice.h"
#include "platform/channel_name.h"
#include "sessions/chat_request.h"
#include "sessions/product_code.h"
#include "sessions/user_flags.h"

namespace morva {

// Where the connection to the server stands.
enum class LinkState { Idle, WaitingToRetry, Racing, Connected, LoggedOn };

// Why a connection that was up came to an end.
enum class SessionEnd {
    Lost,          // the server closed it, it failed, or its stream broke
    Disconnected,  // the operator disconnected
    Replaced,      // the program closed it for a new race (Reconnect, a logon time-out)
    Refused,       // the server refused the logon: no new race until the operator asks
};

// What the core reports to its observers, one type per thing that happened. Names and texts are the
// server's bytes, flags and products values; what a pane shows of them is made by the pane's observer.
namespace events {

// The connection moved to state; Racing is dialing, Connected is a socket up before the logon.
struct LinkChanged {
    LinkState state;
    bool operator==(const LinkChanged&) const = default;
};
// The account's logon went out on a protocol whose server answers it with the channel itself.
struct LogonSent {
    bool operator==(const LogonSent&) const = default;
};
// The server took the logon; name is what the bot is called in the channel, namedByServer when the
// server's answer said so (else it is the account's name).
struct LoggedOn {
    std::string name;
    bool namedByServer = false;
    bool operator==(const LoggedOn&) const = default;
};
// A connection that had connected is gone, or a race ended with every socket failed (Lost), or the
// operator disconnected; the connection's own timers are stopped already.
struct SessionEnded {
    SessionEnd why;
    bool operator==(const SessionEnded&) const = default;
};

struct ChannelJoined {
    ChannelName channel;
    bool operator==(const ChannelJoined&) const = default;
};
// The server would not let the bot into a channel: full, missing or restricted.
struct ChannelRefused {
    std::string reason;
    bool operator==(const ChannelRefused&) const = default;
};

// A member who was in the channel when the bot came (shown) or who came later (joined).
struct MemberShown {
    std::string name;
    UserFlags flags;
    ProductCode product;
    std::int32_t ping = 0;
    bool operator==(const MemberShown&) const = default;
};
// listed: the join carried flags and product, and the member is in the list; one without is still a
// join (protection and scripts hear it) but shows nothing.
struct MemberJoined {
    std::string name;
    UserFlags flags;
    ProductCode product;
    std::int32_t ping = 0;
    bool listed = true;
    bool operator==(const MemberJoined&) const = default;
};
struct MemberLeft {
    std::string name;
    bool operator==(const MemberLeft&) const = default;
};
struct MemberUpdated {
    std::string name;
    UserFlags flags;
    bool operator==(const MemberUpdated&) const = default;
};
// The bot gained or lost operator status in its channel.
struct OperatorStatus {
    bool held;
    bool operator==(const OperatorStatus&) const = default;
};

// A line said in the channel; flags as the talk event carried them.
struct Talked {
    std::string name;
    std::string text;
    UserFlags flags;
    bool operator==(const Talked&) const = default;
};
struct Emoted {
    std::string name;
    std::string text;
    bool operator==(const Emoted&) const = default;
};
struct WhisperIn {
    std::string name;
    std::string text;
    bool operator==(const WhisperIn&) const = default;
};
// The server's echo of a whisper the bot sent; toFriends for one sent to its friends list.
struct WhisperOut {
    std::string name;
    std::string text;
    bool toFriends = false;
    bool operator==(const WhisperOut&) const = default;
};
struct Broadcast {
    std::string text;
    bool operator==(const Broadcast&) const = default;
};
// An information line of the server; captured when a request of the bot's own took it as its answer.
struct ServerInfo {
    std::string text;
    bool captured = false;
    bool operator==(const ServerInfo&) const = default;
};
struct ServerError {
    std::string text;
    bool operator==(const ServerError&) const = default;
};
// Someone was kicked or banned from the bot's channel, as the server's notice tells it.
struct Kicked {
    std::string whom;
    std::string by;
    bool operator==(const Kicked&) const = default;
};
struct Banned {
    std::string whom;
    std::string by;
    bool operator==(const Banned&) const = default;
};

// A line of the bot's left the send queue for the server.
struct LineSent {
    std::string text;
    bool operator==(const LineSent&) const = default;
};
// The protocol of the connection cannot carry a request; nothing of it was sent.
struct RequestRefused {
    ChatRequest request;
    Refusal why;
    bool operator==(const RequestRefused&) const = default;
};
struct QueueLength {
    std::size_t waiting;
    bool operator==(const QueueLength&) const = default;
};
// A command the operator gave answers the operator.
struct LocalAnswer {
    std::string text;
    bool operator==(const LocalAnswer&) const = default;
};
// The operator emptied the chat pane.
struct ChatPaneCleared {
    bool operator==(const ChatPaneCleared&) const = default;
};

}  // namespace events

using CoreEvent =
    std::variant<events::LinkChanged, events::LogonSent, events::LoggedOn, events::SessionEnded,
                 events::ChannelJoined, events::ChannelRefused, events::MemberShown, events::MemberJoined,
                 events::MemberLeft, events::MemberUpdated, events::OperatorStatus, events::Talked,
                 events::Emoted, events::WhisperIn, events::WhisperOut, events::Broadcast, events::ServerInfo,
                 events::ServerError, events::Kicked, events::Banned, events::LineSent,
                 events::RequestRefused, events::QueueLength, events::LocalAnswer, events::ChatPaneCleared,
                 ConnectionNotice>;

}  // namespace morva
