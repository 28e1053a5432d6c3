/*
 * Parses the lines typed in the terminal that start with "//" and runs them through the operator
 * command registry under Source::Action. Unknown words and stray arguments are answered in the
 * chat pane. Also supplies two status lines for the terminal face.
 */
#include "terminal/terminal_actions.h"

#include <algorithm>
#include <string_view>

#include "bot/bot.h"
#include "bot/operator_actions.h"
#include "moderation/command_registry.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/blanks.h"
#include "platform/text_case.h"
#include "terminal/line_splitter.h"

namespace morva {

namespace {

void say(Bot& bot, Rgb color, const std::string& text) {
    AddChat(bot.output, {{color, text}});
}

}  // namespace

bool RunTerminalAction(Bot& bot, const std::string& line) {
    if (!line.starts_with("//")) return false;
    // Example: "//Fav  Lobby " gives rest "Fav  Lobby", word "fav" and argument "Lobby". With no
    // blank, blank is rest.end() and argument is empty. A bare "//" gives the word "", which no
    // entry matches.
    const std::string rest(TrimBlanks(std::string_view(line).substr(2)));
    const auto blank = std::ranges::find_if(rest, IsBlank);
    const std::string word = LowerCase(std::string(rest.begin(), blank));
    const std::string argument(
        TrimBlanks(std::string_view(rest).substr(static_cast<std::size_t>(blank - rest.begin()))));
    // The registry is built anew for each typed action line.
    const CommandRegistry commands = OperatorCommands(bot);
    const CommandEntry* found = commands.find(Source::Action, word);
    if (!found) {
        say(bot, ColorError, "Bot: \"//" + word + "\" is no action; //help lists them.");
    } else if (found->argument == Argument::None && !argument.empty()) {
        // "//clear skies" is more likely a chat line than a wish to clear the pane.
        say(bot, ColorError, "Bot: //" + word + " takes nothing after it; the line was not sent.");
    } else {
        RunCommand(bot.chat, *found, {}, argument);
    }
    return true;
}

void TellWhenChatCleared(Bot& bot) {
    // The observer keeps a reference to bot, so bot must outlive its own event hub's observers, as
    // it does as their owner.
    bot.events.observe([&bot](const CoreEvent& event) {
        if (std::holds_alternative<events::ChatPaneCleared>(event)) say(bot, ColorGrey, "Bot: Chat cleared.");
    });
}

void TellTypedLineCut(Bot& bot) {
    say(bot, ColorError,
        "Bot: The line being typed is longer than " + std::to_string(LineSplitter::MaxLine) +
            " bytes; it is cut there and the rest of it is dropped.");
}

}  // namespace morva
