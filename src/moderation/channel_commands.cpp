/*
 * Builds the channel commands, the words said or whispered after the trigger, and the small
 * handlers behind them. Each entry comes from channel(), which fixes its source as Channel and its
 * answer as a whisper to the asker. A handler gets a CommandCall and reaches the bot through its
 * Chat: the shell for the window, SendBotLine for server requests, and Answer for the reply.
 * ChatCommand asks the registry about rights and operator status before it runs a handler, so the
 * handlers do not check these again.
 */
#include <string>

#include "chat/chat.h"
#include "moderation/commands.h"
#include "moderation/core_commands.h"
#include "moderation/kick_ban.h"
#include "moderation/say.h"
#include "output/program_texts.h"
#include "platform/shell.h"
#include "platform/text_case.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The count comes from the channel's record, and Answer whispers it because every entry built by
// channel() answers to the asker.
void banCount(const CommandCall& c) {
    Answer(c, "Bot: " + std::to_string(c.chat.channel().BanCount()) +
                  " users has been banned from channel while holding ops.");
}

void show(const CommandCall& c) {
    c.chat.shell().trayRestore();
}

void hide(const CommandCall& c) {
    Shell& shell = c.chat.shell();
    // Minimizes first, then sets the tray tip to the window's caption.
    shell.trayMinimize();
    shell.traySetTip(shell.caption());
}

void unban(const CommandCall& c) {
    SendBotLine(c.chat, requests::Unban{c.argument});
}

void join(const CommandCall& c) {
    SendBotLine(c.chat, requests::Join{c.argument});
}

void designate(const CommandCall& c) {
    // NotInChannel has already told the asker when the named member is missing, and then nothing
    // is sent; otherwise the confirmation follows the request.
    if (NotInChannel(c)) return;
    SendBotLine(c.chat, requests::Designate{c.argument});
    Answer(c, "Bot: Designated: " + c.argument);
}

void resign(const CommandCall& c) {
    SendBotLine(c.chat, requests::Resign{});
}

// A line said on someone's behalf that the server would take as a command would pass every rule of
// the bot's own commands (the safe list, who may designate): only the master may have it sent, as
// the master wrote it.
void sayArgument(const CommandCall& c) {
    // A line that is not a server command goes out as ordinary talk for any asker the entry
    // admits.
    if (!IsCommandLine(c.argument)) {
        Say(c.chat, c.argument);
    } else if (FromMaster(c.chat, c.asker)) {
        SendBotLine(c.chat, requests::Raw{c.argument});
    } else {
        Answer(c, "Only the master can make the bot send a command.");
    }
}

void end(const CommandCall& c) {
    c.chat.shell().endProgram();
}

void kick(const CommandCall& c) {
    // ForEachTarget splits the argument into list pieces, and KickUser handles each piece: a name
    // with an optional reason, or a '*' pattern over the members.
    ForEachTarget(c.chat, c.argument, KickUser);
}

void ban(const CommandCall& c) {
    ForEachTarget(c.chat, c.argument, BanUser);
}

void version(const CommandCall& c) {
    // Said in the channel for everyone rather than whispered, unlike the handlers that use Answer.
    Say(c.chat, std::string(TitleText) + ".");
}

// One whispered line: the commands by their first word, each with the trigger.
void help(const CommandCall& c) {
    // The trigger is read when the help is asked for, so after settrigger the next list shows the
    // new one.
    const std::string& trigger = c.chat.settings().config().Trigger;
    std::string list = "Bot: Commands:";
    // The filter uses the asker's rights and the bot's status now: an access-list member asking
    // while the bot lacks ops sees neither the master's add, remove, end and settrigger nor
    // bancount, op, designate, resign, kick and ban.
    for (const CommandEntry* entry :
         CoreCommands().usable(Source::Channel, FromMaster(c.chat, c.asker), c.chat.IsBotOp()))
        list += " " + trigger + std::string(entry->words.front());
    Answer(c, list);
}

CommandEntry channel(std::vector<std::string_view> words, Rights rights, bool needsOperator,
                     Argument argument, void (*run)(const CommandCall&), std::string_view summary) {
    // The fields follow CommandEntry's order, and needsServer keeps its default.
    return {Source::Channel, std::move(words), rights, needsOperator,
            argument,        AnswerTo::Asker,  run,    summary};
}

}  // namespace

bool FromMaster(const Chat& chat, std::string_view name) {
    // Checked against the configured master name, read anew at each call.
    return EqualsNoCase(name, chat.settings().config().Master);
}

std::vector<CommandEntry> ChannelCommands() {
    using enum Rights;
    using A = Argument;
    // Order matters: CommandRegistry::find takes the first channel entry that holds a word, and
    // the help list and the command table show the entries in this order.
    return {
        channel({"bancount"}, Access, true, A::None, banCount, "how many the bot banned while holding ops"),
        channel({"show"}, Access, false, A::None, show, "show the window"),
        channel({"hide"}, Access, false, A::None, hide, "hide the window in the tray"),
        channel({"protect"}, Access, false, A::Text, ProtectCommand,
                "on or off: switch channel protection; alone: tell it"),
        channel({"unban"}, Access, false, A::ExactName, unban, "lift a ban"),
        channel({"join"}, Access, false, A::Text, join, "go to another channel"),
        channel({"op"}, Access, true, A::ExactName, OpCommand, "hand operator status to a member"),
        channel({"designate"}, Access, true, A::ExactName, designate, "name the next operator"),
        channel({"resign"}, Access, true, A::None, resign, "give up operator status"),
        channel({"say"}, Access, false, A::Text, sayArgument,
                "say a line; a server command for the master only"),
        channel({"add"}, Master, false, A::ExactName, AddAccessCommand, "add a name to the access list"),
        channel({"remove", "rem"}, Master, false, A::ExactName, RemoveAccessCommand,
                "take a name off the access list"),
        channel({"safeadd"}, Access, false, A::ExactName, AddSafeCommand, "add a name to the safe list"),
        channel({"saferem", "saferemove"}, Access, false, A::ExactName, RemoveSafeCommand,
                "take a name off the safe list"),
        channel({"end", "crash", "quit"}, Master, false, A::None, end, "end the program"),
        channel({"settrigger"}, Master, false, A::Text, SetTriggerCommand, "change the trigger"),
        channel({"kick"}, Access, true, A::Pattern, kick,
                "kick names, a list or a pattern, sparing safe users"),
        channel({"ban"}, Access, true, A::Pattern, ban, "ban names, a list or a pattern, sparing safe users"),
        channel({"ver", "version"}, Access, false, A::None, version, "say the program's name and version"),
        channel({"help"}, Access, false, A::None, help, "whisper the commands the asker may use now"),
    };
}

}  // namespace morva
