/*
 * Defines the operator's slash commands and runs one typed in the input line. SlashCommands builds
 * the table of entries. LocalCommand looks the line's first word up among the core commands' slash
 * entries, checks the rights against whether the bot holds op, and passes the rest of the line to
 * RunCommand as the argument. RunsWithoutServer uses the same lookup to tell whether a command can
 * run with no server connection. Kick and ban act only on comma lists and patterns.
 */
#include <string_view>

#include "chat/chat.h"
#include "chat/input_line.h"
#include "moderation/command_line.h"
#include "moderation/command_registry.h"
#include "moderation/commands.h"
#include "moderation/core_commands.h"
#include "moderation/kick_ban.h"
#include "output/add_chat.h"
#include "output/palette.h"

namespace morva {

namespace {

// The count comes from the channel object, so it covers only what that object has recorded.
void banCount(const CommandCall& c) {
    Answer(c, "Bot: " + std::to_string(c.chat.channel().BanCount()) +
                  " users banned from channel while holding op.");
}

// The server reports where a friend is: befriending the user for a moment makes it tell. Its
// answers are kept out of the pane from the moment the request leaves the send queue.
void find(const CommandCall& c) {
    AddChat(c.chat.output(), {{ColorGrey, "Finding " + c.argument + "..."}});
    InfoCapture& capture = c.chat.capture();
    // The remove follows the add straight away, so the user is a friend only between the two
    // requests; the lambda holds a reference to the chat's capture.
    SendUserLine(c.chat, requests::AddFriend{c.argument}, [&capture] { capture.open(); });
    SendUserLine(c.chat, requests::RemoveFriend{c.argument});
}

// The typed line has reached the server already, which kicks or bans a plain name by itself; only
// lists and patterns need the bot.
void listOrPattern(const CommandCall& c, TargetAction action) {
    // The list test comes first: "ann, b*" goes to ForEachTarget as a list, "b*b" goes whole to
    // the action, and a plain "ann" does nothing here.
    if (c.argument.find(", ") != std::string::npos) {
        ForEachTarget(c.chat, c.argument, action);
    } else if (c.argument.find('*') != std::string::npos) {
        action(c.chat, c.argument);
    }
}

void kick(const CommandCall& c) {
    listOrPattern(c, KickUser);
}

void ban(const CommandCall& c) {
    listOrPattern(c, BanUser);
}

// Every slash entry gets local rights and answers in the chat pane; the fields are given in the
// entry's declared order, with needsServer last.
CommandEntry slash(std::vector<std::string_view> words, bool needsOperator, bool needsServer,
                   Argument argument, void (*run)(const CommandCall&), std::string_view summary) {
    return {Source::Slash, std::move(words), Rights::Local, needsOperator, argument, AnswerTo::ChatPane,
            run,           summary,          needsServer};
}

// Null when the first word of the line matches no slash entry.
const CommandEntry* slashEntry(const std::string& text) {
    return CoreCommands().find(Source::Slash, SplitCommandLine(text, 1).word);
}

}  // namespace

std::vector<CommandEntry> SlashCommands() {
    using A = Argument;
    // Only bancount, op, kick and ban need op. Both words of remove/rem and saferem/saferemove
    // reach the same function.
    return {
        slash({"bancount"}, true, true, A::None, banCount, "how many the bot banned while holding op"),
        slash({"find"}, false, true, A::ExactName, find, "ask the server where a user is"),
        slash({"add"}, false, false, A::ExactName, AddAccessCommand, "add a name to the access list"),
        slash({"protect"}, false, false, A::Text, ProtectCommand,
              "on or off: switch channel protection; alone: tell it"),
        slash({"remove", "rem"}, false, false, A::ExactName, RemoveAccessCommand,
              "take a name off the access list"),
        slash({"safeadd"}, false, false, A::ExactName, AddSafeCommand, "add a name to the safe list"),
        slash({"saferem", "saferemove"}, false, false, A::ExactName, RemoveSafeCommand,
              "take a name off the safe list"),
        slash({"settrigger"}, false, false, A::Text, SetTriggerCommand, "change the trigger"),
        slash({"op"}, true, true, A::ExactName, OpCommand, "hand operator status to a member"),
        slash({"kick"}, true, true, A::Pattern, kick, "kick a list or a pattern, sparing safe users"),
        slash({"ban"}, true, true, A::Pattern, ban, "ban a list or a pattern, sparing safe users"),
    };
}

void LocalCommand(Chat& chat, const std::string& text) {
    const CommandEntry* entry = slashEntry(text);
    // An unknown word, or an entry the rights check refuses, is dropped without a message.
    if (!entry || !CommandRegistry::allows(*entry, true, chat.IsBotOp())) return;
    RunCommand(chat, *entry, {}, SplitCommandLine(text, 1).argument);
}

// False for an unknown word as well as for a command that needs the server.
bool RunsWithoutServer(const std::string& text) {
    const CommandEntry* entry = slashEntry(text);
    return entry && !entry->needsServer;
}

}  // namespace morva
