#include "tui/wrapped_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/text_width.h"

namespace morva {
namespace {

constexpr Rgb Gray = RGB(128, 128, 128), Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);

// Each row as the screen shows it: its indent as blanks, then its characters.
std::vector<std::string> RowsOf(const WrappedLine& line) {
    std::vector<std::string> rows;
    // Each row is a half-open range of the shown text plus an indent in columns, which is turned
    // into that many blanks.
    for (const WrappedRow& row : line.rows)
        rows.push_back(
            std::string(static_cast<std::size_t>(row.indent), ' ') +
            EncodeUtf8(std::u32string_view(line.shown.text).substr(row.begin, row.end - row.begin)));
    return rows;
}

class WrappedLineTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }

    WrappedLine wrap(const std::string& stamp, const std::string& text, int width) {
        pane.clear();
        pane.appendLine(PaneLine{morva::Run{Gray, stamp}, {{Red, text}}});
        return WrapLine(pane.line(0), width);
    }

    MemoryPane pane;
};

TEST_F(WrappedLineTest, BreaksAtANearBlankElseWhereTheRowIsFull) {
    const struct {
        const char* name;
        std::string stamp, text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"fits", "[12:00] ", "hello world", 40, {"[12:00] hello world"}},
        {"at blanks, indented past the stamp",
         "[12:00] ",
         "hello world again",
         16,
         {"[12:00] hello ", "        world ", "        again"}},
        {"no blank near: anywhere",
         "[12:00] ",
         "abcdefghijklmnopqrstuvwxyz",
         16,
         {"[12:00] abcdefgh", "        ijklmnop", "        qrstuvwx", "        yz"}},
        {"the blank broken at starts no row", "[1] ", "aaaa bbbb", 8, {"[1] aaaa", "    bbbb"}},
        {"too narrow to indent", "[12:00] ", "abcdef", 10, {"[12:00] ", "abcdef"}},
        {"double-width at the edge", "", "ab\u4f60\u597d", 5, {"ab\u4f60", "\u597d"}},
        {"double-width in one column", "", "\u4f60\u597d", 1, {"\u4f60", "\u597d"}},
        {"a combining mark stays with its letter", "", "abe\u0301cd", 3, {"abe\u0301", "cd"}},
        {"controls as placeholders", "", "x\x07y\x1b[2J", 40, {"x^Gy^[[2J"}},
        {"Windows-1252 bytes", "", "\xe9t\xe9", 40, {"\u00e9t\u00e9"}},
        {"no width", "", "ab", 0, {"a", "b"}},
        {"an empty line is a row", "", "", 10, {""}},
    };
    // Continuation rows are indented by the stamp's width; where an 8-column stamp leaves only 2
    // of 10 columns, the text starts an unindented row of its own, and at width 0 each character
    // gets a row.
    for (const auto& c : cases) EXPECT_EQ(RowsOf(wrap(c.stamp, c.text, c.width)), c.rows) << c.name;
}

TEST_F(WrappedLineTest, EachCharacterTakesItsRunsColour) {
    // An empty run adds no characters, and a control byte becomes a two-character placeholder that
    // keeps its run's colour.
    pane.appendLine(PaneLine{morva::Run{Gray, "[1] "}, {{Red, "a\x1b"}, {Blue, ""}, {Blue, "\xe4\xbd\xa0"}}});
    const ShownText shown = ShowLine(pane.line(0));
    EXPECT_EQ(shown.text, U"[1] a^[\u4f60");
    EXPECT_EQ(shown.stampLength, 4u);
    EXPECT_EQ(shown.colors, (std::vector<Rgb>{Gray, Gray, Gray, Gray, Red, Red, Red, Blue}));
}

}  // namespace
}  // namespace morva
