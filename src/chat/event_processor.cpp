/*
 * Turns each parsed chat event into core events on the chat's event bus, changing the channel's
 * member list first where the event calls for it. ProcessEventLine dispatches on the event id to
 * small helpers. Helpers that change members go through changeMembers, which applies the change,
 * publishes the event and then, if the bot's operator status flipped, publishes an OperatorStatus
 * event. User events that lack a field they need are dropped. Information lines go to
 * InformationLine, and refusal texts come from ChannelRefusal.
 */
#include "chat/event_processor.h"

#include "chat/chat.h"
#include "chat/information_line.h"
#include "events/event_bus.h"
#include "output/add_chat.h"
#include "output/chat_log.h"
#include "sessions/chat_event.h"

namespace morva {

namespace {

std::string text(std::string_view view) {
    return std::string(view);
}

// A change of the channel's members, told by its event; it may give or take the bot's operator status.
template <class Change>
void changeMembers(Chat& chat, Change change, const CoreEvent& told) {
    // The status is read before and after the change, so OperatorStatus is published only when it
    // really differs. The told event is published first, so listeners see the member change before
    // the status change.
    const bool wasOperator = chat.IsBotOp();
    change();
    chat.events().publish(told);
    const bool isOperator = chat.IsBotOp();
    if (isOperator != wasOperator) chat.events().publish(events::OperatorStatus{isOperator});
}

void userShown(Chat& chat, const ChatEvent& e) {
    // A ShowUser line missing its name, flags or product adds nobody and publishes nothing.
    if (!e.name || !e.flags || !e.product) return;
    const events::MemberShown shown{text(*e.name), *e.flags, *e.product, e.ping};
    changeMembers(
        chat, [&] { chat.channel().AddUser(shown.name, shown.flags, shown.product, shown.ping); }, shown);
}

// A join event without flags or product adds nobody to the list, but the name still joined.
void userJoins(Chat& chat, const ChatEvent& e) {
    // resetBanCount runs on every join event, before the name is even checked.
    chat.channel().resetBanCount();
    if (!e.name) return;
    const events::MemberJoined joined{text(*e.name), e.flags.value_or(UserFlags{}),
                                      e.product.value_or(ProductCode{}), e.ping, e.flags && e.product};
    // An unlisted join publishes MemberJoined without touching the list, so no operator-status
    // check runs.
    if (!joined.listed) return chat.events().publish(joined);
    changeMembers(
        chat, [&] { chat.channel().AddUser(joined.name, joined.flags, joined.product, joined.ping); },
        joined);
}

// The text protocol's logon line; one that names nobody keeps the name the bot had.
void loggedOnAs(Chat& chat, const ChatEvent& e) {
    chat.events().publish(events::LoggedOn{e.name ? text(*e.name) : chat.CurrentName(), true});
}

void userLeaves(Chat& chat, const ChatEvent& e) {
    if (!e.name) return;
    // The name is converted once, so the removal and MemberLeft use the same owned string.
    const std::string name = text(*e.name);
    changeMembers(
        chat, [&] { chat.channel().RemoveUser(name); }, events::MemberLeft{name});
}

void flagsChanged(Chat& chat, const ChatEvent& e) {
    if (!e.name || !e.flags) return;
    const events::MemberUpdated updated{text(*e.name), *e.flags};
    changeMembers(
        chat, [&] { chat.channel().UpdateUser(updated.name, updated.flags); }, updated);
}

void channelEntered(Chat& chat, const ChatEvent& e) {
    const ChannelName channel(e.text);
    // When a chat log is attached, it learns the channel's spelling before the model enters the
    // channel.
    if (chat.output().log) chat.output().log->setChannel(channel.spelling());
    changeMembers(
        chat, [&] { chat.channel().enter(channel); }, events::ChannelJoined{channel});
}

// An event about a user names one; one that does not comes from a broken stream and is dropped.
template <class Said>
void said(Chat& chat, const ChatEvent& e) {
    if (e.name) chat.events().publish(Said{text(*e.name), text(e.text)});
}

}  // namespace

// Ids without a case fall to default and are ignored.
void ProcessEventLine(Chat& chat, const ChatEvent& e) {
    switch (e.id) {
        case EventId::ShowUser:
            return userShown(chat, e);
        case EventId::Join:
            return userJoins(chat, e);
        case EventId::Leave:
            return userLeaves(chat, e);
        case EventId::Whisper:
            return said<events::WhisperIn>(chat, e);
        case EventId::Talk:
            // Talk is handled inline because it also carries the speaker's flags, which default to
            // empty ones when absent.
            if (e.name)
                chat.events().publish(
                    events::Talked{text(*e.name), text(e.text), e.flags.value_or(UserFlags{})});
            return;
        case EventId::Broadcast:
            return chat.events().publish(events::Broadcast{text(e.text)});
        case EventId::Channel:
            return channelEntered(chat, e);
        case EventId::UserFlags:
            return flagsChanged(chat, e);
        case EventId::WhisperSent:
            if (e.name) chat.events().publish(events::WhisperOut{text(*e.name), text(e.text), e.toFriends});
            return;
        case EventId::ChannelFull:
        case EventId::ChannelDoesNotExist:
        case EventId::ChannelRestricted:
            // The three refusals share one branch; ChannelRefusal has text for each of these ids,
            // so the optional it returns here always holds a value.
            return chat.events().publish(events::ChannelRefused{text(*ChannelRefusal(e.id))});
        case EventId::Info:
            return InformationLine(chat, text(e.text));
        case EventId::Error:
            return chat.events().publish(events::ServerError{text(e.text)});
        case EventId::Emote:
            return said<events::Emoted>(chat, e);
        case EventId::LoggedOn:
            return loggedOnAs(chat, e);
        default:
            return;
    }
}

// Any id other than the three refusals gives nullopt.
std::optional<std::string_view> ChannelRefusal(EventId id) {
    switch (id) {
        case EventId::ChannelFull:
            return "Channel is full.";
        case EventId::ChannelDoesNotExist:
            return "Channel does not exist.";
        case EventId::ChannelRestricted:
            return "Channel restricted.";
        default:
            return std::nullopt;
    }
}

}  // namespace morva
