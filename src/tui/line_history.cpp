/*
 * Keeps the last Remembered sent lines, oldest first; at_ marks the walk's place and draft_ the
 * unsent line.
 */
#include "tui/line_history.h"

namespace morva {

void LineHistory::remember(const std::u32string& line) {
    if (line.empty()) return;
    sent_.push_back(line);
    if (sent_.size() > Remembered) sent_.pop_front();
    at_ = sent_.size();
    draft_.clear();
}

std::optional<std::u32string> LineHistory::older(const std::u32string& shown) {
    if (at_ == 0) return std::nullopt;
    // Only the first step away from the end saves the draft.
    if (at_ == sent_.size()) draft_ = shown;
    return sent_[--at_];
}

std::optional<std::u32string> LineHistory::newer() {
    if (at_ == sent_.size()) return std::nullopt;
    ++at_;
    return at_ == sent_.size() ? draft_ : sent_[at_];
}

}  // namespace morva
