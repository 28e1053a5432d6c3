/*
 * Maps an RGB colour to a terminal's colour number. DepthOf picks the depth from terminfo and
 * NO_COLOR. TerminalColor then gives -1, the nearest of the 8 ANSI colours, the nearer of the 256
 * palette's cube cell and grey step, or the packed 24-bit value.
 */
#include "tui/terminal_colors.h"

#include <array>
#include <cstdlib>

namespace morva {

namespace {

int Distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Squared distance: comparing without a square root gives the same order.
    return dr * dr + dg * dg + db * db;
}

constexpr std::array<int, 6> CubeLevels{0, 95, 135, 175, 215, 255};

// The cube's level nearest to one component.
int CubeStep(int value) {
    int best = 0;
    // A strictly smaller distance is needed to win, so a tie keeps the lower level.
    for (int i = 1; i < 6; ++i)
        if (std::abs(CubeLevels[i] - value) < std::abs(CubeLevels[best] - value)) best = i;
    return best;
}

int Nearest256(Rgb color) {
    const int r = CubeStep(color.r), g = CubeStep(color.g), b = CubeStep(color.b);
    const Rgb cube = RGB(CubeLevels[r], CubeLevels[g], CubeLevels[b]);
    // The grey ramp runs from 8 to 238 in steps of 10.
    const int average = (color.r + color.g + color.b) / 3;
    // For example, average 100 gives (97)/10 = 9, level 98, index 232 + 9 = 241.
    const int grey = average < 8 ? 0 : average > 238 ? 23 : (average - 3) / 10;
    const int level = 8 + 10 * grey;
    const Rgb ramp = RGB(level, level, level);
    // The cube index: red level 5 with green and blue at 0 gives 16 + 180 = 196.
    return Distance(color, ramp) < Distance(color, cube) ? 232 + grey : 16 + 36 * r + 6 * g + b;
}

// xterm's own values of the 8 ANSI colours.
constexpr std::array<Rgb, 8> Ansi{RGB(0, 0, 0),   RGB(205, 0, 0),   RGB(0, 205, 0),   RGB(205, 205, 0),
                                  RGB(0, 0, 238), RGB(205, 0, 205), RGB(0, 205, 205), RGB(229, 229, 229)};

int Nearest8(Rgb color) {
    int best = 0;
    for (int i = 1; i < 8; ++i)
        if (Distance(color, Ansi[i]) < Distance(color, Ansi[best])) best = i;
    return best;
}

}  // namespace

ColorDepth DepthOf(int colors, bool takesRgb, const char* noColor) {
    // A non-empty NO_COLOR, or fewer than 8 colours, turns colour off.
    if ((noColor && *noColor) || colors < 8) return ColorDepth::None;
    // Direct colour needs RGB input and at least 2^24 colours.
    if (takesRgb && colors >= 0x1000000) return ColorDepth::Direct;
    return colors >= 256 ? ColorDepth::Palette256 : ColorDepth::Eight;
}

int TerminalColor(Rgb color, ColorDepth depth) {
    switch (depth) {
        case ColorDepth::None:
            return -1;
        case ColorDepth::Eight:
            return Nearest8(color);
        case ColorDepth::Palette256:
            return Nearest256(color);
        case ColorDepth::Direct:
            // Packed as red, green and blue bytes, high to low.
            return color.r << 16 | color.g << 8 | color.b;
    }
    return -1;
}

}  // namespace morva
