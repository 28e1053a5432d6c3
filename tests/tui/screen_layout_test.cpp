/*
 * Checks LayOutScreen, which splits a terminal of rows by columns into title, chat, whispers and
 * member-list areas, each with a rule line, plus status and input lines. The table fixes exact
 * areas for chosen sizes and for the Auto, Shown and Hidden member-list choices. The sweep checks
 * that, for every size up to 70 by 210, the areas never overlap and leave no cell uncovered.
 */
#include "tui/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morva {
namespace {

// Puts the eight areas in a fixed order, so two layouts compare as vectors and the table can list
// them positionally.
std::vector<Area> AreasOf(const ScreenLayout& layout) {
    return {layout.title,       layout.chat,    layout.whispersRule, layout.whispers,
            layout.membersRule, layout.members, layout.status,       layout.input};
}

TEST(ScreenLayout, AreasForEachScreenSize) {
    const struct {
        int rows, columns;
        MemberList members;
        ScreenLayout layout;
    } cases[] = {
        {24,
         80,
         MemberList::Auto,
         {{0, 0, 1, 80},
          {1, 0, 16, 59},
          {17, 0, 1, 59},
          {18, 0, 4, 59},
          {1, 59, 21, 1},
          {1, 60, 21, 20},
          {22, 0, 1, 80},
          {23, 0, 1, 80}}},
        {60,
         200,
         MemberList::Auto,
         {{0, 0, 1, 200},
          {1, 0, 46, 175},
          {47, 0, 1, 175},
          {48, 0, 10, 175},
          {1, 175, 57, 1},
          {1, 176, 57, 24},
          {58, 0, 1, 200},
          {59, 0, 1, 200}}},
        {24,
         79,
         MemberList::Auto,
         {{0, 0, 1, 79},
          {1, 0, 16, 79},
          {17, 0, 1, 79},
          {18, 0, 4, 79},
          {},
          {},
          {22, 0, 1, 79},
          {23, 0, 1, 79}}},
        {24,
         120,
         MemberList::Hidden,
         {{0, 0, 1, 120},
          {1, 0, 16, 120},
          {17, 0, 1, 120},
          {18, 0, 4, 120},
          {},
          {},
          {22, 0, 1, 120},
          {23, 0, 1, 120}}},
        {8,
         40,
         MemberList::Auto,
         {{0, 0, 1, 40}, {1, 0, 3, 40}, {4, 0, 1, 40}, {5, 0, 1, 40}, {}, {}, {6, 0, 1, 40}, {7, 0, 1, 40}}},
        {5,
         20,
         MemberList::Auto,
         {{0, 0, 1, 20}, {1, 0, 2, 20}, {}, {}, {}, {}, {3, 0, 1, 20}, {4, 0, 1, 20}}},
        {3, 20, MemberList::Auto, {{}, {0, 0, 1, 20}, {}, {}, {}, {}, {1, 0, 1, 20}, {2, 0, 1, 20}}},
        {1, 1, MemberList::Auto, {{}, {}, {}, {}, {}, {}, {}, {0, 0, 1, 1}}},
        {0, 0, MemberList::Auto, {}},
        // Shown by the operator on a narrow screen, as long as the panes keep their least width.
        {24,
         60,
         MemberList::Shown,
         {{0, 0, 1, 60},
          {1, 0, 16, 39},
          {17, 0, 1, 39},
          {18, 0, 4, 39},
          {1, 39, 21, 1},
          {1, 40, 21, 20},
          {22, 0, 1, 60},
          {23, 0, 1, 60}}},
        {24,
         40,
         MemberList::Shown,
         {{0, 0, 1, 40},
          {1, 0, 16, 40},
          {17, 0, 1, 40},
          {18, 0, 4, 40},
          {},
          {},
          {22, 0, 1, 40},
          {23, 0, 1, 40}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AreasOf(LayOutScreen(c.rows, c.columns, c.members)), AreasOf(c.layout))
            << c.columns << "x" << c.rows;
    }
}

// The areas lie on the screen and cover each of its cells once.
void ExpectTiled(const ScreenLayout& layout, int rows, int columns) {
    // One counter per cell. A cell covered twice counts 2 and an uncovered cell stays 0, so the
    // final check catches overlaps and gaps alike. A 0-row or 0-column screen gives an empty
    // vector.
    std::vector<int> covered(static_cast<std::size_t>(rows * columns), 0);
    for (const Area& area : AreasOf(layout)) {
        ASSERT_GE(area.rows, 0);
        ASSERT_GE(area.columns, 0);
        // Empty areas are skipped, whatever their position.
        if (area.empty()) continue;
        ASSERT_TRUE(area.top >= 0 && area.left >= 0 && area.bottom() <= rows && area.right() <= columns)
            << columns << "x" << rows;
        for (int row = area.top; row < area.bottom(); ++row)
            for (int column = area.left; column < area.right(); ++column)
                ++covered[static_cast<std::size_t>(row * columns + column)];
    }
    for (const int times : covered) ASSERT_EQ(times, 1) << columns << "x" << rows;
}

// Whatever the size, the areas lie on the screen and cover each cell once.
TEST(ScreenLayout, AreasTileTheScreen) {
    for (int rows = 0; rows <= 70; ++rows) {
        // Widths step by 7 from 0 to 210, giving 31 widths for each of the 71 heights and each of
        // the three member-list choices.
        for (int columns = 0; columns <= 210; columns += 7) {
            for (const MemberList members : {MemberList::Auto, MemberList::Shown, MemberList::Hidden})
                ExpectTiled(LayOutScreen(rows, columns, members), rows, columns);
        }
    }
}

}  // namespace
}  // namespace morva
