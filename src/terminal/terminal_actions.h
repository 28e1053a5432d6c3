#pragma once

#include <string>

namespace morva {

class Bot;

// The operator's actions on the bot, which the window has in its menus, typed in the terminal as "//"
// and a word. Chat servers know no command that starts with two slashes and no chat line starts so by
// accident, so such a line never goes to the server. The word is read in any case; only //fav takes
// something after it. Returns whether the line was one (an unknown word or a stray argument is answered
// locally too).
bool RunTerminalAction(Bot& bot, const std::string& line);
// The lines printed before the chat pane was cleared stay in a pipe or a log; from then on, a line
// says the pane was cleared. Registered while the face is put together.
void TellWhenChatCleared(Bot& bot);
// A typed line too long to take was cut.
void TellTypedLineCut(Bot& bot);

}  // namespace morva
