#include "tui/crash_restore.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace morva {

namespace {

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
termios savedModes{};
bool modesSaved = false;
// What each signal did before, by signal number: a sanitizer's report, or the default.
struct sigaction previous[NSIG];
// Leave the alternate screen, show the cursor, plain colours: xterm's words, which every terminal
// emulator in use reads; a terminal that does not ignores them.
constexpr char Reset[] = "\x1b[?1049l\x1b[?25h\x1b[0m\r\n";

// Only async-signal-safe calls. A fault happens again when the handler returns, now for the
// previous handler; a signal that was sent is sent again.
void onCrash(int signal, siginfo_t* info, void*) {
    if (modesSaved) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, Reset, sizeof Reset - 1);
    sigaction(signal, &previous[signal], nullptr);
    if (info->si_code <= 0) ::raise(signal);
}

}  // namespace

void RestoreTerminalOnCrash() {
    modesSaved = ::tcgetattr(STDIN_FILENO, &savedModes) == 0;
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    for (const int signal : CrashSignals) sigaction(signal, &action, &previous[signal]);
}

}  // namespace morva
