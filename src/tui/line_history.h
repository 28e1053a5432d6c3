#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace morva {

// The lines sent from an input line, kept as the window's input line keeps them: Up and Down walk back
// and forth through the last 100, as in a shell; past the newest, the line being written comes back.
class LineHistory {
public:
    static constexpr std::size_t Remembered = 100;

    // A line that was sent becomes the newest and the walk starts again from the line being written.
    // An empty line is not kept.
    void remember(const std::u32string& line);
    // The line to show one step older than where the walk stands (Up); shown is what the line holds
    // now, kept when the walk leaves the line being written. Nothing past the oldest.
    std::optional<std::u32string> older(const std::u32string& shown);
    // The line one step newer (Down); nothing past the line being written.
    std::optional<std::u32string> newer();

private:
    std::deque<std::u32string> sent_;
    // Where the walk stands: sent_.size() is the line being written.
    std::size_t at_ = 0;
    std::u32string draft_;
};

}  // namespace morva
