#pragma once

#include <cstdint>
#include <string_view>

namespace morva {

// The status the bot API puts on a response: an area and a code; 0/0 (or none at all) is success.
struct ApiStatus {
    std::int64_t area = 0;
    std::int64_t code = 0;

    bool succeeded() const { return area == 0 && code == 0; }
    bool operator==(const ApiStatus&) const = default;
};

inline constexpr ApiStatus NotConnectedToChat{8, 1};
inline constexpr ApiStatus BadRequest{8, 2};
inline constexpr ApiStatus RequestTimedOut{6, 5};
inline constexpr ApiStatus HitRateLimit{6, 8};

// "not connected to chat", "bad request", "request timed out", "hit rate limit", else "error".
std::string_view MeaningOf(ApiStatus status);

}  // namespace morva
