/*
 * Tests MemoryPane, a byte store of coloured lines in which each appended line is a stamp run, its
 * text runs and a CR LF. length() counts bytes including line ends, and lines() gives each line
 * without its CR LF. dropFront removes whole lines from the front, runs() and colorAt() read
 * colours back, and line(i) views one held line.
 */
#include "platform/memory_pane.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace morva::testing {
namespace {

constexpr Rgb Stamp = RGB(1, 1, 1), Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);

// A line that counts `counted` characters: a one-byte stamp, text, CR LF.
PaneLine LineOf(int counted, char fill) {
    // The stamp takes 1 byte and the CR LF 2, so the text gets counted - 3 bytes: LineOf(10, 'a')
    // is "[" plus seven a's, as the first test reads back.
    return PaneLine{morva::Run{Stamp, "["}, {{Red, std::string(counted - 3, fill)}}};
}

std::string LineBytes(const PaneLine& line) {
    std::string bytes = line.stamp.text;
    for (const morva::Run& run : line.runs) bytes += run.text;
    return bytes;
}

// Lines counting 10, 20 and 30 characters.
class MemoryPaneTest : public ::testing::Test {
protected:
    MemoryPaneTest() {
        pane.appendLine(LineOf(10, 'a'));
        pane.appendLine(LineOf(20, 'b'));
        pane.appendLine(LineOf(30, 'c'));
    }
    std::string firstLetters() const {
        std::string letters;
        for (const std::string& line : pane.lines()) letters += line.substr(1, 1);
        return letters;
    }

    MemoryPane pane;
};

TEST_F(MemoryPaneTest, CountsEachLinesBytesAndItsLineEnd) {
    EXPECT_EQ(pane.length(), 60);
    EXPECT_EQ(pane.text().size(), 60u);
    EXPECT_EQ(pane.lines()[0], "[aaaaaaa");
    pane.appendLine(PaneLine{morva::Run{Stamp, "[1] "}, {{Red, "caf\xC3\xA9"}, {Blue, ""}}});
    // The stamp is 4 bytes, the UTF-8 é makes the text 5 bytes for 4 characters, and the empty run
    // adds nothing.
    EXPECT_EQ(pane.length(), 60 + 4 + 5 + 2) << "bytes, not characters";
}

struct DropCase {
    int atLeast;
    const char* kept;
    int length;
};

class MemoryPaneDrop : public MemoryPaneTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(MemoryPaneDrop, DropsWholeLinesUntilEnoughWent) {
    pane.dropFront(GetParam().atLeast);
    EXPECT_EQ(firstLetters(), GetParam().kept);
    EXPECT_EQ(pane.length(), GetParam().length);
    EXPECT_EQ(pane.text().size(), static_cast<std::size_t>(GetParam().length));
}

// Whole lines go until at least atLeast bytes are gone. A request for 11 takes the 10-byte line
// and then the 20-byte one, leaving 30, while exactly 10 stops after the first line.
INSTANTIATE_TEST_SUITE_P(Amounts, MemoryPaneDrop,
                         ::testing::Values(DropCase{0, "abc", 60}, DropCase{1, "bc", 50},
                                           DropCase{10, "bc", 50}, DropCase{11, "c", 30},
                                           DropCase{30, "c", 30}, DropCase{31, "", 0},
                                           DropCase{1000, "", 0}));

TEST_F(MemoryPaneTest, NewLinesCountAfterADropOrAClear) {
    pane.dropFront(1000);
    pane.dropFront(5);
    EXPECT_EQ(pane.length(), 0);
    pane.appendLine(LineOf(12, 'd'));
    EXPECT_EQ(pane.length(), 12);
    pane.clear();
    EXPECT_EQ(pane.length(), 0);
    EXPECT_TRUE(pane.lines().empty());
    pane.appendLine(LineOf(15, 'e'));
    EXPECT_EQ(pane.length(), 15);
}

TEST(MemoryPane, TheLineEndTakesTheColourOfTheLastRun) {
    MemoryPane pane;
    pane.appendLine(PaneLine{morva::Run{Stamp, "[1] "}, {{Red, "a"}, {Red, "b"}, {Blue, ""}}});
    pane.appendLine(PaneLine{morva::Run{Stamp, "[2] "}, {}});
    using Colored = std::vector<std::pair<Rgb, std::string>>;
    // Neighbouring runs of one colour merge, and the CR LF joins the last run even when that run
    // is empty. A line with no text runs puts its CR LF in the stamp's run.
    EXPECT_EQ(pane.runs(), (Colored{{Stamp, "[1] "}, {Red, "ab"}, {Blue, "\r\n"}, {Stamp, "[2] \r\n"}}));
    // Byte 4 is the first text byte after "[1] " and byte 6 is the CR. The last byte is the second
    // line's LF, and one past it throws.
    EXPECT_EQ(pane.colorAt(4), Red);
    EXPECT_EQ(pane.colorAt(6), Blue);
    EXPECT_EQ(pane.colorAt(pane.length() - 1), Stamp);
    EXPECT_THROW(pane.colorAt(pane.length()), std::out_of_range);
}

// Every line read in place, after each step of appends, drops and clears, is the line that was
// appended, also once the dropped bytes were taken off the front of the store.
TEST(MemoryPane, ReadsEachHeldLineInPlace) {
    // Line n has n % 7 letters, with an extra Blue run on every third line and an empty Red run on
    // every fourth, so runs of several kinds and lengths pass through the drops.
    const auto lineOf = [](int n) {
        const std::string text(static_cast<std::size_t>(n % 7), static_cast<char>('a' + n % 26));
        Runs runs{{Red, text}};
        if (n % 3 == 0) runs.push_back({Blue, "\xC3\xA9" + std::to_string(n)});
        if (n % 4 == 0) runs.push_back({Red, ""});
        return PaneLine{morva::Run{Stamp, "[" + std::to_string(n) + "] "}, runs};
    };
    const struct {
        int append, dropAtLeast;
        bool clear;
    } steps[] = {
        {5, 0, false}, {0, 1, false}, {3, 0, false}, {0, 40, false},   {20, 0, false}, {0, 150, false},
        {1, 0, false}, {0, 0, true},  {4, 0, false}, {0, 1000, false}, {2, 0, false},
    };
    MemoryPane pane;
    std::deque<PaneLine> appended;
    int next = 0;
    for (const auto& step : steps) {
        for (int i = 0; i < step.append; ++i, ++next) {
            appended.push_back(lineOf(next));
            pane.appendLine(appended.back());
        }
        if (step.dropAtLeast > 0) {
            // Mirrors dropFront on the reference deque: whole lines leave, each counted with its
            // 2-byte line end, until at least dropAtLeast bytes are gone.
            for (int gone = 0; gone < step.dropAtLeast && !appended.empty(); appended.pop_front())
                gone += static_cast<int>(LineBytes(appended.front()).size()) + 2;
            pane.dropFront(step.dropAtLeast);
        }
        if (step.clear) {
            appended.clear();
            pane.clear();
        }
        ASSERT_EQ(pane.lineCount(), appended.size()) << "after line " << next;
        for (std::size_t i = 0; i < appended.size(); ++i) {
            const MemoryPane::LineView line = pane.line(i);
            EXPECT_EQ(line.paneLine(), appended[i]) << "line " << i << " after line " << next;
            // The view counts the stamp as a run of its own, and its text leaves out the line end.
            EXPECT_EQ(line.runCount(), appended[i].runs.size() + 1);
            EXPECT_EQ(line.text(), LineBytes(appended[i]));
        }
    }
    EXPECT_THROW(pane.line(pane.lineCount()), std::out_of_range);
}

}  // namespace
}  // namespace morva::testing
