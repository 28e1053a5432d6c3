#pragma once

#include <string_view>

namespace morva {

// Blanks in config.bot values, typed commands and actions: spaces and tabs.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without the blanks before and after it.
inline std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace morva
