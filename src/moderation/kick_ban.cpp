/*
 * Turns kick and ban arguments into requests, one per member. A list is split into pieces, and
 * each piece into a name and a reason; a name holding "*" is matched against a copy of the member
 * list. Each name found passes the safe check and then StandsAlone before ActOnMember queues it.
 */
#include "moderation/kick_ban.h"

#include <algorithm>
#include <vector>

#include "chat/chat.h"
#include "moderation/command_line.h"
#include "moderation/commands.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/like_match.h"
#include "settings/name_lists.h"

namespace morva {

namespace {

// The members as they stand when the command starts.
std::vector<std::string> memberNames(const Chat& chat) {
    std::vector<std::string> names;
    for (const Member& member : chat.channel().ChannelUsers()) names.push_back(member.name);
    return names;
}

template <class Request>
bool removeUnlessSafe(Chat& chat, const std::string& name, std::string_view reason) {
    // False for a safe name as well as for one that cannot be sent, so callers learn only that
    // nothing was queued.
    if (IsSafe(chat.settings(), name)) return false;
    return ActOnMember(chat, Request{name, std::string(reason)});
}

// "name" or "name reason"; a name holding "*" is a pattern over the member list. Safe users are spared.
template <class Request>
void removeFromChannel(Chat& chat, const std::string& target, std::string_view defaultReason) {
    const std::size_t blank = target.find(' ');
    const std::string name = target.substr(0, blank);
    // With no blank, the default reason is used, and it carries its own leading blank. "bob spam
    // now" gives the name "bob" and the reason "spam now".
    const std::string reason =
        blank == std::string::npos ? std::string(defaultReason) : target.substr(blank + 1);
    // Without "*" the piece is one exact name, sent even when no such member is in the channel.
    if (name.find('*') == std::string::npos) {
        removeUnlessSafe<Request>(chat, name, reason);
        return;
    }
    const NamePattern pattern(name);
    for (const std::string& member : memberNames(chat)) {
        if (pattern.matches(member)) removeUnlessSafe<Request>(chat, member, reason);
    }
}

}  // namespace

void ForEachTarget(Chat& chat, const std::string& list, TargetAction action) {
    for (const std::string& piece : SplitList(list)) action(chat, piece);
}

// The server takes a command's name up to the first blank, and a control character may end the line.
bool StandsAlone(std::string_view name) {
    return !name.empty() && std::ranges::none_of(name, [](char c) {
        // Bytes up to and including the blank, and DEL, are refused; bytes above 127 pass, since
        // the cast to unsigned char keeps them above ' '.
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
    });
}

bool SendableName(Chat& chat, const std::string& name) {
    if (StandsAlone(name)) return true;
    AddChat(chat.output(), {{ColorError, "Bot: Nothing sent: the name \"" + name +
                                             "\" holds a blank or a control character."}});
    return false;
}

bool KickMember(Chat& chat, const std::string& name, std::string_view reason) {
    return removeUnlessSafe<requests::Kick>(chat, name, reason);
}

bool BanMember(Chat& chat, const std::string& name, std::string_view reason) {
    return removeUnlessSafe<requests::Ban>(chat, name, reason);
}

void KickUser(Chat& chat, const std::string& target) {
    removeFromChannel<requests::Kick>(chat, target, KickReason);
}

void BanUser(Chat& chat, const std::string& target) {
    removeFromChannel<requests::Ban>(chat, target, BanReason);
}

}  // namespace morva
