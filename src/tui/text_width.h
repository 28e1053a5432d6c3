#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace morva {

// Display text (UTF-8, control characters already replaced by placeholders) as a terminal lays it out:
// each character takes 0 columns (a combining mark), 1, or 2 (CJK, most emoji). The widths are the C
// library's for a UTF-8 locale; a character it does not know takes 1, as terminals draw it.
int ColumnWidth(char32_t c);
int TextColumns(std::u32string_view text);

// Makes the C library's widths those of UTF-8 text whatever the user's locale names (a locale of
// another character set would measure every byte alone). Called once before measuring.
void UseUtf8Widths();

}  // namespace morva
