#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/channel_name.h"

namespace morva {

// What the bot asks the server to do, one type per request. Names, channels and texts are bytes as
// the server knows them; each protocol turns a request into what it sends.
namespace requests {

struct Say {
    std::string text;
    bool operator==(const Say&) const = default;
};
struct Emote {
    std::string text;
    bool operator==(const Emote&) const = default;
};
struct Whisper {
    std::string name, text;
    bool operator==(const Whisper&) const = default;
};
// The reason follows the name after one blank, even when it is empty.
struct Kick {
    std::string name, reason;
    bool operator==(const Kick&) const = default;
};
struct Ban {
    std::string name, reason;
    bool operator==(const Ban&) const = default;
};
struct Unban {
    std::string name;
    bool operator==(const Unban&) const = default;
};
// A join asked for by a command or the operator.
struct Join {
    ChannelName channel;
    bool operator==(const Join&) const = default;
};
// A join the bot makes on its own, back into its channel after a kick or to the backup channel after
// a ban: the binary protocol has a packet of its own for it.
struct Rejoin {
    ChannelName channel;
    bool operator==(const Rejoin&) const = default;
};
struct Designate {
    std::string name;
    bool operator==(const Designate&) const = default;
};
struct Resign {
    bool operator==(const Resign&) const = default;
};
struct Who {
    std::string channel;
    bool operator==(const Who&) const = default;
};
// Befriending a user for a moment makes the server tell where the user is.
struct AddFriend {
    std::string name;
    bool operator==(const AddFriend&) const = default;
};
struct RemoveFriend {
    std::string name;
    bool operator==(const RemoveFriend&) const = default;
};
// A line exactly as the operator typed it (or as the master had it said): talk or a server command.
struct Raw {
    std::string line;
    bool operator==(const Raw&) const = default;
};

}  // namespace requests

using ChatRequest =
    std::variant<requests::Say, requests::Emote, requests::Whisper, requests::Kick, requests::Ban,
                 requests::Unban, requests::Join, requests::Rejoin, requests::Designate, requests::Resign,
                 requests::Who, requests::AddFriend, requests::RemoveFriend, requests::Raw>;

// Why a protocol cannot carry a request.
enum class Refusal {
    // Talk that the server would take as a command of its own.
    SaidCommand,
    // Longer than one packet holds.
    TooLongForPacket,
    // Something the protocol has no request for (the bot API: joins, /who, friends, server commands).
    NotOffered,
    // The protocol reaches members by their place in the channel, and the name is not there.
    NotInChannel,
};

// The chat line that asks the server for a request, without a line end: "/w Joe hi", "/kick Joe spam".
std::string ChatLine(const ChatRequest& request);
// ChatLine without the CR LF pairs it may hold: what one packet carries.
std::string SingleLine(const ChatRequest& request);
// The text without the CR LF pairs it may hold.
std::string WithoutLineEnds(std::string text);
// Whether the server would take a line as a command of its own: its first character after any blanks
// is "/".
bool IsCommandLine(std::string_view text);
// What no protocol of chat lines can carry: talk that reads as a command.
bool SaysCommand(const ChatRequest& request);
// The words of the servers' commands, in lower case without the "/": "w", "whisper", "m", "msg"
// whisper; "me", "emote" emote.
bool IsWhisperWord(std::string_view word);
bool IsEmoteWord(std::string_view word);

}  // namespace morva
