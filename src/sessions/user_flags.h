#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morva {

// The named bits of a user's flags.
enum class UserFlag : std::uint32_t {
    Blizzard = 0x01,  // a representative of the service
    Operator = 0x02,  // holds operator status in the channel
    Speaker = 0x04,
    Admin = 0x08,  // an administrator of the server
    NoUdp = 0x10,
    Squelched = 0x20,  // ignored by the one who asked
    Guest = 0x40,
};
constexpr std::uint32_t Bits(UserFlag flag) {
    return static_cast<std::uint32_t>(flag);
}
constexpr std::uint32_t operator|(UserFlag a, UserFlag b) {
    return Bits(a) | Bits(b);
}

// A user's flags: the bits the program decides by. What a pane or a script shows of them is made
// from the bits by FlagsText.
struct UserFlags {
    std::uint32_t bits = 0;

    bool has(UserFlag flag) const { return (bits & Bits(flag)) != 0; }
    bool isOperator() const { return has(UserFlag::Operator); }
    bool operator==(const UserFlags&) const = default;
};

// The text protocol writes flags as hexadecimal digits ("0012" is 0x12); a text that is not a
// hexadecimal number (empty, "friends", too long) holds no bits.
UserFlags FlagsOfText(std::string_view text);

// The flags as the text protocol writes them: the low byte's hexadecimal digits read as decimal
// (0x12 shows as "0012"), or the whole value when a digit is A-F; at least four digits, the sign
// of the value as a 32-bit number before the zeros.
std::string FlagsText(UserFlags flags);

}  // namespace morva
