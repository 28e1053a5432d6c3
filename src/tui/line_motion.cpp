#include "tui/line_motion.h"

#include <cwctype>

#include "tui/text_width.h"

namespace morva {

namespace {

bool IsMark(char32_t c) {
    return c != 0 && ColumnWidth(c) == 0;
}

// A letter or digit of any script (the C library's classes, for the UTF-8 locale the UI sets), or a
// mark on one.
bool IsWordCharacter(char32_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) != 0 || IsMark(c);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

std::size_t NextStop(std::u32string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && IsMark(text[at])) ++at;
    return at;
}

std::size_t PreviousStop(std::u32string_view text, std::size_t at) {
    while (at > 0 && IsMark(text[at - 1])) --at;
    return at > 0 ? at - 1 : 0;
}

std::size_t WordEnd(std::u32string_view text, std::size_t at) {
    while (at < text.size() && !IsWordCharacter(text[at])) ++at;
    while (at < text.size() && IsWordCharacter(text[at])) ++at;
    return at;
}

std::size_t WordStart(std::u32string_view text, std::size_t at) {
    while (at > 0 && !IsWordCharacter(text[at - 1])) --at;
    while (at > 0 && IsWordCharacter(text[at - 1])) --at;
    return at;
}

std::size_t BlankWordStart(std::u32string_view text, std::size_t at) {
    while (at > 0 && IsBlank(text[at - 1])) --at;
    while (at > 0 && !IsBlank(text[at - 1])) --at;
    return at;
}

}  // namespace morva
