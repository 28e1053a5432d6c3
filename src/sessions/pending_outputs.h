#pragma once

#include <deque>
#include <optional>

#include "sessions/session_output.h"

namespace morva {

// Outputs a session has made ahead of what it reads next: they come out first, in the order made.
class PendingOutputs {
public:
    void add(SessionOutput output) { queue_.push_back(std::move(output)); }
    std::optional<SessionOutput> take() {
        if (queue_.empty()) return std::nullopt;
        SessionOutput output = std::move(queue_.front());
        queue_.pop_front();
        return output;
    }
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }

private:
    std::deque<SessionOutput> queue_;
};

}  // namespace morva
