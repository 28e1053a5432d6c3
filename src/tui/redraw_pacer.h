#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/timer.h"

namespace morva {

// When the full-screen UI draws: a change asks for a frame, which is drawn after the slice of work
// under way (never in the middle of a flood's slice), and at most MaxPerSecond times a second, so that
// drawing never holds up the bot. A frame that is due too soon waits for its time.
class RedrawPacer {
public:
    static constexpr int MaxPerSecond = 30;
    // Rounded up, so that no second holds more.
    static constexpr int MinGapMs = (1000 + MaxPerSecond - 1) / MaxPerSecond;

    RedrawPacer(TimerFactory& timers, const Clock& clock, std::function<void()> draw);

    // Something on the screen changed.
    void changed();
    // Draws at once (a resize, the first frame).
    void drawNow();

private:
    void drawIfDue();

    const Clock& clock_;
    std::function<void()> draw_;
    std::unique_ptr<Deferred> afterSlice_;
    std::unique_ptr<Timer> wait_;
    long long lastDrawMs_ = -MinGapMs;
};

}  // namespace morva
