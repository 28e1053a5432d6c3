#include "platform/display_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/utf8.h"

namespace morva {

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the five unassigned ones map to themselves.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
        const Utf8Char c = DecodeUtf8Char(bytes.substr(i));
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : static_cast<char32_t>(b));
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
