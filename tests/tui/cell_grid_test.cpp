#include "tui/cell_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "tui/text_width.h"

namespace morva {
namespace {

// The row as text, a continuation cell as "|" so that the halves of wide characters show.
std::u32string Row(const CellGrid& grid, int row) {
    std::u32string text;
    for (int column = 0; column < grid.columns(); ++column) {
        const char32_t c = grid.at(row, column).ch;
        text += c == Cell::Continuation ? U'|' : c;
    }
    return text;
}

class CellGridTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }
};

TEST_F(CellGridTest, WritesUpToTheLimitAndNeverSplitsAWideCharacter) {
    const struct {
        std::u32string text;
        int column, limit;
        std::u32string row;
        int end;
    } cases[] = {
        {U"abc", 0, -1, U"abc   ", 3},
        {U"abcdefgh", 2, -1, U"  abcd", 6},
        {U"abcdef", 1, 4, U" abc  ", 4},
        {U"\u4f60\u597d", 0, -1, U"\u4f60|\u597d|  ", 4},
        {U"\u4f60\u597d", 3, -1, U"   \u4f60| ", 6},  // the second one would stick out
        {U"a\u4f60", 0, 2, U"a     ", 2},             // ... or cross the limit: a blank instead
        {U"e\u0301x", 0, -1, U"ex    ", 2},           // a combining mark takes no cell
        {U"", 2, -1, U"      ", 2},
    };
    for (const auto& c : cases) {
        CellGrid grid(1, 6);
        EXPECT_EQ(grid.write(0, c.column, c.text, {}, c.limit), c.end);
        EXPECT_EQ(Row(grid, 0), c.row);
    }
}

TEST_F(CellGridTest, WritesOutsideTheScreenAndFillsPastItsEdgesDoNothing) {
    CellGrid grid(2, 3);
    EXPECT_EQ(grid.write(5, 0, U"abc", {}), 0);
    grid.fill(Area{1, 1, 9, 9}, CellLook{Rgb{1, 2, 3}});
    EXPECT_EQ(grid.at(1, 2).look.color, (Rgb{1, 2, 3}));
    EXPECT_EQ(grid.at(0, 2).look.color, std::nullopt);
    EXPECT_EQ(grid.at(1, 0).look.color, std::nullopt);
}

}  // namespace
}  // namespace morva
