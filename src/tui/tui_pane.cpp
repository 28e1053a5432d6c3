/*
 * Passes each change on to the memory pane, then tells the listener, counting dropped lines so
 * that line numbers stay put.
 */
#include "tui/tui_pane.h"

namespace morva {

void TuiPane::changed() const {
    if (listener_) listener_();
}

void TuiPane::appendLine(const PaneLine& line) {
    MemoryPane::appendLine(line);
    changed();
}

void TuiPane::dropFront(int atLeast) {
    const std::size_t before = lineCount();
    MemoryPane::dropFront(atLeast);
    dropped_ += static_cast<LineNumber>(before - lineCount());
    if (lineCount() != before) changed();
}

void TuiPane::clear() {
    // Read before clearing, while lineCount still holds the old lines, so numbering goes on after
    // them.
    dropped_ = endNumber();
    MemoryPane::clear();
    changed();
}

}  // namespace morva
