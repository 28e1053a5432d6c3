#pragma once

namespace morva {

// Whether `--terminal` (or the fallback without a display) opens the full-screen UI: only when both
// standard input and standard output are a terminal that can address its screen, and the user did not
// ask for plain lines. Pipes, files and services keep the line mode.
bool WantsFullScreen(bool inputIsTerminal, bool outputIsTerminal, const char* term, bool plainAsked);

// The same for this process's standard input and output and its TERM.
bool WantsFullScreen(bool plainAsked);

}  // namespace morva
