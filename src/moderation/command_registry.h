#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

class Chat;

// Where a command is given: a trigger word said in the channel or whispered, a slash word the operator
// types, one of the operator's actions on the bot (a menu entry of the window, or "//" and its word
// typed in the terminal), or an entry of the member list's popup.
enum class Source { Channel, Slash, Action, Popup };
// Who may give it. A channel command asks the master or the access list; the rest are the operator's.
enum class Rights { Master, Access, Local };
// What follows the word.
enum class Argument { None, ExactName, Pattern, Text, Number };
// Where its answer goes: whispered to the one who asked, or to the chat pane.
enum class AnswerTo { Asker, ChatPane };

// One command being run: who asked (empty for the operator) and what followed the word.
struct CommandCall {
    Chat& chat;
    std::string asker;
    std::string argument;
    AnswerTo answer;
};

struct CommandEntry {
    Source source;
    // The first word names the command; the others are its aliases.
    std::vector<std::string_view> words;
    Rights rights;
    // Whether the bot itself must hold operator status in the channel.
    bool needsOperator;
    Argument argument;
    AnswerTo answer;
    std::function<void(const CommandCall&)> run;
    // What it does, in a few words, for the lists of commands.
    std::string_view summary;
    // A slash word that does all its work in the bot is worth running while no connection is up.
    bool needsServer = true;
};

// The commands of every source, looked up by source and word.
class CommandRegistry {
public:
    explicit CommandRegistry(std::vector<CommandEntry> entries);
    // This registry and more entries, which come after its own.
    CommandRegistry with(std::vector<CommandEntry> more) const;

    // The entry of that source with that word (lower case), or null.
    const CommandEntry* find(Source source, std::string_view word) const;
    // Whether someone of these rights may run the entry now.
    static bool allows(const CommandEntry& entry, bool fromMaster, bool botIsOperator);
    // The entries of a source that someone of these rights may run now, in order.
    std::vector<const CommandEntry*> usable(Source source, bool fromMaster, bool botIsOperator) const;
    const std::vector<CommandEntry>& entries() const { return entries_; }

private:
    std::vector<CommandEntry> entries_;
};

// Who says a channel command, for the table of who may give which.
enum class Speaker { Master, AccessList, SafeListOnly, Stranger, TheBot };
// Whether a channel command said by such a speaker runs: only the master and the access list are heard.
bool MayGive(const CommandEntry& entry, Speaker speaker, bool botIsOperator);

// Runs an entry on behalf of asker with that argument.
void RunCommand(Chat& chat, const CommandEntry& entry, const std::string& asker, const std::string& argument);
// Whispers text to the asker (after a blank) or shows it in the chat pane as a status line.
void Answer(const CommandCall& call, const std::string& text);

// The trigger words, the slash words and the popup's entries of the bot.
const CommandRegistry& CoreCommands();
// The table of every entry as docs/commands.md holds it.
std::string CommandTable(const CommandRegistry& registry);

}  // namespace morva
