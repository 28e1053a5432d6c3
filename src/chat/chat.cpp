/*
 * Builds the chat subsystem over its collaborators and subscribes it to the event bus. The member
 * rows become the channel model's observer. Three handlers are registered in turn: the logon name,
 * the panes and the connection lines.
 */
#include "chat/chat.h"

#include <variant>

#include "chat/connection_lines.h"
#include "chat/pane_lines.h"
#include "events/event_bus.h"
#include "output/program_texts.h"
#include "platform/user_name.h"

namespace morva {

Chat::Chat(Output& output, Settings& settings, Connection& connection, EventBus& events, Shell& shell,
           MemberView& memberView, TimerFactory& timers)
    : output_(output),
      settings_(settings),
      connection_(connection),
      events_(events),
      shell_(shell),
      memberRows_(*this, memberView),
      capture_(timers) {
    // memberRows_ is already constructed here, because members are initialised in declaration
    // order and it follows channel_.
    channel_.setObserver(memberRows_);
    // This is registered first, so the logon's name is taken before the panes' handler is added.
    events.observe([this](const CoreEvent& event) {
        if (const auto* logon = std::get_if<events::LoggedOn>(&event)) loggedOnAs(logon->name);
    });
    events.observe([this](const CoreEvent& event) { ShowInPanes(*this, event); });
    events.observe([this](const CoreEvent& event) { ShowConnectionLines(output_, event); });
}

std::string Chat::LoggedInCaption() const {
    return std::string(TitleText) + "; Logged in as: " + currentName_ + " in channel " +
           channel_.CurrentChannel().spelling() + ".";
}

bool Chat::IsOwnName(std::string_view name) const {
    // The comparison goes through UserName, not through ==, so case differences from the server
    // still match.
    return UserName::SameUser(name, currentName_);
}

}  // namespace morva
