/*
 * Checks how MemberColumn draws members into a CellGrid: a header row, then one row per member
 * with a four-character tag picked by its icon number and its name in its colour. It also checks
 * that the selection is shown reversed only while focused and is scrolled into sight, and that a
 * list that shrank is drawn from its top again. Members go into a MemoryMemberView through add(),
 * and drawn rows are read back as text.
 */
#include "tui/member_column.h"

#include <gtest/gtest.h>

#include <string>

#include "tui/text_width.h"

namespace morva {
namespace {

// Skips Cell::Continuation cells so a double-width character counts once; trailing blanks stay, so
// expected rows are padded to the grid's full width of 16 or 12 columns.
std::string RowText(const CellGrid& grid, int row) {
    std::u32string text;
    for (int column = 0; column < grid.columns(); ++column)
        if (grid.at(row, column).ch != Cell::Continuation) text += grid.at(row, column).ch;
    return EncodeUtf8(text);
}

class MemberColumnTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }
    void add(const std::string& name, int icon, std::optional<Rgb> color = std::nullopt) {
        // Inserting at count() + 1 appends, so members are numbered from 1 in the order they were
        // added, which are the numbers selectedRow() reports.
        members.insertRow(members.count() + 1, MemberRow{name, icon, "", color, false});
    }

    MemoryMemberView members;
    MemberColumn column;
};

TEST_F(MemberColumnTest, AHeaderThenEachMemberWithItsTagAndColour) {
    add("Boss", 1, RGB(255, 255, 0));
    add("Ann", 19);
    // The escape byte in this name must come out as the visible text ^[ on row 3.
    add("J\x1b[2J", 6);
    CellGrid grid(5, 16);
    column.draw(grid, Area{0, 0, 5, 16}, "Home [3]", members, false);
    EXPECT_EQ(RowText(grid, 0), " Home [3]       ");
    EXPECT_EQ(RowText(grid, 1), "@    Boss       ");
    EXPECT_EQ(RowText(grid, 2), "W3XP Ann        ");
    EXPECT_EQ(RowText(grid, 3), "STAR J^[[2J     ");
    // Column 5 is the name's first cell, after the four-character tag and a space.
    EXPECT_EQ(grid.at(1, 5).look.color, RGB(255, 255, 0));
    EXPECT_TRUE(grid.at(0, 3).look.reverse);
}

TEST_F(MemberColumnTest, TheSelectionShowsWhileFocusedAndStaysInSight) {
    for (int i = 1; i <= 20; ++i) add("M" + std::to_string(i), 6);
    CellGrid grid(5, 12);
    MemberColumn::moveSelection(members, -1);
    EXPECT_EQ(members.selectedRow(), 20) << "Up with nothing selected picks the last";
    column.draw(grid, Area{0, 0, 5, 12}, "Home", members, true);
    EXPECT_EQ(RowText(grid, 4), "STAR M20    ");
    EXPECT_TRUE(grid.at(4, 6).look.reverse);
    EXPECT_FALSE(grid.at(3, 6).look.reverse);

    MemberColumn::moveSelection(members, -10);
    column.draw(grid, Area{0, 0, 5, 12}, "Home", members, false);
    // Moving the selection from 20 to 10 scrolls the view so M10 becomes the first member row,
    // even when drawn without the focus.
    EXPECT_EQ(RowText(grid, 1), "STAR M10    ");
    EXPECT_FALSE(grid.at(1, 6).look.reverse) << "no selection shown without the focus";
    MemberColumn::moveSelection(members, -100);
    EXPECT_EQ(members.selectedRow(), 1);
    MemberColumn::moveSelection(members, 100);
    EXPECT_EQ(members.selectedRow(), 20);
}

TEST_F(MemberColumnTest, AListThatShrankIsShownFromItsTop) {
    for (int i = 1; i <= 20; ++i) add("M" + std::to_string(i), 6);
    members.select(20);
    CellGrid grid(5, 12);
    column.draw(grid, Area{0, 0, 5, 12}, "Home", members, true);
    // The last draw had scrolled down to M20; with one member left the view must not stay past the
    // list's end.
    members.clear();
    add("Ann", 6);
    column.draw(grid, Area{0, 0, 5, 12}, "Home", members, true);
    EXPECT_EQ(RowText(grid, 1), "STAR Ann    ");
    EXPECT_EQ(RowText(grid, 2), "            ");
}

}  // namespace
}  // namespace morva
