/*
 * Reads stdin when the socket notifier fires, feeds the bytes to the decoder and hands each
 * finished key to onKey_. escapeWait_ is restarted after a read that leaves the decoder holding an
 * unfinished sequence; on its tick the held bytes are flushed as keys.
 */
#include "tui/stdin_keys.h"

#include <unistd.h>

#include <cerrno>

namespace morva {

StdinKeys::StdinKeys(TimerFactory& timers, std::function<void(const Key&)> onKey, std::function<void()> onEnd)
    : onKey_(std::move(onKey)),
      onEnd_(std::move(onEnd)),
      escapeWait_(timers.makeTimer()),
      notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    escapeWait_->setInterval(EscapeWaitMs);
    escapeWait_->setOnTick([this] {
        // One-shot: stopped on its tick, and restarted only by the next read that leaves bytes
        // pending.
        escapeWait_->stop();
        handOn(decoder_.flushPending());
    });
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readAvailable(); });
}

void StdinKeys::readAvailable() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Interrupted, or nothing to read yet: wait for the next notification.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // End of input or a failed read: disable the notifier so that it does not keep firing,
        // then end.
        notifier_.setEnabled(false);
        escapeWait_->stop();
        onEnd_();
        return;
    }
    // Stopped before feeding, so the wait counts from the newest bytes.
    escapeWait_->stop();
    handOn(decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n))));
    if (decoder_.pending()) escapeWait_->start();
}

void StdinKeys::handOn(const std::vector<Key>& keys) {
    for (const Key& key : keys) onKey_(key);
}

}  // namespace morva
