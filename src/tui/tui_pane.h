#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/memory_pane.h"

namespace morva {

// A line's number in a pane of the full-screen UI: the lines appended get 0, 1, 2 and so on, and keep
// their numbers while older ones are dropped, so that a view can stand on a line.
using LineNumber = std::int64_t;

// A pane of the full-screen UI: its lines numbered, and a listener told of each change (the face marks
// the screen for redrawing; drawing waits for the next frame).
class TuiPane : public MemoryPane {
public:
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

    void appendLine(const PaneLine& line) override;
    void dropFront(int atLeast) override;
    void clear() override;

    // The oldest line held, and the number the next line appended will get; equal when it holds none.
    LineNumber firstNumber() const { return dropped_; }
    LineNumber endNumber() const { return dropped_ + static_cast<LineNumber>(lineCount()); }
    // A line held: firstNumber() <= number < endNumber().
    LineView numbered(LineNumber number) const { return line(static_cast<std::size_t>(number - dropped_)); }

private:
    void changed() const;

    LineNumber dropped_ = 0;
    std::function<void()> listener_;
};

}  // namespace morva
