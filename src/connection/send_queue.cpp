#include "connection/send_queue.h"

#include <algorithm>

#include "platform/clock.h"
#include "settings/bot_config.h"

namespace morva {

namespace {
// A line fits when the window holds room for it; a line bigger than the whole limit goes alone.
bool fits(int used, int cost, int limit) {
    return used + cost <= limit || (cost > limit && used == 0);
}
}  // namespace

int FloodUnits(const std::string& line) {
    const auto bytes = static_cast<int>(
        std::count_if(line.begin(), line.end(), [](char c) { return c != '\r' && c != '\n'; }));
    return std::max(1, (bytes + 39) / 40);
}

std::string QueueStatusText(std::size_t waiting) {
    return "Send queue: " + std::to_string(waiting) + (waiting == 1 ? " line" : " lines") + " waiting";
}

SendQueue::SendQueue(TimerFactory& timers, const Clock& clock, const BotConfig& config, EventBus& events)
    : clock_(clock), config_(config), events_(events), floodTimer_(timers.makeTimer()) {
    floodTimer_->setOnTick([this] { pump(); });
}

bool SendQueue::push(const std::string& line, LineFrom from, std::function<void()> send,
                     std::size_t following) {
    if (config_.FloodLines <= 0 && !held_) {
        send();
        return true;
    }
    if (following >= MaxWaiting) {
        events_.publish(ConnectionNotice{notices::TooManyPieces{following + 1, MaxWaiting}});
        return false;
    }
    if (waiting_.size() + following >= MaxWaiting) {
        if (!toldFull_) events_.publish(ConnectionNotice{notices::QueueFull{MaxWaiting}});
        toldFull_ = true;
        return false;
    }
    enqueue({from, FloodUnits(line), std::move(send)});
    if (!floodTimer_->isRunning()) pump();
    lengthChanged();
    return true;
}

// The operator's lines go after the operator's lines already waiting, ahead of every line of the bot.
void SendQueue::enqueue(Waiting line) {
    const auto at = line.from == LineFrom::Bot ? waiting_.end()
                                               : std::ranges::find(waiting_, LineFrom::Bot, &Waiting::from);
    waiting_.insert(at, std::move(line));
}

std::size_t SendQueue::drop() {
    const std::size_t dropped = waiting_.size();
    waiting_.clear();
    floodTimer_->stop();
    toldFull_ = false;
    lengthChanged();
    return dropped;
}

void SendQueue::lengthChanged() {
    if (waiting_.empty()) toldFull_ = false;
    if (waiting_.size() == toldLength_) return;
    toldLength_ = waiting_.size();
    if (onLengthChanged_) onLengthChanged_(toldLength_);
}

long long SendQueue::windowMs() const {
    return std::max<long long>(0, config_.FloodSeconds) * 1000;
}

int SendQueue::unitsInWindow(long long now) {
    while (!sent_.empty() && sent_.front().atMs + windowMs() <= now) sent_.pop_front();
    int units = 0;
    for (const auto& line : sent_) units += line.units;
    return units;
}

// Milliseconds until enough of the window has expired for a line of that cost.
long long SendQueue::waitFor(int cost, long long now) const {
    int used = 0;
    for (const auto& line : sent_) used += line.units;
    for (const auto& line : sent_) {
        used -= line.units;
        if (fits(used, cost, config_.FloodLines)) return line.atMs + windowMs() - now;
    }
    return 0;
}

void SendQueue::release() {
    held_ = false;
    pump();
}

// Without a limit a line sent counts against none set later.
void SendQueue::pump() {
    while (!waiting_.empty() && !held_) {
        const long long now = clock_.monotonicMs();
        const int cost = waiting_.front().units;
        const bool limited = config_.FloodLines > 0;
        if (limited && !fits(unitsInWindow(now), cost, config_.FloodLines)) {
            floodTimer_->setInterval(static_cast<int>(std::max(1LL, waitFor(cost, now))));
            floodTimer_->start();
            return;
        }
        if (limited) sent_.push_back({now, cost});
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        lengthChanged();
        next.send();
    }
    floodTimer_->stop();
}

}  // namespace morva
