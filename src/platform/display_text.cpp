#include "platform/display_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace morva {

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the five unassigned ones map to themselves.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence starting at i, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0, c = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, min = 0x80, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, min = 0x800, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, min = 0x10000, c = lead & 0x07;
    else
        return 0;
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

std::uint8_t byteAt(std::string_view s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// In UTF-8, C1 controls (U+0080 to U+009F) are 0xC2 followed by 0x80 to 0x9F.
bool isC1At(std::string_view utf8, std::size_t i) {
    return byteAt(utf8, i) == 0xC2 && i + 1 < utf8.size() && byteAt(utf8, i + 1) <= 0x9F;
}

bool isC0OrDel(std::uint8_t b) {
    return b < 0x20 || b == 0x7F;
}

bool hasControls(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (isC0OrDel(byteAt(utf8, i)) || isC1At(utf8, i)) return true;
    return false;
}

void appendWithPlaceholders(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const std::uint8_t b = byteAt(utf8, i);
        if (isC0OrDel(b)) {
            // Caret notation: the control's letter is its code with bit 0x40 flipped.
            out += '^';
            out += static_cast<char>(b ^ 0x40);
        } else if (isC1At(utf8, i)) {
            char code[9];
            std::snprintf(code, sizeof code, "<U+%04X>", byteAt(utf8, ++i));
            out += code;
        } else {
            out += static_cast<char>(b);
        }
    }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    // Chat is mostly ASCII: a plain loop passes over it before the full decoding starts.
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<std::uint8_t>(bytes[ascii]) < 0x80) ++ascii;
    for (std::size_t i = ascii; i < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        appendUtf8(out, b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

void AppendVisibleText(std::string& out, std::string_view bytes) {
    // Chat is valid UTF-8 without controls almost always: it goes out unchanged, without a copy.
    if (IsValidUtf8(bytes)) {
        if (hasControls(bytes)) {
            appendWithPlaceholders(out, bytes);
        } else {
            out += bytes;
        }
        return;
    }
    appendWithPlaceholders(out, DisplayText(bytes));
}

std::string VisibleText(std::string_view bytes) {
    std::string out;
    AppendVisibleText(out, bytes);
    return out;
}

}  // namespace morva
