/*
 * Sliding-window limiter: drops admissions that have left the window, then admits only below the
 * limit.
 */
#include "rate_limit.h"

namespace testserver {

bool RateLimit::admit(long long nowMs) {
    while (!admitted_.empty() && admitted_.front() + windowMs_ <= nowMs) admitted_.pop_front();
    if (static_cast<int>(admitted_.size()) >= requests_) return false;
    admitted_.push_back(nowMs);
    return true;
}

}  // namespace testserver
