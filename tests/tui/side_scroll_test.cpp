#include "tui/side_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tui/line_editor.h"
#include "tui/text_width.h"

namespace morva {

void PrintTo(const LineView& view, std::ostream* out) {
    *out << "\"" << EncodeUtf8(view.text) << "\" cursor at " << view.cursor;
}

namespace {

class SideScrollTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }
};

struct Step {
    std::u32string text;
    std::size_t cursor;
    LineView view;
};

// Steps of one line's life in 10 columns (a context of 2): the view moves only when it must.
void ExpectViews(const std::vector<Step>& steps, int columns) {
    SideScroll scroll;
    for (const Step& step : steps)
        EXPECT_EQ(scroll.view(step.text, step.cursor, columns), step.view)
            << EncodeUtf8(step.text) << " cursor " << step.cursor;
}

TEST_F(SideScrollTest, ALongLineScrollsToKeepTheCursorInViewWithContext) {
    const std::u32string line = U"abcdefghijklmnopqrst";
    ExpectViews(
        {
            {U"short", 5, {U"short", 5}},
            {line, 20, {U"lmnopqrst", 9}},
            {line, 15, {U"lmnopqrst", 4}},  // within the view: it stays
            {line, 13, {U"lmnopqrst", 2}},
            {line, 12, {U"klmnopqrst", 2}},  // two columns of context before the cursor
            {line, 0, {U"abcdefghij", 0}},
            {line, 7, {U"abcdefghij", 7}},
            {line, 8, {U"bcdefghijk", 7}},  // ... and after it
            {line, 20, {U"lmnopqrst", 9}},
            {line.substr(0, 17), 17, {U"ijklmnopq", 9}},  // deleting at the end brings back the start
            {U"abc", 3, {U"abc", 3}},
        },
        10);
}

TEST_F(SideScrollTest, DoubleWidthCharactersAtTheEdgesAreShownWholeOrNotAtAll) {
    const std::u32string line = U"a\u4f60\u597d\u4e16\u754c\u4f60\u597d";  // 13 columns
    ExpectViews(
        {
            {line, 7, {U"\u4e16\u754c\u4f60\u597d", 8}},   // a half at the left edge is left out
            {line, 0, {U"a\u4f60\u597d\u4e16\u754c", 0}},  // ... and at the right edge
            {line, 3, {U"a\u4f60\u597d\u4e16\u754c", 5}},
            {line, 4, {U"\u4f60\u597d\u4e16\u754c\u4f60", 6}},  // one ends on the last column
        },
        10);
    ExpectViews({{U"\u4f60\u597d\u4e16\u754c", 2, {U"\u597d\u4e16", 2}}}, 5);
    // Too narrow for the character under the cursor: nothing shown, nothing broken.
    ExpectViews({{U"\u4f60", 0, {U"", 0}}}, 1);
    ExpectViews({{U"abc", 1, {U"", 0}}}, 0);
}

TEST_F(SideScrollTest, AViewNeverStartsWithAMarkWithoutItsCharacter) {
    ExpectViews({{U"xe\u0301z", 4, {U"z", 1}}}, 2);
}

// Where the view could start in text: every place that holds the same characters.
std::vector<std::size_t> Starts(std::u32string_view text, const LineView& view) {
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start + view.text.size() <= text.size(); ++start)
        if (text.substr(start, view.text.size()) == view.text) starts.push_back(start);
    return starts;
}

int Columns(std::u32string_view text, std::size_t from, std::size_t to) {
    return TextColumns(text.substr(from, to - from));
}

// Whether the view is a slice of the line that starts at a character, holds the cursor's character
// whole, fills the columns as far as the next character allows and, where there is room, keeps the
// context on both sides of the cursor.
bool Sound(const std::u32string& text, std::size_t cursor, const LineView& view, int columns) {
    const std::size_t shown = view.text.size();
    const int used = TextColumns(view.text);
    if (used > columns || (shown > 0 && ColumnWidth(view.text[0]) == 0)) return false;
    if (TextColumns(text) + 1 <= columns && view.text != text) return false;
    const bool atEnd = cursor == text.size();
    const int under = atEnd ? 1 : std::max(1, ColumnWidth(text[cursor]));
    const int context = std::min(SideScroll::Context, columns / 4);
    const int before = std::min(context, Columns(text, 0, cursor));
    const int after = atEnd ? 0 : std::min(context, Columns(text, cursor + 1, text.size()));
    const bool cursorWhole = columns < 2 || view.cursor + under <= columns;
    const bool contextKept = columns < 8 || (view.cursor >= before && view.cursor + under + after <= columns);
    for (const std::size_t start : Starts(text, view)) {
        const std::size_t end = start + shown;
        const bool holdsCursor =
            start <= cursor && cursor <= end && Columns(text, start, cursor) == view.cursor;
        const bool full = end == text.size() || used + ColumnWidth(text[end]) > columns;
        if (holdsCursor && full && cursorWhole && contextKept) return true;
    }
    return false;
}

TEST_F(SideScrollTest, EditingMixedTextAtAnyWidthAlwaysGivesASoundView) {
    const std::u32string letters[] = {U"a", U" ", U"\u4f60", U"e\u0301", U"\U0001F600", U"-"};
    const Key keys[] = {Key{.kind = Key::Kind::Left},      Key{.kind = Key::Kind::Right},
                        Key{.kind = Key::Kind::Home},      Key{.kind = Key::Kind::End},
                        Key{.kind = Key::Kind::Backspace}, Key{.ch = U'w', .ctrl = true}};
    std::mt19937 random(7);
    for (const int columns : {1, 2, 3, 4, 5, 7, 8, 10, 13, 40}) {
        LineEditor editor;
        for (int step = 0; step < 400; ++step) {
            if (random() % 3 != 0) {
                editor.insert(letters[random() % std::size(letters)]);
            } else {
                editor.handle(keys[random() % std::size(keys)]);
            }
            const LineView view = editor.view(columns);
            ASSERT_TRUE(Sound(editor.text(), editor.cursor(), view, columns))
                << columns << " columns, line \"" << EncodeUtf8(editor.text()) << "\" cursor "
                << editor.cursor() << ", view " << ::testing::PrintToString(view);
        }
    }
}

}  // namespace
}  // namespace morva
