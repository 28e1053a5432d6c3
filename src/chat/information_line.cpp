#include "chat/information_line.h"

#include <initializer_list>

#include "chat/chat.h"
#include "connection/connection.h"
#include "events/event_bus.h"
#include "settings/settings.h"

namespace morva {

namespace {

void joinChannel(Chat& chat, const ChannelName& channel) {
    chat.connection().SendChat(requests::Rejoin{channel});
}

bool containsAny(const std::string& text, std::initializer_list<const char*> phrases) {
    for (const char* phrase : phrases)
        if (text.find(phrase) != std::string::npos) return true;
    return false;
}

std::string firstWord(const std::string& text) {
    return text.substr(0, text.find(' '));
}

// The name after " by " in a notice, without the "." or "(reason)." that may follow it:
// "x was banned by carol." and "x has been banned by carol (spam)." both give "carol".
std::string byWhom(const std::string& text) {
    const std::size_t by = text.find(" by ");
    if (by == std::string::npos) return "";
    std::string name = firstWord(text.substr(by + 4));
    name = name.substr(0, name.find('('));
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

// Both the original service's phrasing and today's community servers' are understood. A kick of the bot
// takes it back into its channel, a ban of it to its backup channel.
void kickNotice(Chat& chat, const std::string& text) {
    if (!containsAny(text, {"was kicked out of the channel by", "has been kicked by"})) return;
    const std::string whom = firstWord(text);
    if (chat.IsOwnName(whom)) joinChannel(chat, chat.channel().CurrentChannel());
    chat.events().publish(events::Kicked{whom, byWhom(text)});
}

void banNotice(Chat& chat, const std::string& text) {
    if (!containsAny(text, {"was banned by", "has been banned by"})) return;
    const std::string whom = firstWord(text), by = byWhom(text);
    if (chat.IsOwnName(by)) chat.channel().countBan();
    if (chat.IsOwnName(whom)) joinChannel(chat, chat.settings().config().BackupChannel);
    chat.events().publish(events::Banned{whom, by});
}

}  // namespace

void InformationLine(Chat& chat, const std::string& text) {
    kickNotice(chat, text);
    banNotice(chat, text);
    const bool captured = chat.capture().isOpen();
    if (captured) chat.capture().take(text);
    chat.events().publish(events::ServerInfo{text, captured});
}

}  // namespace morva
