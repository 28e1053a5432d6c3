/*
 * Drives LineEditor with Key values built directly, checking readline-style movement and killing,
 * the kill buffer, which characters may enter the line, the length cap, history walking and Tab
 * completion of names. UseUtf8Widths is called before every test. Table-driven tests assign a
 * fresh LineEditor for each case so that neither text nor history nor kill buffer carries over
 * from one case to the next.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/text_width.h"

namespace morva {
namespace {

using Kind = Key::Kind;
using Keys = std::vector<Key>;

Key Plain(Kind kind) {
    return Key{.kind = kind};
}
// A letter with ctrl set, as the key decoder gives for a control byte.
Key Ctrl(char32_t letter) {
    return Key{.ch = letter, .ctrl = true};
}
Key Alt(char32_t letter) {
    return Key{.ch = letter, .alt = true};
}

const Key Left = Plain(Kind::Left);
const Key Right = Plain(Kind::Right);
const Key Home = Plain(Kind::Home);
const Key End = Plain(Kind::End);
const Key Backspace = Plain(Kind::Backspace);
const Key Delete = Plain(Kind::Delete);
const Key Up = Plain(Kind::Up);
const Key Down = Plain(Kind::Down);
const Key Tab = Plain(Kind::Tab);

class LineEditorTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }

    // Each character goes in as its own key, and the editor must take every one.
    void type(std::u32string_view text) {
        for (const char32_t c : text) EXPECT_TRUE(editor.handle(Key{.ch = c}));
    }
    void press(const Keys& keys) {
        for (const Key& key : keys) EXPECT_TRUE(editor.handle(key));
    }
    // take empties the line and, as the history tests show, remembers it for Up.
    void send(std::u32string_view text) {
        type(text);
        editor.take();
    }

    LineEditor editor;
};

// Example: "Alt+B over punctuation" starts at 11 in "foo-bar baz", goes to 8 at "baz", then to 4
// at "bar", so the hyphen ends a word for Alt+B.
TEST_F(LineEditorTest, ReadlineKeysEditTheLine) {
    const struct {
        const char* what;
        std::u32string typed;
        Keys keys;
        // Example: "kills forward in a row add up" starts at Home in "a b c"; Alt+D kills "a",
        // then " b", and these join into "a b"; End and Ctrl+Y give " ca b" with the cursor at 5.
        std::u32string text;
        // Cursor is an index into text in code points. Example: "a kill after a movement starts
        // afresh" kills "two" from "one two", moves Left to 3, kills "one" alone and yanks it at
        // 0, giving "one " with the cursor at 3.
        std::size_t cursor;
    } cases[] = {
        {"left, then typing", U"hello", {Left, Left, Key{.ch = U'X'}}, U"helXlo", 4},
        {"right stops at the end", U"ab", {Home, Right, Right, Right}, U"ab", 2},
        {"left stops at the start", U"ab", {Left, Left, Left}, U"ab", 0},
        {"Ctrl+A, Ctrl+E", U"hello", {Ctrl(U'a'), Right, Ctrl(U'e'), Left}, U"hello", 4},
        {"Ctrl+B, Ctrl+F", U"hello", {Ctrl(U'b'), Ctrl(U'b'), Ctrl(U'f')}, U"hello", 4},
        {"Home, End", U"hello", {Home, Right, End}, U"hello", 5},
        {"backspace", U"hello", {Left, Backspace}, U"helo", 3},
        {"backspace at the start", U"hello", {Home, Backspace}, U"hello", 0},
        {"delete", U"hello", {Home, Delete}, U"ello", 0},
        {"delete at the end", U"hello", {Delete}, U"hello", 5},
        {"Ctrl+D deletes forward", U"hello", {Left, Left, Ctrl(U'd')}, U"helo", 3},
        {"Alt+B to the start of the word", U"one two  three", {Alt(U'b')}, U"one two  three", 9},
        {"Alt+B twice", U"one two  three", {Alt(U'b'), Alt(U'b')}, U"one two  three", 4},
        {"Alt+B over punctuation", U"foo-bar baz", {Alt(U'b'), Alt(U'b')}, U"foo-bar baz", 4},
        {"Alt+Shift+B as Alt+B", U"foo bar", {Alt(U'B')}, U"foo bar", 4},
        {"Alt+F to the end of the word", U"one two", {Home, Alt(U'f'), Alt(U'f')}, U"one two", 7},
        {"Alt+F from a blank", U"one  two", {Home, Alt(U'f'), Right, Alt(U'f')}, U"one  two", 8},
        {"Ctrl+Left, Ctrl+Right",
         U"one two",
         {Key{.kind = Kind::Left, .ctrl = true}, Key{.kind = Kind::Left, .ctrl = true},
          Key{.kind = Kind::Right, .ctrl = true}},
         U"one two",
         3},
        {"Ctrl+K kills to the end", U"hello world", {Home, Alt(U'f'), Ctrl(U'k')}, U"hello", 5},
        {"Ctrl+U kills to the start", U"hello world", {Home, Alt(U'f'), Ctrl(U'u')}, U" world", 0},
        {"Ctrl+W kills back to a blank", U"say foo-bar ", {Ctrl(U'w')}, U"say ", 4},
        {"Ctrl+W at the start", U"word", {Home, Ctrl(U'w')}, U"word", 0},
        {"Alt+D kills a word forward", U"one two three", {Home, Alt(U'f'), Alt(U'd')}, U"one three", 3},
        {"Alt+Backspace kills a word back",
         U"foo-bar",
         {Key{.kind = Kind::Backspace, .alt = true}},
         U"foo-",
         4},
        {"Ctrl+Y yanks what was killed", U"one two", {Ctrl(U'w'), Home, Ctrl(U'y')}, U"twoone ", 3},
        {"kills back in a row add up", U"a b c", {Ctrl(U'w'), Ctrl(U'w'), Ctrl(U'y')}, U"a b c", 5},
        {"kills forward in a row add up",
         U"a b c",
         {Home, Alt(U'd'), Alt(U'd'), End, Ctrl(U'y')},
         U" ca b",
         5},
        {"a kill after a movement starts afresh",
         U"one two",
         {Ctrl(U'w'), Left, Ctrl(U'w'), Ctrl(U'y')},
         U"one ",
         3},
        {"a kill of nothing keeps the row going",
         U"a b",
         {Ctrl(U'w'), Ctrl(U'k'), Ctrl(U'w'), Ctrl(U'y')},
         U"a b",
         3},
        {"a kill of nothing keeps the buffer",
         U"one two",
         {Ctrl(U'w'), Right, Ctrl(U'k'), Ctrl(U'y')},
         U"one two",
         7},
        {"a mark goes with its letter", U"ae\u0301", {Left, Backspace}, U"e\u0301", 0},
        {"backspace takes the mark too", U"ae\u0301", {Backspace}, U"a", 1},
        {"delete takes the mark too", U"e\u0301x", {Home, Delete}, U"x", 0},
        {"wide characters", U"\u4f60\u597d", {Left, Backspace}, U"\u597d", 0},
    };
    // Example: "a mark goes with its letter": Left steps over e and its combining mark together to
    // 1, so Backspace removes the "a".
    for (const auto& c : cases) {
        editor = LineEditor();
        type(c.typed);
        press(c.keys);
        EXPECT_EQ(editor.text(), c.text) << c.what;
        EXPECT_EQ(editor.cursor(), c.cursor) << c.what;
    }
}

// Keys that belong to the rest of the UI return false and change neither the text nor the cursor.
TEST_F(LineEditorTest, KeysThatAreNotTheLinesAreLeftAlone) {
    type(U"text");
    for (const Key& key : {Plain(Kind::Enter), Plain(Kind::PageUp), Plain(Kind::PageDown), Plain(Kind::F2),
                           Plain(Kind::Escape), Plain(Kind::Insert), Key{.kind = Kind::Up, .shift = true},
                           Key{.kind = Kind::Left, .alt = true}, Key{.ch = U'a', .ctrl = true, .alt = true},
                           Alt(U'1'), Ctrl(U'l')})
        EXPECT_FALSE(editor.handle(key)) << static_cast<int>(key.kind) << " " << static_cast<int>(key.ch);
    EXPECT_EQ(editor.text(), U"text");
    EXPECT_EQ(editor.cursor(), 4u);
}

TEST_F(LineEditorTest, ControlCharactersNeverEnterTheLine) {
    // Tab, BEL, DEL and U+0085 are dropped on insert while the accented letter is kept; line gives
    // the result as UTF-8.
    editor.insert(U"a\tb\u0007c\u007f\u0085d\u00e9");
    EXPECT_EQ(editor.text(), U"abcd\u00e9");
    EXPECT_EQ(editor.line(), "abcd\xc3\xa9");
}

TEST_F(LineEditorTest, TheLineHoldsAsMuchAsTheWindowsAndNoMore) {
    // One place is left under MaxLength, so "y" fits and "z" is dropped.
    editor.insert(std::u32string(LineEditor::MaxLength - 1, U'x'));
    editor.insert(U"yz");
    EXPECT_EQ(editor.text().size(), LineEditor::MaxLength);
    EXPECT_EQ(editor.text().back(), U'y');
}

TEST_F(LineEditorTest, TakeGivesTheLineAsUtf8AndEmptiesIt) {
    // take returns the text as UTF-8 and leaves an empty line with the cursor at 0.
    type(U"h\u00e9 \u4f60");
    EXPECT_EQ(editor.take(), "h\xc3\xa9 \xe4\xbd\xa0");
    EXPECT_EQ(editor.text(), U"");
    EXPECT_EQ(editor.cursor(), 0u);
}

TEST_F(LineEditorTest, UpAndDownWalkTheLinesSent) {
    send(U"first");
    send(U"second");
    type(U"draft");
    const struct {
        Key key;
        std::u32string shown;
    } steps[] = {
        {Up, U"second"},   {Up, U"first"},   {Up, U"first"},  // nothing older
        {Down, U"second"}, {Down, U"draft"},                  // the line being written comes back
        {Down, U"draft"},
    };
    // Up stops at the oldest line; going Down past the newest one brings back the unsent "draft",
    // and further Downs keep it.
    for (const auto& step : steps) {
        EXPECT_TRUE(editor.handle(step.key));
        EXPECT_EQ(editor.text(), step.shown);
        EXPECT_EQ(editor.cursor(), step.shown.size());
    }
}

// A recalled line that is changed is sent as a new entry, newest in history, and the line it came
// from stays behind it.
TEST_F(LineEditorTest, ALineRecalledAndChangedIsSentAsANewOne) {
    send(U"one");
    press({Up});
    type(U"!");
    EXPECT_EQ(editor.take(), "one!");
    press({Up});
    EXPECT_EQ(editor.text(), U"one!");
    press({Up});
    EXPECT_EQ(editor.text(), U"one");
}

TEST_F(LineEditorTest, EmptyLinesAreNotRememberedAndOnlyTheLastHundredAre) {
    for (int i = 0; i < 105; ++i) {
        send(U"line " + DecodeUtf8(std::to_string(i)));
        editor.take();
    }
    for (std::size_t i = 0; i < LineHistory::Remembered + 5; ++i) press({Up});
    EXPECT_EQ(editor.text(), U"line 5");
    press({Down});
    EXPECT_EQ(editor.text(), U"line 6");
}

class CompletionTest : public LineEditorTest {
protected:
    void SetUp() override {
        LineEditorTest::SetUp();
        // The completion list is fetched through this lambda, which captures this, so a test that
        // changes names later is seen.
        editor.setCompletions([this] { return names; });
    }

    // Two "//" commands and a name that starts with a non-ASCII capital sit among the names.
    std::vector<std::string> names = {"Alice", "alfred", "Bob", "//ban", "//about", "\xc3\x89loise"};
};

TEST_F(CompletionTest, TabCyclesThroughTheNamesThatStartWithTheWordInAnyCase) {
    const struct {
        std::u32string typed;
        std::size_t cursor;
        // Matches come in list order and ignoring case: "al" gives Alice, then alfred, then Alice
        // again. Only the word before the cursor is replaced, so "al rest" with the cursor at 2
        // keeps " rest".
        std::vector<std::u32string> afterEachTab;
    } cases[] = {
        {U"al", 2, {U"Alice", U"alfred", U"Alice"}},
        {U"say AL", 6, {U"say Alice", U"say alfred", U"say Alice"}},
        {U"al rest", 2, {U"Alice rest", U"alfred rest", U"Alice rest"}},
        {U"b", 1, {U"Bob", U"Bob"}},
        {U"//", 2, {U"//ban", U"//about", U"//ban"}},
        {U"//a", 3, {U"//about"}},
        {U"\u00e9l", 2, {U"\u00c9loise"}},
        {U"zed", 3, {U"zed"}},    // no match: the line stays
        {U"Bob ", 4, {U"Bob "}},  // no word before the cursor
    };
    for (const auto& c : cases) {
        editor = LineEditor();
        editor.setCompletions([this] { return names; });
        editor.insert(c.typed);
        while (editor.cursor() > c.cursor) press({Left});
        for (const std::u32string& shown : c.afterEachTab) {
            EXPECT_TRUE(editor.handle(Tab));
            EXPECT_EQ(editor.text(), shown);
        }
    }
}

TEST_F(CompletionTest, TheCursorStandsAfterTheNameAndTypingEndsTheCycle) {
    type(U"al");
    press({Tab});
    // The cursor stands after "Alice", at 5.
    EXPECT_EQ(editor.cursor(), 5u);
    // Typing ends the cycle, so the next Tab starts a new one on the new "al".
    type(U": hi al");
    press({Tab});
    EXPECT_EQ(editor.text(), U"Alice: hi Alice");
    press({Left, Right, Tab});  // the cursor is back after the name shown: the cycle goes on
    EXPECT_EQ(editor.text(), U"Alice: hi alfred");
}

TEST_F(CompletionTest, NamesWithControlCharactersAreNotOffered) {
    // The name holding BEL is never offered, so two Tabs both land on "Alan".
    names = {"Al\x07x", "Alan"};
    type(U"al");
    press({Tab, Tab});
    EXPECT_EQ(editor.text(), U"Alan");
}

TEST_F(CompletionTest, TabInAnEmptyLineIsTheFacesAndShiftTabNeverCompletes) {
    // Tab and Shift+Tab on an empty line return false; with text present Shift+Tab is taken but
    // the text stays as it was.
    EXPECT_FALSE(editor.handle(Tab));
    EXPECT_FALSE(editor.handle(Plain(Kind::BackTab)));
    type(U"al");
    EXPECT_TRUE(editor.handle(Plain(Kind::BackTab)));
    EXPECT_EQ(editor.text(), U"al");
}

}  // namespace
}  // namespace morva
