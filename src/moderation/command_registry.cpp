/*
 * Keeps the commands of every source in one vector and answers three questions about them: which
 * entry a word names, whether an asker may run it now, and which entries that asker may run.
 * RunCommand takes the answer target from the entry, and Answer routes the reply by that target.
 */
#include "moderation/command_registry.h"

#include <algorithm>

#include "chat/bot_line.h"
#include "chat/chat.h"
#include "events/event_bus.h"

namespace morva {

CommandRegistry::CommandRegistry(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {}

CommandRegistry CommandRegistry::with(std::vector<CommandEntry> more) const {
    // Copies its own entries and appends the new ones, leaving this registry unchanged.
    std::vector<CommandEntry> all = entries_;
    std::ranges::move(more, std::back_inserter(all));
    return CommandRegistry(std::move(all));
}

const CommandEntry* CommandRegistry::find(Source source, std::string_view word) const {
    const auto found = std::ranges::find_if(entries_, [&](const CommandEntry& entry) {
        // A linear search: the first entry of that source listing the word wins, and the word must
        // match exactly, case included.
        return entry.source == source && std::ranges::find(entry.words, word) != entry.words.end();
    });
    return found == entries_.end() ? nullptr : &*found;
}

bool CommandRegistry::allows(const CommandEntry& entry, bool fromMaster, bool botIsOperator) {
    // Master entries need the master; Access and Local entries pass this step alike, and then only
    // the need for operator status decides.
    if (entry.rights == Rights::Master && !fromMaster) return false;
    return !entry.needsOperator || botIsOperator;
}

std::vector<const CommandEntry*> CommandRegistry::usable(Source source, bool fromMaster,
                                                         bool botIsOperator) const {
    std::vector<const CommandEntry*> found;
    for (const CommandEntry& entry : entries_)
        if (entry.source == source && allows(entry, fromMaster, botIsOperator)) found.push_back(&entry);
    return found;
}

void RunCommand(Chat& chat, const CommandEntry& entry, const std::string& asker,
                const std::string& argument) {
    entry.run(CommandCall{chat, asker, argument, entry.answer});
}

void Answer(const CommandCall& call, const std::string& text) {
    // A whisper goes out as a bot line to the asker's name; a ChatPane answer is published as a
    // LocalAnswer event instead.
    if (call.answer == AnswerTo::Asker) {
        SendBotLine(call.chat, requests::Whisper{call.asker, text});
    } else {
        call.chat.events().publish(events::LocalAnswer{text});
    }
}

}  // namespace morva
