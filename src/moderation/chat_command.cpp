#include <string_view>

#include "chat/chat.h"
#include "moderation/command_line.h"
#include "moderation/command_registry.h"
#include "moderation/commands.h"
#include "moderation/core_commands.h"
#include "platform/text_case.h"
#include "settings/name_lists.h"
#include "settings/settings.h"

namespace morva {

// Every talk line comes here, so the texts are only copied for a line that asks something.
void CheckTrigger(Chat& chat, std::string_view user, std::string_view message) {
    // The access list counts the empty name in; a line that names no speaker comes from a broken or
    // hostile event and commands nothing.
    if (user.empty()) return;
    const std::string& trigger = chat.settings().config().Trigger;
    if (EqualsNoCase(message, "?trigger") && IsAcces(chat.settings(), user)) {
        Answer(CommandCall{chat, std::string(user), {}, AnswerTo::Asker}, "Trigger: " + trigger);
    }
    // Only a one-character trigger can start a command from chat.
    if (trigger.size() == 1 && message.starts_with(trigger) && IsAcces(chat.settings(), user)) {
        ChatCommand(chat, std::string(user), std::string(message));
    }
}

void ChatCommand(Chat& chat, const std::string& user, const std::string& message) {
    // A line break would start a second line of the bot's own on the text protocol's wire: the
    // command ends at the first one.
    const std::string firstLine = message.substr(0, message.find_first_of("\r\n"));
    const CommandLine line = SplitCommandLine(firstLine, chat.settings().config().Trigger.size());
    const CommandEntry* entry = CoreCommands().find(Source::Channel, line.word);
    if (!entry) {
        chat.hooks().OtherCommand(user, line.word, line.argument);
        return;
    }
    if (CommandRegistry::allows(*entry, FromMaster(chat, user), chat.IsBotOp()))
        RunCommand(chat, *entry, user, line.argument);
}

}  // namespace morva
