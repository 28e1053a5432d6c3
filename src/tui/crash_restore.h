#pragma once

namespace morva {

// Leaves the terminal usable when the program dies of a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) while the full-screen UI holds it: the modes it had before are put back and the alternate
// screen left, then the signal takes its course. Called once, before the UI changes the terminal.
void RestoreTerminalOnCrash();

}  // namespace morva
