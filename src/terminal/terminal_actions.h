#pragma once

#include <string>

#include "moderation/command_registry.h"

namespace morva {

class Bot;

// The window's menu entries, typed in the terminal as "//" and a word: //reconnect, //disconnect,
// //reload, //clear, //flush, //status, //fav N, //quit, and //help, which lists them and the slash words
// the bot runs. Chat servers know no command that starts with two slashes and no chat line starts so by
// accident, so such a line never goes to the server. The word is read in any case; only //fav takes something
// after it. Returns whether the line was one (an unknown word or a stray argument is answered locally too).
bool RunTerminalAction(Bot& bot, const std::string& line);
// The bot's commands and the terminal's actions.
CommandRegistry TerminalCommands(Bot& bot);
// A typed line too long to take was cut.
void TellTypedLineCut(Bot& bot);

}  // namespace morva
