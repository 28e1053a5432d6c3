/*
 * Checks two table-driven functions: DepthOf, which picks a colour depth from a terminal's colour
 * count, its direct-colour flag and the value of a no-colour variable, and TerminalColor, which
 * turns an RGB colour into the number a terminal of that depth takes. Each row names its inputs
 * and the expected result.
 */
#include "tui/terminal_colors.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

TEST(TerminalColors, TheDepthFollowsTerminfoUnlessNoColorIsSet) {
    const struct {
        int colors;
        bool rgb;
        const char* noColor;
        ColorDepth depth;
    } cases[] = {
        {256, false, nullptr, ColorDepth::Palette256},
        {0x1000000, true, nullptr, ColorDepth::Direct},
        {0x1000000, false, nullptr, ColorDepth::Palette256},  // many colours, but as a palette
        {8, false, nullptr, ColorDepth::Eight},
        {16, false, nullptr, ColorDepth::Eight},
        {-1, false, nullptr, ColorDepth::None},
        {0, false, nullptr, ColorDepth::None},
        {256, false, "1", ColorDepth::None},
        {0x1000000, true, "yes", ColorDepth::None},
        {256, false, "", ColorDepth::Palette256},  // set but empty: not asked
    };
    // A null noColor counts as unset and an empty one is ignored, while any other value forces
    // None; 16 colours still give Eight, and a count of 0 or -1 gives None.
    for (const auto& c : cases) EXPECT_EQ(DepthOf(c.colors, c.rgb, c.noColor), c.depth) << c.colors;
}

TEST(TerminalColors, EachColourBecomesTheNearestTheTerminalHas) {
    const struct {
        Rgb color;
        ColorDepth depth;
        // The expected number is a palette index at Palette256 and Eight, the channels packed as
        // 0xRRGGBB at Direct, and -1 at None.
        int number;
    } cases[] = {
        {RGB(255, 0, 0), ColorDepth::Palette256, 196},  // the cube's red
        {RGB(0, 0, 0), ColorDepth::Palette256, 16},
        {RGB(255, 255, 255), ColorDepth::Palette256, 231},
        {RGB(128, 128, 128), ColorDepth::Palette256, 244},  // grey ramp, not the cube's 102
        {RGB(0, 255, 255), ColorDepth::Palette256, 51},
        {RGB(100, 149, 237), ColorDepth::Palette256, 69},  // cornflower blue
        {RGB(255, 255, 0), ColorDepth::Eight, 3},
        {RGB(30, 30, 200), ColorDepth::Eight, 4},
        {RGB(240, 240, 240), ColorDepth::Eight, 7},
        {RGB(10, 10, 10), ColorDepth::Eight, 0},
        {RGB(0x12, 0x34, 0x56), ColorDepth::Direct, 0x123456},
        {RGB(1, 2, 3), ColorDepth::None, -1},
    };
    // The channels are cast to int so that the failure message prints them as numbers.
    for (const auto& c : cases)
        EXPECT_EQ(TerminalColor(c.color, c.depth), c.number)
            << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
}

}  // namespace
}  // namespace morva
