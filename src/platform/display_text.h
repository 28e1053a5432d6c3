#pragma once

#include <string>
#include <string_view>

namespace morva {

// Bytes as a face shows them: valid UTF-8 stays as it is, anything else is read as Windows-1252.
// The result is UTF-8.
std::string DisplayText(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Bytes as a terminal or a text file shows them: DisplayText with every control character (C0, DEL
// and C1) replaced by a visible placeholder, so that received text can neither steer the terminal
// that shows it nor break or fake a line: ESC is "^[", BEL "^G", DEL "^?", U+009B "<U+009B>".
// Appended to out.
void AppendVisibleText(std::string& out, std::string_view bytes);
std::string VisibleText(std::string_view bytes);

}  // namespace morva
