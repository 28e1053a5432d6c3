/*
 * Holds the popup of entries for one member. open marks which entries can be chosen now and keeps
 * a reason text; move steps the highlight over those entries with wrap-around; draw paints the box
 * against the right edge of the given area.
 */
#include "tui/member_menu.h"

#include <algorithm>

#include "platform/display_text.h"
#include "tui/text_width.h"

namespace morva {

namespace {

const Rgb Idle = RGB(128, 128, 128);

}  // namespace

void MemberMenu::open(const Bot& bot, const std::string& member, bool whisperEntry) {
    open_ = true;
    member_ = member;
    usable_.clear();
    why_.clear();
    for (const MemberPopupEntry& entry : MemberPopupEntries()) {
        const std::string_view why = WhyMemberPopupEntryIdle(bot, entry);
        // Each idle entry overwrites the reason, so the one shown is the last idle entry's; an
        // entry left out only because whisperEntry is off gives no reason.
        if (!why.empty()) why_ = why;
        usable_.push_back(why.empty() && (whisperEntry || entry.name != "whisperWindow"));
    }
    // From -1, move(1) tries index 0 first, so the highlight lands on the first usable entry, or
    // stays -1 if none is usable.
    at_ = -1;
    move(1);
}

void MemberMenu::move(int by) {
    const int count = static_cast<int>(usable_.size());
    for (int step = 1; step <= count; ++step) {
        // The double modulo wraps negative steps: with 5 entries, at_ 0 and by -1, next is 4. With
        // no entries the loop never runs, so nothing divides by zero.
        const int next = ((at_ + by * step) % count + count) % count;
        if (usable_[static_cast<std::size_t>(next)]) {
            at_ = next;
            return;
        }
    }
    at_ = -1;
}

const MemberPopupEntry* MemberMenu::highlighted() const {
    return open_ && at_ >= 0 ? &MemberPopupEntries()[static_cast<std::size_t>(at_)] : nullptr;
}

void MemberMenu::draw(CellGrid& grid, const Area& within) const {
    if (!open_) return;
    const auto& entries = MemberPopupEntries();
    const std::u32string title = DecodeUtf8(VisibleText(member_));
    const std::u32string why = DecodeUtf8(why_);
    int width = std::max(TextColumns(title), TextColumns(why));
    for (const MemberPopupEntry& entry : entries)
        width = std::max(width, TextColumns(DecodeUtf8(entry.label)));
    // Two extra columns leave a blank on each side of the widest text; the box shrinks to the area
    // when it is too narrow.
    width = std::min(width + 2, within.columns);
    const int rows = std::min(static_cast<int>(entries.size()) + 1 + (why_.empty() ? 0 : 1), within.rows);
    const Area box{within.top, std::max(within.left, within.right() - width), rows, width};
    const CellLook frame{std::nullopt, true, true};
    grid.fill(Area{box.top, box.left, 1, box.columns}, frame);
    grid.write(box.top, box.left + 1, title, frame, box.right());
    for (int i = 0; i < static_cast<int>(entries.size()) && 1 + i < rows; ++i) {
        const bool usable = usable_[static_cast<std::size_t>(i)];
        const CellLook look{usable ? std::nullopt : std::optional<Rgb>(Idle), false, i == at_};
        grid.fill(Area{box.top + 1 + i, box.left, 1, box.columns}, look);
        grid.write(box.top + 1 + i, box.left + 1, DecodeUtf8(entries[static_cast<std::size_t>(i)].label),
                   look, box.right());
    }
    // The reason row appears only when every entry row fits above it.
    if (!why_.empty() && rows == static_cast<int>(entries.size()) + 2) {
        const CellLook look{Idle, false, false};
        grid.fill(Area{box.bottom() - 1, box.left, 1, box.columns}, look);
        grid.write(box.bottom() - 1, box.left + 1, why, look, box.right());
    }
}

}  // namespace morva
