/*
 * Checks that WantsFullScreen picks the full-screen UI only when input and output are both
 * terminals, plain mode is off and TERM names a terminal other than dumb. An empty or unset TERM
 * gives false.
 */
#include "tui/full_screen_choice.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

struct Case {
    bool in, out;
    const char* term;
    bool plain;
    bool fullScreen;
};

TEST(FullScreenChoice, OnlyATerminalBothWaysThatCanMoveItsCursor) {
    const Case cases[] = {
        {true, true, "xterm-256color", false, true},
        {true, true, "screen", false, true},
        {true, true, "xterm", true, false},    // --plain
        {false, true, "xterm", false, false},  // input from a pipe
        {true, false, "xterm", false, false},  // output to a file or a pipe
        {false, false, "xterm", false, false},
        {true, true, "dumb", false, false},
        {true, true, "", false, false},
        {true, true, nullptr, false, false},
    };
    // A failure prints the case's flags and TERM, with a null TERM printed as "(unset)" so the
    // stream is never given a null pointer.
    for (const Case& c : cases)
        EXPECT_EQ(WantsFullScreen(c.in, c.out, c.term, c.plain), c.fullScreen)
            << c.in << c.out << " TERM=" << (c.term ? c.term : "(unset)") << " plain=" << c.plain;
}

}  // namespace
}  // namespace morva
