/*
 * Reads standard input whenever a Qt socket notifier reports it readable, at most 4096 bytes at a
 * time, and feeds the bytes to the LineSplitter. A read of zero or a lasting error ends the input.
 */
#include "terminal/stdin_lines.h"

#include <unistd.h>

#include <cerrno>

namespace morva {

StdinLines::StdinLines(std::function<void(const std::string&)> onLine, std::function<void()> onCut,
                       std::function<void()> onEnd)
    : lines_(std::move(onLine), std::move(onCut)),
      onEnd_(std::move(onEnd)),
      notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readAvailable(); });
}

void StdinLines::readAvailable() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // EINTR and EAGAIN are passing conditions; the notifier fires again when more can be read.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        notifier_.setEnabled(false);
        lines_.end();
        onEnd_();
        return;
    }
    lines_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
}

}  // namespace morva
