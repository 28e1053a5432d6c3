#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "events/event_bus.h"
#include "platform/timer.h"

namespace morva {

class Clock;
struct BotConfig;

// What a chat line costs against the flood limit: one unit per started 40 bytes, at least one.
int FloodUnits(const std::string& line);

// Who asked for a line: what the operator typed goes out before what the bot says on its own.
enum class LineFrom { Operator, Bot };

// "Send queue: 3 lines waiting", for the window's status bar and the terminal's status.
std::string QueueStatusText(std::size_t waiting);

// Chat lines waiting for the flood limit ([Flood] Lines units in any Seconds seconds), and what went
// out lately. With Lines 0 every line goes out at once. The operator's lines wait ahead of the bot's,
// each kind in its own order. At most MaxWaiting lines wait: a script or a busy channel can queue
// minutes of lines faster than the limit lets them out, and every one of them would delay the operator.
// A server that refuses lines for its own rate limit slows the queue down for a while.
class SendQueue {
public:
    static constexpr std::size_t MaxWaiting = 50;
    // A slow-down ends when this long passes without another; the window grows at most this much.
    static constexpr long long SlowDownMs = 60000;
    static constexpr int MaxSlowDown = 64;

    SendQueue(TimerFactory& timers, const Clock& clock, const BotConfig& config, EventBus& events);

    // Sends the line now when the limit allows it, else queues it; send puts it on the wire as it
    // leaves. False, with one notice for a run of refusals, when MaxWaiting lines wait already, or
    // when there is no room for the following lines too: the pieces of one long chat line go whole or
    // not at all.
    bool push(const std::string& line, LineFrom from, std::function<void()> send, std::size_t following = 0);
    // The server refused a line for its rate limit: its window is full, so the queue's counts as full
    // from now, and the window doubles. It is back to its size once SlowDownMs pass without another
    // refusal. Meanwhile a queue without a limit of its own lets one unit out per (doubled) second.
    // Since nothing leaves for a window after a refusal, a refusal within that window answers a line
    // sent before the last one: the refusals of a burst of lines double the window once.
    void slowDown();
    // A line the server refused for its rate limit goes once more, ahead of every waiting line and
    // after the lines refused before it; false, as push, when the queue is full.
    bool retry(const std::string& line, std::function<void()> send);
    // Forgets every waiting line (their send never runs) and returns how many there were. What went
    // out lately still counts against the limit.
    std::size_t drop();
    // A new connection: what the old one sent no longer counts.
    void forgetSent() { sent_.clear(); }
    // While held, lines wait whatever the limit: a server that has not taken the logon yet would read
    // them as the logon's next answer. Released, they go out as the limit allows.
    void hold() { held_ = true; }
    void release();
    std::size_t waiting() const { return waiting_.size(); }
    // Runs with the new number of waiting lines whenever it changes.
    void setOnLengthChanged(std::function<void(std::size_t)> changed) {
        onLengthChanged_ = std::move(changed);
    }

private:
    struct Waiting {
        LineFrom from;
        int units;
        std::function<void()> send;
        bool again = false;  // refused once, for the server's rate limit
    };
    struct Sent {
        long long atMs;
        int units;
    };

    bool hasRoom(std::size_t following);
    void pump();
    void enqueue(Waiting line);
    void lengthChanged();
    // How many times its size the window is (1 when not slowed), the units it holds and its length.
    int slowDownAt(long long now) const;
    int limitAt(long long now) const;
    long long windowMs(long long now) const;
    bool roomFor(int cost, long long now);
    int unitsInWindow(long long now);
    long long waitFor(int cost, long long now) const;

    const Clock& clock_;
    const BotConfig& config_;
    EventBus& events_;
    std::deque<Waiting> waiting_;
    std::deque<Sent> sent_;
    std::unique_ptr<Timer> floodTimer_;
    // A refusal was told since the queue was last empty: the rest of that burst stays quiet.
    bool toldFull_ = false;
    bool held_ = false;
    std::size_t toldLength_ = 0;
    int slowDown_ = 1;
    long long slowedAtMs_ = 0;
    std::function<void(std::size_t)> onLengthChanged_;
};

}  // namespace morva
