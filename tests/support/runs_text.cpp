/*
 * Turns bytes, colours and coloured runs into readable text for test expectations and failure
 * messages.
 */
#include "support/runs_text.h"

#include <cstdio>

namespace morva::testing {

std::string Printable(const std::string& bytes) {
    std::string text;
    for (const unsigned char c : bytes) {
        // The backslash is escaped as well, so an input holding the four characters \x41 comes out
        // as \x5Cx41 and cannot be taken for an escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    return text;
}

std::string ColorText(Rgb color) {
    char text[16];
    std::snprintf(text, sizeof text, "{%02X%02X%02X}", color.r, color.g, color.b);
    return text;
}

std::string Colored(const Runs& runs) {
    std::string text;
    for (const Run& run : runs) text += ColorText(run.color) + Printable(run.text);
    return text;
}

}  // namespace morva::testing
