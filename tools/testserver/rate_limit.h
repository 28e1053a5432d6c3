#pragma once

#include <deque>

namespace testserver {

// At most so many requests in any window of so many milliseconds; a refused request does not count.
class RateLimit {
public:
    RateLimit(int requests, int windowMs) : requests_(requests), windowMs_(windowMs) {}
    // Whether a request at that time (monotonic milliseconds) is let through.
    bool admit(long long nowMs);

private:
    int requests_;
    int windowMs_;
    std::deque<long long> admitted_;
};

}  // namespace testserver
