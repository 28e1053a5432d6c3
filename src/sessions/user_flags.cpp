#include "sessions/user_flags.h"

namespace morva {

std::uint32_t FlagBitsOfText(std::string_view text) {
    constexpr std::size_t MaxDigits = 8;
    if (text.empty() || text.size() > MaxDigits) return 0;
    std::uint32_t bits = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            digit = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        } else {
            return 0;
        }
        bits = bits << 4 | digit;
    }
    return bits;
}

}  // namespace morva
