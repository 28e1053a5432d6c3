#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// The text protocol writes flags as hexadecimal digits ("0012" is 0x12); a text that is not a
// hexadecimal number (empty, "friends", too long) holds no bits.
std::uint32_t FlagBitsOfText(std::string_view text);

// A user's flags: the bits the program decides by, and the text the event line carries, which the
// pane and scripts show as the server wrote it.
struct UserFlags {
    std::uint32_t bits = 0;
    std::string text;

    UserFlags() = default;
    UserFlags(std::uint32_t bits_, std::string text_) : bits(bits_), text(std::move(text_)) {}
    // Flags as the text protocol writes them.
    UserFlags(std::string_view text_) : bits(FlagBitsOfText(text_)), text(text_) {}
    UserFlags(const char* text_) : UserFlags(std::string_view(text_)) {}

    bool has(UserFlag flag) const { return (bits & Bits(flag)) != 0; }
    bool isOperator() const { return has(UserFlag::Operator); }
    bool operator==(const UserFlags&) const = default;
};

}  // namespace morva
