/*
 * Converts user flags between their bits and the text protocol's digits.
 */
#include "sessions/user_flags.h"

namespace morva {

namespace {

// Decimal with at least four digits; the sign goes before the zeros.
std::string fourDigits(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Padding goes on the magnitude, so 7 gives "0007" and -7 gives "-0007".
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

UserFlags FlagsOfText(std::string_view text) {
    constexpr std::size_t MaxDigits = 8;
    // Eight hex digits fill 32 bits, so a longer text could overflow and is refused.
    if (text.empty() || text.size() > MaxDigits) return {};
    std::uint32_t bits = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            digit = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        } else {
            return {};
        }
        bits = bits << 4 | digit;
    }
    return {bits};
}

std::string FlagsText(UserFlags flags) {
    const unsigned high = (flags.bits >> 4) & 0x0F;
    const unsigned low = flags.bits & 0x0F;
    // 0x1A has the low digit 10, so it shows as 26, giving "0026". 0xFFFFFFFF reads as -1 and
    // gives "-0001".
    if (high > 9 || low > 9) return fourDigits(static_cast<std::int32_t>(flags.bits));
    return fourDigits(high * 10 + low);
}

}  // namespace morva
