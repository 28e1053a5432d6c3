#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/memory_pane.h"

namespace morva {

// A pane line as the screen shows it: the visible text of its stamp and runs (control characters as
// placeholders), each character in the colour of the run it came from.
struct ShownText {
    std::u32string text;
    std::vector<Rgb> colors;  // one for each character of text
    std::size_t stampLength = 0;
};
ShownText ShowLine(const MemoryPane::LineView& line);

// One screen row of a line: the characters [begin, end) of its text, after indent blank columns.
struct WrappedRow {
    std::size_t begin = 0, end = 0;
    int indent = 0;
    friend bool operator==(const WrappedRow&, const WrappedRow&) = default;
};

// The rows of a text at a width (at least 1 column): broken after a blank where one is near the end of
// the row, else where the row is full, never inside a double-width character nor before a combining
// mark; a blank that would start a row is left out. The rows after the first are indented past the stamp when
// that leaves at least half the width. Always at least one row.
std::vector<WrappedRow> WrapRows(const ShownText& shown, int width);

struct WrappedLine {
    ShownText shown;
    std::vector<WrappedRow> rows;
};
WrappedLine WrapLine(const MemoryPane::LineView& line, int width);

}  // namespace morva
