/*
 * Runs a program through fork and execv, with its standard output and error sharing one pipe and
 * its input on a pipe or a pseudo-terminal, and gathers what it prints into output_. readSome is
 * the only reader: waitForOutput and waitForExit call it in loops bounded by a steady-clock
 * deadline, so output keeps being collected while they wait. The destructor kills and reaps a
 * child not yet seen to exit, then closes both descriptors.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace morva::testing {

namespace {

// The ends of a pseudo-terminal: the test writes to the first, the child reads the second.
void OpenTerminal(int ends[2]) {
    ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (ends[0] < 0 || ::grantpt(ends[0]) != 0 || ::unlockpt(ends[0]) != 0)
        throw std::runtime_error("no pseudo-terminal");
    ends[1] = ::open(::ptsname(ends[0]), O_RDWR | O_NOCTTY);
    if (ends[1] < 0) throw std::runtime_error("no pseudo-terminal");
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, Input input) {
    int toChild[2], fromChild[2];
    if (input == Input::Terminal) {
        OpenTerminal(toChild);
        // After the swap, index 0 is the terminal's child side and index 1 the side the test
        // writes, the same read-then-write layout a pipe has, so the code below treats both alike.
        std::swap(toChild[0], toChild[1]);
    } else if (::pipe(toChild) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (::pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // In the child, the three standard streams are redirected and the parent's ends closed; execv
    // takes args[0] as a path and does not search PATH, and _exit(127) runs only when exec fails.
    if (pid_ == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::dup2(fromChild[1], STDERR_FILENO);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    closeInput();
    if (out_ >= 0) ::close(out_);
}

bool ChildProcess::readSome(int timeoutMs) {
    pollfd fd{out_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Returns whether the text is there once no time is left, or once readSome reads nothing.
        if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
            return output_.find(text) != std::string::npos;
    }
    return true;
}

void ChildProcess::writeInput(const std::string& bytes) {
    if (in_ >= 0) [[maybe_unused]]
        const ssize_t n = ::write(in_, bytes.data(), bytes.size());
}

void ChildProcess::closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

int ChildProcess::signalAndWait(int signal, std::chrono::milliseconds timeout) {
    ::kill(pid_, signal);
    return waitForExit(timeout);
}

int ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // WNOHANG gives 0 while the child runs; reading for up to 20 ms between checks keeps the pipe
    // drained, so a child blocked writing to a full pipe can still exit.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return -1;
        readSome(20);
    }
    // Marks the child as reaped, so the destructor does not signal it; the loop below then drains
    // what is left in the pipe without waiting.
    pid_ = -1;
    while (readSome(0)) {
    }
    // A child ended by a signal gives -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace morva::testing
