#include "tui/screen_layout.h"

#include <algorithm>

namespace morva {

namespace {

// One full-width row, or nothing when the screen has no row for it.
Area Row(int row, bool fits, int columns) {
    return fits ? Area{row, 0, 1, columns} : Area{};
}

// The whispers pane takes a sixth of a tall screen, but never more than a third of the pane rows.
int WhisperRows(int screenRows, int paneRows) {
    constexpr int MinRows = 5;
    if (paneRows < MinRows) return 0;
    return std::min(std::clamp(screenRows / 6, 2, 10), (paneRows - 1) / 3);
}

int MemberColumns(int columns, MemberList members) {
    const int width = std::clamp(columns / 5, 20, 24);
    if (members == MemberList::Hidden || (members == MemberList::Auto && columns < MemberListMinColumns))
        return 0;
    return columns - width - 1 >= PaneMinColumns ? width : 0;
}

}  // namespace

ScreenLayout LayOutScreen(int rows, int columns, MemberList members) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    ScreenLayout layout;
    layout.input = Row(rows - 1, rows >= 1, columns);
    layout.status = Row(rows - 2, rows >= 2, columns);
    // From three rows the chat pane comes first; the title needs a fourth.
    const bool titled = rows >= 4;
    layout.title = Row(0, titled, columns);
    const int paneTop = titled ? 1 : 0;
    const int paneRows = std::max(rows - 2 - paneTop, 0);
    if (paneRows == 0) return layout;

    const int memberColumns = MemberColumns(columns, members);
    const int paneColumns = memberColumns > 0 ? columns - memberColumns - 1 : columns;
    if (memberColumns > 0) {
        layout.membersRule = Area{paneTop, paneColumns, paneRows, 1};
        layout.members = Area{paneTop, paneColumns + 1, paneRows, memberColumns};
    }
    const int whisperRows = WhisperRows(rows, paneRows);
    const int chatRows = whisperRows > 0 ? paneRows - whisperRows - 1 : paneRows;
    layout.chat = Area{paneTop, 0, chatRows, paneColumns};
    if (whisperRows > 0) {
        layout.whispersRule = Area{paneTop + chatRows, 0, 1, paneColumns};
        layout.whispers = Area{paneTop + chatRows + 1, 0, whisperRows, paneColumns};
    }
    return layout;
}

}  // namespace morva
