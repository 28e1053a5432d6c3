#pragma once

#include <string>

namespace morva {

class Output;
class Shell;

// Opens a file or a link with the desktop's default handler; where there is none (no desktop, or no
// launcher installed), says so in the chat pane with the path or the address, so the user can open
// it by hand.
void OpenExternal(const Output& output, Shell& shell, const std::string& target);

}  // namespace morva
