/*
 * Wraps an ncurses screen opened on standard output and input. The constructor sets up raw,
 * unechoed keys and colours, show copies a CellGrid into curses cell by cell and refreshes, and
 * the destructor ends the window. If newterm fails, screen_ stays null, every method does nothing,
 * and the size reads as 0 by 0. Colour pairs are made on first use by pairFor and kept for the
 * screen's life.
 */
#include "tui/curses_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <curses.h>
#include <cstdio>
#include <cstdlib>

namespace morva {

CursesScreen::CursesScreen() {
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) return;
    raw();
    noecho();
    nonl();
    // Keys are read from standard input by the face, so curses never waits for or translates them.
    keypad(stdscr, FALSE);
    // With leaveok off, curses keeps the hardware cursor where show moved it.
    leaveok(stdscr, FALSE);
    if (has_colors()) {
        start_color();
        // Lets a pair use -1, the terminal's own background.
        use_default_colors();
        depth_ = DepthOf(COLORS, tigetflag("RGB") > 0, std::getenv("NO_COLOR"));
    }
}

CursesScreen::~CursesScreen() {
    if (!screen_) return;
    endwin();
    delscreen(screen_);
}

int CursesScreen::rows() const {
    return screen_ ? LINES : 0;
}

int CursesScreen::columns() const {
    return screen_ ? COLS : 0;
}

void CursesScreen::resize() {
    winsize size{};
    // A failed query or a zero size leaves curses at the size it already has.
    if (!screen_ || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    resizeterm(size.ws_row, size.ws_col);
}

int CursesScreen::pairFor(const CellLook& look) {
    const int color = look.color ? TerminalColor(*look.color, depth_) : -1;
    if (color < 0) return 0;
    const auto known = pairs_.find(color);
    if (known != pairs_.end()) return known->second;
    // Pairs are numbered from 1 in the order colours first appear, so the first colour gets pair 1
    // and the next gets 2; pair 0 means the terminal's own colours.
    const int pair = static_cast<int>(pairs_.size()) + 1;
    // A terminal out of pairs shows the rest in its own colour.
    if (pair >= COLOR_PAIRS || init_extended_pair(pair, color, -1) == ERR) return 0;
    pairs_.emplace(color, pair);
    return pair;
}

void CursesScreen::show(const CellGrid& grid, int cursorRow, int cursorColumn) {
    if (!screen_) return;
    const int rows = std::min(grid.rows(), LINES), columns = std::min(grid.columns(), COLS);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Cell& cell = grid.at(row, column);
            // The cell after a wide character is covered by it and gets nothing written.
            if (cell.ch == Cell::Continuation) continue;
            const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
            attr_t attributes = A_NORMAL;
            if (cell.look.bold) attributes |= A_BOLD;
            if (cell.look.reverse) attributes |= A_REVERSE;
            const int pair = pairFor(cell.look);
            cchar_t shown;
            // The pair goes through the options pointer, which ncurses reads as an extended pair
            // number, and the plain pair argument stays 0.
            setcchar(&shown, text, attributes, 0, &pair);
            mvadd_wch(row, column, &shown);
        }
    }
    curs_set(cursorRow < 0 ? 0 : 1);
    if (cursorRow >= 0) move(cursorRow, cursorColumn);
    refresh();
}

}  // namespace morva
