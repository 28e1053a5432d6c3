#include "tui/text_width.h"

#include <clocale>
#include <cwchar>

namespace morva {

int ColumnWidth(char32_t c) {
    const int width = ::wcwidth(static_cast<wchar_t>(c));
    return width < 0 ? 1 : width;
}

int TextColumns(std::u32string_view text) {
    int columns = 0;
    for (const char32_t c : text) columns += ColumnWidth(c);
    return columns;
}

void UseUtf8Widths() {
    // C.UTF-8 is part of every Debian system's C library; the user's own UTF-8 locale is kept.
    const char* current = std::setlocale(LC_CTYPE, "");
    if (!current || MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace morva
