#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

#include "platform/timer.h"
#include "tui/key_decoder.h"

namespace morva {

// Reads the terminal's bytes as they come, without blocking the event loop, and hands on each key. An
// ESC (or the start of a sequence) that nothing follows within EscapeWaitMs is taken as it stands: a
// lone ESC is the Escape key. When the terminal is gone (its input ends or fails), it stops
// listening and runs onEnd.
class StdinKeys {
public:
    static constexpr int EscapeWaitMs = 50;

    StdinKeys(TimerFactory& timers, std::function<void(const Key&)> onKey, std::function<void()> onEnd);

private:
    void readAvailable();
    void handOn(const std::vector<Key>& keys);

    KeyDecoder decoder_;
    std::function<void(const Key&)> onKey_;
    std::function<void()> onEnd_;
    std::unique_ptr<Timer> escapeWait_;
    QSocketNotifier notifier_;
};

}  // namespace morva
