/*
 * Holds the command bodies shared by several command sources. Each one takes a CommandCall, acts
 * on the chat's settings or channel, and reports through Answer, which goes to the asker or to the
 * chat pane according to call.answer. NotInChannel is the guard that op runs before it acts.
 */
#include <string>

#include "chat/chat.h"
#include "moderation/command_settings.h"
#include "moderation/core_commands.h"
#include "moderation/list_commands.h"
#include "moderation/say.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

// The channel is told in public, the operator in the pane.
bool NotInChannel(const CommandCall& call) {
    // False means the member is present and the caller may go on.
    if (call.chat.channel().FindMember(call.argument)) return false;
    const std::string text = "Error: " + call.argument + " is not in channel.";
    if (call.answer == AnswerTo::Asker) {
        Say(call.chat, text);
    } else {
        AddChat(call.chat.output(), {{ColorError, text}});
    }
    return true;
}

void OpCommand(const CommandCall& call) {
    if (NotInChannel(call)) return;
    // Designate goes first, so op is handed on before the bot resigns its own.
    SendBotLine(call.chat, requests::Designate{call.argument});
    SendBotLine(call.chat, requests::Resign{});
}

void AddAccessCommand(const CommandCall& call) {
    Answer(call, "Bot: " + AddToAcceslist(call.chat.settings(), call.argument));
}

void RemoveAccessCommand(const CommandCall& call) {
    Answer(call, "Bot: " + RemoveFromAcceslist(call.chat.settings(), call.argument));
}

void AddSafeCommand(const CommandCall& call) {
    Answer(call, "Bot: " + AddToSafelist(call.chat.settings(), call.argument));
}

void RemoveSafeCommand(const CommandCall& call) {
    Answer(call, "Bot: " + RemoveFromSafelist(call.chat.settings(), call.argument));
}

void SetTriggerCommand(const CommandCall& call) {
    // An empty optional leaves the trigger unchanged and gives no answer.
    if (const auto trigger = SetTrigger(call.chat.settings(), call.argument))
        Answer(call, "Trigger set to: " + *trigger);
}

// Without an argument it tells the setting; the whispered answer has always read "disable.", and
// whoever reads it may be matching that word.
void ProtectCommand(const CommandCall& call) {
    const auto on = ProtectSwitch(call.argument);
    // An argument that ProtectSwitch cannot read gives no answer; an empty one only reports the
    // setting.
    if (!on && !call.argument.empty()) return;
    const bool enabled = on.value_or(call.chat.settings().config().ChannelProtect);
    // Querying with protection off: a whispered asker gets "disable.", the chat pane gets
    // "disabled.", and "off" gives "disabled." everywhere.
    const bool toldOff = !on && call.answer == AnswerTo::Asker;
    Answer(call, enabled   ? "Bot: Channel protection enabled."
                 : toldOff ? "Bot: Channel protection disable."
                           : "Bot: Channel protection disabled.");
    // Changed only after the answer, which already states the new value.
    if (on) call.chat.settings().setChannelProtect(*on);
}

}  // namespace morva
