/*
 * Turns screen changes into frames. changed() schedules a deferred drawIfDue unless the gap timer
 * is already waiting. A draw that comes too soon starts that timer instead, and its tick schedules
 * the deferred work again.
 */
#include "tui/redraw_pacer.h"

namespace morva {

RedrawPacer::RedrawPacer(TimerFactory& timers, const Clock& clock, std::function<void()> draw)
    : clock_(clock), draw_(std::move(draw)), afterSlice_(timers.makeDeferred()), wait_(timers.makeTimer()) {
    afterSlice_->setWork([this] { drawIfDue(); });
    wait_->setOnTick([this] {
        wait_->stop();
        afterSlice_->schedule();
    });
}

void RedrawPacer::changed() {
    if (!wait_->isRunning()) afterSlice_->schedule();
}

void RedrawPacer::drawNow() {
    afterSlice_->cancel();
    wait_->stop();
    lastDrawMs_ = clock_.monotonicMs();
    draw_();
}

void RedrawPacer::drawIfDue() {
    const long long since = clock_.monotonicMs() - lastDrawMs_;
    if (since < MinGapMs) {
        // For example, MinGapMs is 34; 10 ms after the last draw, the timer waits the remaining 24
        // ms.
        wait_->setInterval(static_cast<int>(MinGapMs - since));
        wait_->start();
        return;
    }
    drawNow();
}

}  // namespace morva
