/*
 * Owns a timer whose tick closes the window: open stores the sink and starts the timer, and close
 * stops it and drops the sink.
 */
#include "chat/info_capture.h"

namespace morva {

InfoCapture::InfoCapture(TimerFactory& timers) : timer_(timers.makeTimer()) {
    timer_->setInterval(DesignedMs);
    timer_->setOnTick([this] { close(); });
}

void InfoCapture::open(Sink sink) {
    sink_ = std::move(sink);
    timer_->start();
}

void InfoCapture::close() {
    timer_->stop();
    sink_ = {};
}

void InfoCapture::take(const std::string& text) const {
    if (sink_) sink_(text);
}

}  // namespace morva
