/*
 * Checks PaneScroll against a TuiPane drawn through PaneViewFixture, with every expectation read
 * back as drawn text. It covers moves that stop at both ends and follow new lines only at the
 * bottom, a view that holds still and counts arrivals while scrolled up, lines dropped under the
 * view, moves counted in wrapped screen rows, and findOlder searching backwards. Each table-driven
 * test applies one step, then checks the top row drawn.
 */
#include "tui/pane_scroll.h"

#include <gtest/gtest.h>

#include "pane_view_fixture.h"

namespace morva {
namespace {

using Move = void (PaneScroll::*)(const TuiPane&, const Area&);

class PaneScrollTest : public PaneViewFixture {};

TEST_F(PaneScrollTest, PagesAndLinesStopAtBothEnds) {
    append(12);
    const struct {
        Move move;
        const char* top;
        bool following;
    } steps[] = {
        {nullptr, "line 7", true},
        {&PaneScroll::pageUp, "line 3", false},
        {&PaneScroll::pageUp, "line 0", false},
        {&PaneScroll::pageUp, "line 0", false},
        {&PaneScroll::lineUp, "line 0", false},
        {&PaneScroll::lineDown, "line 1", false},
        {&PaneScroll::pageDown, "line 5", false},
        {&PaneScroll::pageDown, "line 7", true},
        {&PaneScroll::pageDown, "line 7", true},
        {&PaneScroll::lineDown, "line 7", true},
        {&PaneScroll::lineUp, "line 6", false},
        {&PaneScroll::lineDown, "line 7", true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // A null move checks the state before any move.
        if (steps[i].move) (scroll.*steps[i].move)(pane, area);
        EXPECT_EQ(topShown(), steps[i].top) << "step " << i;
        EXPECT_EQ(scroll.following(), steps[i].following) << "step " << i;
    }
}

// Five lines fill the five rows exactly, so there is nowhere to move.
TEST_F(PaneScrollTest, APaneThatFitsDoesNotScroll) {
    append(5);
    for (const Move move : {&PaneScroll::pageUp, &PaneScroll::lineUp, &PaneScroll::pageDown}) {
        (scroll.*move)(pane, area);
        EXPECT_TRUE(scroll.following());
        EXPECT_EQ(topShown(), "line 0");
    }
}

TEST_F(PaneScrollTest, ScrolledUpTheViewStaysWhileLinesArriveAndCountsThem) {
    append(12);
    scroll.pageUp(pane, area);
    const std::vector<std::string> before = shown();
    append(1000);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(scroll.arrived(pane), 1000);
    scroll.lineDown(pane, area);
    EXPECT_EQ(topShown(), "line 4");
    EXPECT_EQ(scroll.arrived(pane), 1000) << "counted from leaving the bottom";

    scroll.toBottom();
    EXPECT_EQ(scroll.arrived(pane), 0);
    EXPECT_EQ(topShown(), "line 1007");
    append(1);
    EXPECT_EQ(topShown(), "line 1008") << "following, new lines move the view";
}

TEST_F(PaneScrollTest, LinesDroppedUnderTheViewMoveItToTheOldestKept) {
    const struct {
        std::size_t dropped;
        std::vector<std::string> shown;
        const char* topAfterMore;
    } cases[] = {
        {2, {"line 3", "line 4", "line 5", "line 6", "line 7"}, "line 3"},
        {3, {"line 3", "line 4", "line 5", "line 6", "line 7"}, "line 3"},
        {4, {"line 4", "line 5", "line 6", "line 7", "line 8"}, "line 4"},
        // Too few rows from there to fill the view: the newest ones show until there are enough.
        {9, {"", "", "line 9", "line 10", "line 11"}, "line 9"},
        {12, {"", "", "", "", ""}, ""},
    };
    for (const auto& c : cases) {
        pane.clear();
        next = 0;
        append(12);
        scroll.toBottom();
        scroll.pageUp(pane, area);
        dropLines(c.dropped);
        EXPECT_EQ(shown(), c.shown) << c.dropped << " dropped";
        append(3);
        EXPECT_EQ(topShown(), c.topAfterMore) << "new lines after " << c.dropped << " dropped";
    }
}

TEST_F(PaneScrollTest, MovesGoByScreenRowsAndAResizeKeepsTheLine) {
    // Two rows each at 20 columns, one at 40, three at 10.
    append(20, " aaaa bbbb cccc");
    // Reads where the scroll's top falls at a given width without moving it.
    const auto topAt = [&](int columns) {
        PaneRows rows(pane, columns);
        return scroll.top(rows, area.rows);
    };
    const struct {
        Move move;
        int moveColumns;
        RowPosition top;
        int columns;
    } steps[] = {
        {nullptr, 20, {17, 1}, 20},
        {&PaneScroll::pageUp, 20, {15, 1}, 20},
        {&PaneScroll::lineUp, 20, {15, 0}, 20},
        {&PaneScroll::lineUp, 20, {14, 1}, 20},
        {nullptr, 20, {14, 0}, 40},  // the line kept, its row as far as it has rows
        {nullptr, 20, {14, 1}, 10},
        {&PaneScroll::pageUp, 40, {10, 0}, 40},
        {&PaneScroll::lineDown, 10, {10, 1}, 10},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].move) (scroll.*steps[i].move)(pane, Area{0, 0, area.rows, steps[i].moveColumns});
        const RowPosition top = topAt(steps[i].columns);
        EXPECT_EQ(top.line, steps[i].top.line) << "step " << i;
        EXPECT_EQ(top.row, steps[i].top.row) << "step " << i;
    }
}

TEST_F(PaneScrollTest, SearchGoesBackwardsThroughOlderMatches) {
    constexpr const char* FirstLine = "line 0: Alpha one \xc3\x89t\xc3\xa9";
    area.columns = 40;
    append(1, ": Alpha one \xc3\x89t\xc3\xa9");
    append(9);
    append(1, ": alpha then ALPHA");
    append(9);
    const struct {
        const char* text;
        std::optional<PaneMatch> found;
        const char* top;
    } steps[] = {
        {"aLpHa", PaneMatch{10, 20, 25}, "line 8"}, {"alpha", PaneMatch{10, 9, 14}, "line 8"},
        {"alpha", PaneMatch{0, 8, 13}, FirstLine},  {"alpha", std::nullopt, FirstLine},
        {"zeta", std::nullopt, FirstLine},          {"", std::nullopt, FirstLine},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(scroll.findOlder(pane, step.text, area), step.found) << step.text;
        EXPECT_EQ(topShown(), step.top) << step.text;
    }
    EXPECT_EQ(scroll.lastMatch(), (PaneMatch{0, 8, 13})) << "kept when nothing more was found";

    // Going to the bottom forgets the last match, so the next search starts again from the newest
    // line.
    scroll.toBottom();
    EXPECT_EQ(scroll.lastMatch(), std::nullopt);
    EXPECT_EQ(scroll.findOlder(pane, "\xc3\xa9T\xc3\x89", area), (PaneMatch{0, 18, 21}));
}

TEST_F(PaneScrollTest, SearchStartsFromTheViewAndStopsAtDroppedLines) {
    append(1, " alpha");
    append(9);
    append(1, " alpha");
    append(9);
    for (int page = 0; page < 3; ++page) scroll.pageUp(pane, area);
    ASSERT_EQ(topShown(), "line 3");
    EXPECT_EQ(scroll.findOlder(pane, "alpha", area), (PaneMatch{0, 7, 12})) << "line 10 is below the view";

    scroll.toBottom();
    EXPECT_EQ(scroll.findOlder(pane, "alpha", area), (PaneMatch{10, 8, 13}));
    dropLines(10);
    EXPECT_EQ(scroll.findOlder(pane, "alpha", area), std::nullopt);
    dropLines(1);
    EXPECT_EQ(scroll.findOlder(pane, "alpha", area), std::nullopt) << "the match itself dropped";
    EXPECT_EQ(topShown(), "line 11");
}

}  // namespace
}  // namespace morva
