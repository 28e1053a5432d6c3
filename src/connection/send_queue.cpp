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
    if (!held_ && limitAt(clock_.monotonicMs()) <= 0 && waiting_.empty()) {
        send();
        return true;
    }
    if (!hasRoom(following)) return false;
    enqueue({from, FloodUnits(line), std::move(send)});
    if (!floodTimer_->isRunning()) pump();
    lengthChanged();
    return true;
}

bool SendQueue::retry(const std::string& line, std::function<void()> send) {
    if (!hasRoom(0)) return false;
    const auto at = std::ranges::find(waiting_, false, &Waiting::again);
    waiting_.insert(at, {LineFrom::Operator, FloodUnits(line), std::move(send), true});
    if (!floodTimer_->isRunning()) pump();
    lengthChanged();
    return true;
}

void SendQueue::slowDown() {
    const long long now = clock_.monotonicMs();
    const bool sameBurst = slowDownAt(now) > 1 && now - slowedAtMs_ < windowMs(now);
    if (!sameBurst) slowDown_ = std::min(2 * slowDownAt(now), MaxSlowDown);
    slowedAtMs_ = now;
    sent_.push_back({now, limitAt(now)});
}

// Room for a line and the pieces that follow it; a refusal is told once per burst.
bool SendQueue::hasRoom(std::size_t following) {
    if (following >= MaxWaiting) {
        events_.publish(ConnectionNotice{notices::TooManyPieces{following + 1, MaxWaiting}});
        return false;
    }
    if (waiting_.size() + following >= MaxWaiting) {
        if (!toldFull_) events_.publish(ConnectionNotice{notices::QueueFull{MaxWaiting}});
        toldFull_ = true;
        return false;
    }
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

int SendQueue::slowDownAt(long long now) const {
    return now - slowedAtMs_ < SlowDownMs ? slowDown_ : 1;
}

int SendQueue::limitAt(long long now) const {
    if (config_.FloodLines > 0) return config_.FloodLines;
    return slowDownAt(now) > 1 ? 1 : 0;
}

// A slowed window is at least a second long; without a limit of its own it is a second for one unit.
long long SendQueue::windowMs(long long now) const {
    const long long configured = std::max<long long>(0, config_.FloodSeconds) * 1000;
    const int slowDown = slowDownAt(now);
    if (slowDown == 1) return configured;
    const long long base = config_.FloodLines > 0 ? std::max<long long>(configured, 1000) : 1000;
    return base * slowDown;
}

bool SendQueue::roomFor(int cost, long long now) {
    const int limit = limitAt(now);
    return limit <= 0 || fits(unitsInWindow(now), cost, limit);
}

int SendQueue::unitsInWindow(long long now) {
    while (!sent_.empty() && sent_.front().atMs + windowMs(now) <= now) sent_.pop_front();
    int units = 0;
    for (const auto& line : sent_) units += line.units;
    return units;
}

// Milliseconds until enough of the window has expired for a line of that cost, or until a slow-down
// ends, whichever comes first.
long long SendQueue::waitFor(int cost, long long now) const {
    const long long window = windowMs(now);
    long long wait = 0;
    int used = 0;
    for (const auto& line : sent_) used += line.units;
    for (const auto& line : sent_) {
        used -= line.units;
        if (fits(used, cost, limitAt(now))) {
            wait = line.atMs + window - now;
            break;
        }
    }
    if (slowDownAt(now) > 1) wait = std::min(wait, slowedAtMs_ + SlowDownMs - now);
    return wait;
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
        if (!roomFor(cost, now)) {
            floodTimer_->setInterval(static_cast<int>(std::max(1LL, waitFor(cost, now))));
            floodTimer_->start();
            return;
        }
        if (limitAt(now) > 0) sent_.push_back({now, cost});
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        lengthChanged();
        next.send();
    }
    floodTimer_->stop();
}

}  // namespace morva
