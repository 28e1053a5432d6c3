#include "tui/full_screen_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace morva {

bool WantsFullScreen(bool inputIsTerminal, bool outputIsTerminal, const char* term, bool plainAsked) {
    if (plainAsked || !inputIsTerminal || !outputIsTerminal) return false;
    // Without TERM, or with "dumb", nothing says how to move the cursor.
    return term && *term && std::string_view(term) != "dumb";
}

bool WantsFullScreen(bool plainAsked) {
    return WantsFullScreen(::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"),
                           plainAsked);
}

}  // namespace morva
