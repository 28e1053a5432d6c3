/*
 * Renders core events as coloured lines in the output. ShowInPanes visits the event and hands each
 * shown kind to a helper or an inline add; whispers go to the whisper routing, and any other kind
 * falls to the catch-all that shows nothing. Settings gate several lines: join and leave notices,
 * emotes, and the filter on talk and emote text.
 */
#include "chat/pane_lines.h"

#include "chat/chat.h"
#include "chat/whisper_routing.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "sessions/overloaded.h"
#include "settings/name_lists.h"
#include "settings/settings.h"

namespace morva {

namespace {

Rgb speakerColor(const Chat& chat, const std::string& name) {
    // The speaker's flags come from the channel model by name. The operator bit wins; flags equal
    // to exactly the Blizzard bit give pale cyan; any other gets the user-name colour.
    const std::uint32_t flags = chat.channel().GetFlags(name);
    if (flags & Bits(UserFlag::Operator)) return ColorWhite;
    return flags == Bits(UserFlag::Blizzard) ? ColorPaleCyan : ColorUserName;
}

void joined(Chat& chat, const events::MemberJoined& e) {
    // An unlisted join, one that had no flags or product, shows no line even with notifications
    // on.
    if (e.listed && chat.settings().config().JoinNotifications)
        AddChannelChat(chat.output(),
                       {{ColorJoin, e.name + " joined channel using " + e.product.tag() + "."}});
}

void left(Chat& chat, const events::MemberLeft& e) {
    if (chat.settings().config().LeaveNotifications)
        AddChannelChat(chat.output(), {{ColorLeave, e.name + " left channel."}});
}

void talked(Chat& chat, const events::Talked& e) {
    if (!IsFiltered(chat.settings(), e.text))
        AddChannelChat(chat.output(), {{speakerColor(chat, e.name), e.name + ": "}, {ColorWhite, e.text}});
}

void emoted(Chat& chat, const events::Emoted& e) {
    if (chat.settings().config().EmotesEnabled && !IsFiltered(chat.settings(), e.text))
        AddChannelChat(chat.output(), {{ColorEmote, "*" + e.name + " " + e.text}});
}

void error(Chat& chat, const std::string& text) {
    AddChat(chat.output(), {{ColorError, "Error: " + text}});
}

}  // namespace

void ShowInPanes(Chat& chat, const CoreEvent& event) {
    std::visit(Overloaded{
                   [&](const events::MemberJoined& e) { joined(chat, e); },
                   [&](const events::MemberLeft& e) { left(chat, e); },
                   [&](const events::Talked& e) { talked(chat, e); },
                   [&](const events::Emoted& e) { emoted(chat, e); },
                   [&](const events::WhisperIn& e) { WhisperReceived(chat, e); },
                   [&](const events::WhisperOut& e) { WhisperSent(chat, e); },
                   [&](const events::ChannelJoined& e) {
                       AddChannelChat(chat.output(), {{ColorChannel, "Joined channel: "},
                                                      {ColorWhite, e.channel.spelling()}});
                   },
                   [&](const events::LocalAnswer& e) {
                       AddChat(chat.output(), {{ColorStatus, e.text}});
                   },
                   [&](const events::ChannelRefused& e) { error(chat, e.reason); },
                   [&](const events::ServerError& e) { error(chat, e.text); },
                   [&](const events::ServerInfo& e) {
                       // A captured line was already handed to the capture window by
                       // InformationLine, so it is kept out of the chat pane.
                       if (!e.captured) AddChannelChat(chat.output(), {{ColorInfo, "Broadcast: " + e.text}});
                   },
                   [](const auto&) {},
               },
               event);
}

}  // namespace morva
