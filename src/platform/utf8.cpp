/*
 * Encodes code points to UTF-8 by range, and decodes text one character at a time through
 * DecodeUtf8Char.
 */
#include "platform/utf8.h"

namespace morva {

void AppendUtf8(std::string& out, char32_t c) {
    // The range picks the byte count: U+00E9 is below 0x800, so it becomes the two bytes C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char c = DecodeUtf8Char(utf8);
        // A broken byte still has length 1, so the loop always advances and ends.
        out += c.code;
        utf8.remove_prefix(c.length);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // One byte per code point covers ASCII text; longer characters grow the string.
    out.reserve(text.size());
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace morva
