/*
 * Drives a TuiPane through appends, front drops and clears, checking after each step the first and
 * past-the-end line numbers and how often the change listener fired. Lines keep the number they
 * were appended with, so dropping and clearing only move the first number up, and steps that
 * change nothing fire nothing.
 */
#include "tui/tui_pane.h"

#include <gtest/gtest.h>

#include <string>

namespace morva {
namespace {

// Lines of 8 characters each, line end included.
PaneLine LineOf(int n) {
    return PaneLine{Run{Rgb{}, ""}, {{Rgb{}, "line " + std::to_string(n % 10)}}};
}

TEST(TuiPane, NumbersStayWithTheirLinesAndEachChangeIsTold) {
    TuiPane pane;
    int told = 0;
    pane.setChangeListener([&] { ++told; });
    const struct {
        int append, dropAtLeast;
        bool clear;
        LineNumber first, end;
        int told;
    } steps[] = {
        {3, 0, false, 0, 3, 3}, {0, 8, false, 1, 3, 4},   {0, 0, false, 1, 3, 4}, {2, 9, false, 3, 5, 7},
        {0, 0, true, 5, 5, 8},  {0, 100, false, 5, 5, 8}, {1, 0, false, 5, 6, 9},
    };
    int next = 0;
    for (const auto& step : steps) {
        for (int i = 0; i < step.append; ++i) pane.appendLine(LineOf(next++));
        // dropFront removes whole lines until at least the amount asked is gone: with 8-character
        // lines, 8 drops one line and 9 drops two, and on an empty pane it does nothing.
        pane.dropFront(step.dropAtLeast);
        if (step.clear) pane.clear();
        EXPECT_EQ(pane.firstNumber(), step.first) << "after line " << next;
        EXPECT_EQ(pane.endNumber(), step.end) << "after line " << next;
        EXPECT_EQ(told, step.told) << "after line " << next;
    }
    // Only numbers from firstNumber up to, but not including, endNumber are valid; here only 5 is
    // left.
    EXPECT_EQ(pane.numbered(5).text(), "line 5");
    EXPECT_THROW(pane.numbered(4), std::out_of_range);
    EXPECT_THROW(pane.numbered(6), std::out_of_range);
}

}  // namespace
}  // namespace morva
