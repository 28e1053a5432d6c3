#pragma once

#include <cstddef>
#include <string_view>

namespace morva {

// Where the input line's cursor goes, in code points of the line. A combining mark goes with the
// character before it: the cursor never stands between them.

// After the character at `at` and its marks, and before the character that ends at `at`.
std::size_t NextStop(std::u32string_view text, std::size_t at);
std::size_t PreviousStop(std::u32string_view text, std::size_t at);

// readline's words, made of letters and digits: the end of the next one (Alt+F) and the start of
// this or the previous one (Alt+B).
std::size_t WordEnd(std::u32string_view text, std::size_t at);
std::size_t WordStart(std::u32string_view text, std::size_t at);

// The start of the blank-separated word before `at` (Ctrl+W): blanks before it are taken too.
std::size_t BlankWordStart(std::u32string_view text, std::size_t at);

}  // namespace morva
