/*
 * Paints the member list into a cell grid: a bold, reversed header with the label, then a row per
 * member from first_, each with its icon tag and name. draw moves first_ so that the selected row
 * stays inside the area. moveSelection changes the view's selection, which the next draw follows.
 */
#include "tui/member_column.h"

#include <algorithm>

#include "chat/channel_model.h"
#include "platform/display_text.h"
#include "tui/text_width.h"

namespace morva {

namespace {

constexpr int TagColumns = 5;  // four letters and a blank

std::u32string Shown(const std::string& bytes) {
    return DecodeUtf8(VisibleText(bytes));
}

}  // namespace

void MemberColumn::draw(CellGrid& grid, const Area& area, const std::string& label,
                        const MemoryMemberView& members, bool focused) {
    if (area.empty()) return;
    grid.fill(area, {});
    const CellLook header{std::nullopt, true, true};
    grid.fill(Area{area.top, area.left, 1, area.columns}, header);
    grid.write(area.top, area.left + 1, Shown(label), header, area.right());

    const int shown = area.rows - 1, selected = members.selectedRow();
    // Row 0 means nothing is selected, so a selection above 0 is needed before scrolling up to it.
    if (selected > 0 && selected < first_) first_ = selected;
    if (selected >= first_ + shown) first_ = selected - shown + 1;
    // Example: 10 members in 4 rows with member 9 selected move first_ to 6; the upper bound, 7,
    // keeps the last page full, and 1 holds when all members fit.
    first_ = std::clamp(first_, 1, std::max(1, members.count() - shown + 1));
    for (int i = 0; i < shown && first_ + i <= members.count(); ++i) {
        const int row = first_ + i, y = area.top + 1 + i;
        const MemberRow& look = members.row(row);
        const CellLook plain{look.color, look.bold, focused && row == selected};
        grid.fill(Area{y, area.left, 1, area.columns}, CellLook{std::nullopt, false, plain.reverse});
        const std::u32string tag = DecodeUtf8(IconTag(static_cast<std::int16_t>(look.icon)));
        grid.write(y, area.left, tag, CellLook{std::nullopt, false, plain.reverse}, area.right());
        grid.write(y, area.left + TagColumns, Shown(look.name), plain, area.right());
    }
}

void MemberColumn::moveSelection(MemoryMemberView& members, int by) {
    if (members.count() == 0) return;
    const int selected = members.selectedRow();
    // With nothing selected, Down starts before the first (0) and Up after the last, so one step
    // lands on 1 or count; the clamp stops at the ends rather than wrapping.
    const int from = selected > 0 ? selected : by > 0 ? 0 : members.count() + 1;
    members.select(std::clamp(from + by, 1, members.count()));
}

}  // namespace morva
