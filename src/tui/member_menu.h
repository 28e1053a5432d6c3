#pragma once

#include <string>
#include <vector>

#include "bot/member_popup.h"
#include "tui/cell_grid.h"

namespace morva {

class Bot;

// The member list's popup in the full-screen UI: the window's entries on the selected member, those
// that would do nothing now shown but passed over, with the reason beneath.
class MemberMenu {
public:
    bool isOpen() const { return open_; }
    // Opens on a member; whisperEntry tells whether the whisper window entry is on (config.bot).
    void open(const Bot& bot, const std::string& member, bool whisperEntry);
    void close() { open_ = false; }
    // Moves the highlight to the next entry that may be chosen, that way round.
    void move(int by);
    // The highlighted entry (one that may be chosen), or null when none may.
    const MemberPopupEntry* highlighted() const;
    // Draws the menu beside (left of) the area's right edge, from its top row.
    void draw(CellGrid& grid, const Area& within) const;

private:
    bool open_ = false;
    std::string member_;
    std::vector<bool> usable_;
    std::string why_;
    int at_ = -1;
};

}  // namespace morva
