#pragma once

#include <string>

#include "platform/memory_member_view.h"
#include "tui/cell_grid.h"

namespace morva {

// The member list of the full-screen UI: a header with the label the window shows above its list (the
// channel's name and how many are in it), then a row per member in the list's order, each its icon's tag and
// its name in the row's colour. It keeps the selected member in sight; the selection shows while the list has
// the focus.
class MemberColumn {
public:
    void draw(CellGrid& grid, const Area& area, const std::string& label, const MemoryMemberView& members,
              bool focused);
    // Moves the selection by that many rows, within the list; with nothing selected, Down picks the
    // first member and Up the last.
    static void moveSelection(MemoryMemberView& members, int by);

private:
    // The first member row shown (1-based), kept between frames so that the list does not jump.
    int first_ = 1;
};

}  // namespace morva
