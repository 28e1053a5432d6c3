/*
 * Checks DrawPane, which draws the newest lines of a pane into an area of a CellGrid. Lines sit at
 * the bottom of the area, and wrapped rows are indented past the stamp. Nothing outside the area
 * changes, and the cells of a search match are drawn reversed.
 */
#include "tui/draw_pane.h"

#include <gtest/gtest.h>

#include "pane_view_fixture.h"

namespace morva {
namespace {

class DrawPaneTest : public PaneViewFixture {};

TEST_F(DrawPaneTest, FewerRowsThanTheAreaSitAtItsBottom) {
    const struct {
        int lines;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"", "", "", "", ""}},
        {2, {"", "", "", "line 0", "line 1"}},
        {5, {"line 0", "line 1", "line 2", "line 3", "line 4"}},
        {6, {"line 1", "line 2", "line 3", "line 4", "line 5"}},
    };
    for (const auto& c : cases) {
        pane.clear();
        next = 0;
        append(c.lines);
        EXPECT_EQ(shown(), c.shown) << c.lines << " lines";
    }
}

TEST_F(DrawPaneTest, DrawsOnlyInsideItsAreaInTheLinesColours) {
    // Three rows from row 1 and eight columns from column 2; "[1] ab efgh" wraps into two rows, so
    // the area's first row stays blank.
    area = Area{1, 2, 3, 8};
    pane.appendLine(PaneLine{morva::Run{Gray, "[1] "}, {{Red, "ab efgh"}}});
    CellGrid drawn(5, 12);
    // A marker colour on every cell, so any cell outside the area that lost it was drawn on.
    drawn.fill(Area{0, 0, 5, 12}, CellLook{Rgb{1, 1, 1}});
    DrawPane(drawn, area, pane, scroll, std::nullopt);
    int touchedOutside = 0;
    for (int row = 0; row < drawn.rows(); ++row) {
        for (int column = 0; column < drawn.columns(); ++column) {
            const bool inside =
                row >= area.top && row < area.bottom() && column >= area.left && column < area.right();
            touchedOutside += !inside && drawn.at(row, column).look.color != Rgb{1, 1, 1};
        }
    }
    EXPECT_EQ(touchedOutside, 0);
    EXPECT_EQ(drawn.at(1, 2).ch, U' ') << "the area's rows above the line blank";
    EXPECT_EQ(drawn.at(2, 2).ch, U'[');
    EXPECT_EQ(drawn.at(2, 2).look, CellLook{Gray});
    EXPECT_EQ(drawn.at(2, 6).ch, U'a');
    EXPECT_EQ(drawn.at(2, 6).look, CellLook{Red});
    // The stamp "[1] " takes 4 columns, so the second row starts at column 2 + 4.
    EXPECT_EQ(drawn.at(3, 6).ch, U'e') << "indented past the stamp";
    EXPECT_EQ(drawn.at(3, 2).look, CellLook{}) << "the indent is blank";
}

TEST_F(DrawPaneTest, TheMatchIsReversedAlsoAcrossRows) {
    area = Area{0, 0, 3, 10};
    append(1, " hello world");  // "line 0 hello world": "line 0 ", "hello ", "world"
    append(1);
    const PaneMatch match{0, 10, 15};  // "lo wo"
    const std::vector<std::string> rows = shown(match);
    ASSERT_EQ(rows, (std::vector<std::string>{"hello", "world", "line 1"}));
    std::string reversed;
    for (int row = 0; row < area.rows; ++row)
        for (int column = 0; column < area.columns; ++column)
            reversed += grid.at(row, column).look.reverse ? static_cast<char>(grid.at(row, column).ch) : '.';
    EXPECT_EQ(reversed,
              "...lo ...."
              "wo........"
              "..........");
}

}  // namespace
}  // namespace morva
