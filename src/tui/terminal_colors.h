#pragma once

#include "platform/color.h"

namespace morva {

// How many colours the terminal shows: none (NO_COLOR, or a terminal without colours), the 8 of ANSI,
// xterm's 256, or any 24-bit colour.
enum class ColorDepth { None, Eight, Palette256, Direct };

// From what terminfo says (its number of colours, and whether it takes colours as RGB values) and
// whether NO_COLOR is set (to anything but an empty text, as no-color.org asks).
ColorDepth DepthOf(int colors, bool takesRgb, const char* noColor);

// The terminal's colour number for a colour at that depth: the nearest of the 8 or of xterm's 256
// (its 6x6x6 cube and grey ramp; the first 16 vary between terminals and are never chosen), or the
// RGB value itself for a direct-colour terminal. -1 at depth None.
int TerminalColor(Rgb color, ColorDepth depth);

}  // namespace morva
