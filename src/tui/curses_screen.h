#pragma once

#include <map>

#include "tui/cell_grid.h"
#include "tui/terminal_colors.h"

struct screen;

namespace morva {

// The terminal behind ncursesw, for the full-screen UI: opened on standard input and output with
// raw keys (the face reads and decodes them itself) and no echo, on the alternate screen; each frame is
// a CellGrid, of which curses sends only what changed since the last. Destroying it leaves the
// terminal as it was found.
class CursesScreen {
public:
    CursesScreen();
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    int rows() const;
    int columns() const;
    // Takes the terminal's size anew after it changed.
    void resize();
    // Shows the frame with the cursor at that cell (or hidden, for a row of -1).
    void show(const CellGrid& grid, int cursorRow, int cursorColumn);

private:
    int pairFor(const CellLook& look);

    screen* screen_ = nullptr;
    ColorDepth depth_ = ColorDepth::None;
    // The colour pairs made so far, by terminal colour (-1: the terminal's own).
    std::map<int, int> pairs_;
};

}  // namespace morva
