#pragma once

#include <string>
#include <string_view>

#include "moderation/command_registry.h"

namespace morva {

class Bot;

// The bot's commands and the operator's actions on the bot itself, one entry each, whether chosen
// from the window's menus or typed in the terminal as "//" and the word: reconnect, disconnect,
// reload, clear, flush, status, fav N, quit, and help, which lists them and the slash words the bot
// runs.
CommandRegistry OperatorCommands(Bot& bot);
// Runs the operator's action of that word, as a menu entry does.
void RunOperatorAction(Bot& bot, std::string_view word, const std::string& argument = {});

}  // namespace morva
