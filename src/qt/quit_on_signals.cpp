/*
 * Carries Unix signals into the Qt event loop through a socket pair. OnSignals points each listed
 * signal at onSignal, which writes one byte to the pair's writing end; a QSocketNotifier on the
 * reading end drains the bytes and runs the callback on the event loop. signalPipes maps each
 * signal number to the writing end it uses, so a later OnSignals call for the same signal moves it
 * to a new pair. QuitOnSignals uses this to end the application on SIGINT or SIGTERM.
 */
#include "qt/quit_on_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace morva {

namespace {

// The writing end of the pipe each signal is told through, by signal number.
std::array<int, NSIG> signalPipes = [] {
    std::array<int, NSIG> pipes{};
    // -1 marks a signal with no pipe; a zero-filled array would name descriptor 0 instead.
    pipes.fill(-1);
    return pipes;
}();

// Only async-signal-safe work here: the event loop reads the byte and acts.
void onSignal(int signal) {
    const char byte = 1;
    // A handler can do nothing about a failed write, so the result is dropped.
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipes[static_cast<std::size_t>(signal)], &byte, 1);
}

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    // A null new action only reads the current disposition and leaves it unchanged.
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void OnSignals(std::initializer_list<int> numbers, std::function<void()> then, bool keepIgnored) {
    int pipe[2];
    // When no pair can be made, nothing is installed and the signals keep their previous handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe) != 0) return;
    auto* notifier = new QSocketNotifier(pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [readEnd = pipe[0], then = std::move(then)] {
        char bytes[64];
        // One read drains up to 64 pending bytes, so signals that arrive close together may run
        // then only once.
        [[maybe_unused]] const ssize_t ignored = ::read(readEnd, bytes, sizeof bytes);
        then();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls cut short by the signal start again instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : numbers) {
        // Numbers outside 1 to NSIG-1 are skipped because they would index outside signalPipes.
        if (signal <= 0 || signal >= NSIG || (keepIgnored && IgnoredAtStart(signal))) continue;
        // The writing end is stored before the handler is installed, so the handler never finds -1
        // for a signal it handles.
        signalPipes[static_cast<std::size_t>(signal)] = pipe[1];
        sigaction(signal, &action, nullptr);
    }
}

void QuitOnSignals() {
    OnSignals({SIGINT, SIGTERM}, [] { QCoreApplication::exit(0); });
}

}  // namespace morva
