#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace morva {

// The bits of a user's flags that the bot reads.
inline constexpr std::uint32_t FlagBlizzard = 0x01;
inline constexpr std::uint32_t FlagOperator = 0x02;
inline constexpr std::uint32_t FlagNoUdp = 0x10;
inline constexpr std::uint32_t FlagSquelched = 0x20;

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

    bool isOperator() const { return (bits & FlagOperator) != 0; }
    bool operator==(const UserFlags&) const = default;
};

}  // namespace morva
