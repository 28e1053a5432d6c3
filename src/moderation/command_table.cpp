/*
 * Writes the Markdown of the commands document from a registry: one row per entry in registry
 * order, then a table of which speakers the bot obeys for each channel command. Switch helpers
 * turn each enum into its column text, and MayGive, asked with and without operator status, fills
 * the second table's cells.
 */
#include <array>
#include <string>

#include "moderation/command_registry.h"

namespace morva {

namespace {

std::string prefix(Source source) {
    switch (source) {
        case Source::Channel:
            // Channel words are shown with "!", the trigger of the starter file, whatever trigger
            // the settings hold now; popup entries get no prefix.
            return "!";
        case Source::Slash:
            return "/";
        case Source::Action:
            return "//";
        case Source::Popup:
            break;
    }
    return "";
}

std::string_view given(Source source) {
    switch (source) {
        case Source::Channel:
            return "said or whispered";
        case Source::Slash:
            return "typed";
        case Source::Action:
            return "window menu, or typed in the terminal";
        case Source::Popup:
            break;
    }
    return "member list popup";
}

std::string_view who(Rights rights) {
    switch (rights) {
        case Rights::Master:
            return "master";
        case Rights::Access:
            return "master, access list";
        case Rights::Local:
            break;
    }
    return "operator";
}

std::string_view shape(Argument argument) {
    constexpr std::array<std::string_view, 5> names{"none", "one exact name", "names, a list or a pattern",
                                                    "text", "number"};
    // Indexed by the enum's value, so the array must keep the order of Argument: None, ExactName,
    // Pattern, Text, Number.
    return names[static_cast<std::size_t>(argument)];
}

std::string words(const CommandEntry& entry) {
    std::string text;
    for (const std::string_view word : entry.words)
        text += (text.empty() ? "`" : ", `") + prefix(entry.source) + std::string(word) + "`";
    return text;
}

std::string row(const CommandEntry& entry) {
    return "| " + words(entry) + " | " + std::string(given(entry.source)) + " | " +
           std::string(who(entry.rights)) + " | " + (entry.needsOperator ? "yes" : "no") + " | " +
           std::string(shape(entry.argument)) + " | " +
           (entry.answer == AnswerTo::Asker ? "whispered to the asker" : "chat pane") + " | " +
           std::string(entry.summary) + " |\n";
}

std::string_view cell(const CommandEntry& entry, Speaker speaker) {
    // "with op" marks a speaker whom ops alone admit: !kick from the access list is "with op",
    // while !add from the access list is "no" in both cases.
    if (MayGive(entry, speaker, false)) return "yes";
    return MayGive(entry, speaker, true) ? "with op" : "no";
}

std::string speakerRow(const CommandEntry& entry) {
    std::string text = "| `!" + std::string(entry.words.front()) + "`";
    for (const Speaker speaker :
         {Speaker::Master, Speaker::AccessList, Speaker::SafeListOnly, Speaker::Stranger, Speaker::TheBot})
        text += " | " + std::string(cell(entry, speaker));
    return text + " |\n";
}

}  // namespace

bool MayGive(const CommandEntry& entry, Speaker speaker, bool botIsOperator) {
    if (entry.source != Source::Channel) return false;
    // Safe-list-only speakers, strangers and the bot itself are refused, and an entry from any
    // other source is never said in the channel.
    if (speaker != Speaker::Master && speaker != Speaker::AccessList) return false;
    return CommandRegistry::allows(entry, speaker == Speaker::Master, botIsOperator);
}

std::string CommandTable(const CommandRegistry& registry) {
    std::string text =
        "# Commands\n\n"
        "Every command the bot takes, one row per command with its aliases. In the channel the trigger\n"
        "(`!` in the starter file) stands before the word. This file is written from the command registry;\n"
        "a test fails when it differs.\n\n"
        "| Words | Given | Who may use it | Bot must hold ops | Argument | Answer | What it does |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const CommandEntry& entry : registry.entries()) text += row(entry);
    text +=
        "\n## Who is obeyed in the channel\n\n"
        "The same in the channel and whispered: `yes` always, `with op` while the bot holds operator\n"
        "status, `no` never.\n\n"
        "| Command | master | access list | safe list only | stranger | the bot itself |\n"
        "|---|---|---|---|---|---|\n";
    for (const CommandEntry& entry : registry.entries())
        if (entry.source == Source::Channel) text += speakerRow(entry);
    return text;
}

}  // namespace morva
