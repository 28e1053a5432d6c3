/*
 * Stores each line in the base pane first, then prints it; clear also clears the screen.
 */
#include "terminal/terminal_pane.h"

namespace morva {

void TerminalPane::appendLine(const PaneLine& line) {
    MemoryPane::appendLine(line);
    printer_.print(prefix_, line);
}

void TerminalPane::clear() {
    MemoryPane::clear();
    printer_.clearScreen();
}

}  // namespace morva
