#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morva {

// One character at the front of UTF-8 text: its code point and how many bytes it takes. A byte that
// starts no valid sequence (a stray continuation, an overlong form, a surrogate, past U+10FFFF, cut
// short) is one byte of no character: valid is false and code is U+FFFD.
struct Utf8Char {
    char32_t code;
    std::size_t length;
    bool valid;
};

// Text is not empty. Inline: it runs for every byte of every line shown.
inline Utf8Char DecodeUtf8Char(std::string_view text) {
    constexpr Utf8Char Broken{0xFFFD, 1, false};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, true};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return Broken;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return Broken;
        code = code << 6 | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return Broken;
    return {code, length, true};
}

void AppendUtf8(std::string& out, char32_t code);

// UTF-8 to code points and back; a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace morva
