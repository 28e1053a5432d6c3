#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morva {

// What the input line shows in its columns: a slice of the line and the cursor's column in it.
struct LineView {
    std::u32string text;
    int cursor = 0;
    friend bool operator==(const LineView&, const LineView&) = default;
};

// A line longer than its room scrolls sideways: the slice moves only when the cursor would come
// closer than a few columns to its edge (or leave it), and it never starts or ends inside a
// double-width character or between a character and its marks. A line that fits shows whole.
class SideScroll {
public:
    // The columns kept in view on either side of the cursor, for a screen wide enough.
    static constexpr int Context = 8;

    LineView view(std::u32string_view text, std::size_t cursor, int columns);

private:
    void fillRoom(std::u32string_view text, int columns);
    void keepContextBefore(std::u32string_view text, std::size_t cursor, int context);
    void keepCursorInView(std::u32string_view text, std::size_t cursor, int columns, int context);
    LineView slice(std::u32string_view text, std::size_t cursor, int columns) const;

    // The first character shown.
    std::size_t start_ = 0;
};

}  // namespace morva
