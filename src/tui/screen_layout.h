#pragma once

#include "tui/cell_grid.h"

namespace morva {

// Where each area of the full-screen UI goes. Top to bottom: the title, the chat pane, a rule that
// heads the whispers pane, the whispers pane, the status line and the input line; the member list on
// the right of the panes, behind a rule of one column. An area that does not fit is empty: as the
// screen gets shorter the whispers pane goes first, then the title, the chat pane and the status line;
// the input line stays while there is a row.
struct ScreenLayout {
    Area title, chat, whispersRule, whispers, membersRule, members, status, input;
};

// The member list shows by itself from this many columns up; the operator may show it on a narrower
// screen, as long as the panes keep PaneMinColumns beside it, or hide it.
constexpr int MemberListMinColumns = 80;
constexpr int PaneMinColumns = 20;
enum class MemberList { Auto, Shown, Hidden };

ScreenLayout LayOutScreen(int rows, int columns, MemberList members);

}  // namespace morva
