// The full-screen UI end to end against the line mode on the same terminal: the real `morvachat
// --terminal` (full screen) and `morvachat --plain` (line mode), each in a pseudo-terminal of 24x80
// whose output drives the tests' terminal emulator, against the test server flooding it over
// loopback. Figures: each mode's time from the flood's first byte until its last line is on the
// emulated screen and, for the full screen, how it takes keys meanwhile: a key typed every 10 ms,
// and the longest gap between two successive keys seen handled in the input line while the flood
// runs.
// Usage: bench_tui_flood [EVENTS]   (200000)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pty_screen.h"
#include "support/bot_fixture.h"
#include "support/flood_server.h"
#include "support/measure.h"
#include "testserver/flood_events.h"

namespace morva::bench {
namespace {

using namespace std::chrono_literals;
using testing::PtyScreen;
using testserver::FloodEvents;

constexpr int Rows = 24, Columns = 80;
constexpr std::int64_t KeyEveryNs = std::chrono::nanoseconds(10ms).count();
constexpr auto FloodTimeout = 120s;

// The keys typed into the input line, and the moment each was first seen handled on its row. Runs of
// 'x' with a Ctrl+U after each, which empties the line before it would scroll sideways: after any
// key the row holds a known number of x's, so the row tells how far the keys have come.
class TypedKeys {
public:
    static constexpr int RunLength = 60;

    // Types every key whose time has come since the first one.
    void typeDue(PtyScreen& screen) {
        const std::int64_t now = MonotonicNs();
        if (typedAt_.empty()) nextNs_ = now;
        for (; nextNs_ <= now; nextNs_ += KeyEveryNs) {
            screen.type(endsRun(typedAt_.size() + 1) ? "\x15" : "x");
            typedAt_.push_back(now);
        }
    }
    // Reads the input line's row: the keys it shows handled since the last look were handled now.
    void see(const std::string& inputRow) {
        const int shown = static_cast<int>(std::count(inputRow.begin(), inputRow.end(), 'x'));
        if (shown == xsAfter(seenAt_.size())) return;
        for (std::size_t key = seenAt_.size() + 1; key <= typedAt_.size(); ++key) {
            if (xsAfter(key) != shown) continue;
            seenAt_.resize(key, MonotonicNs());
            return;
        }
    }
    std::size_t typed() const { return typedAt_.size(); }
    std::size_t seen() const { return seenAt_.size(); }
    bool allSeen() const { return seen() == typed(); }

    // The longest gap between two successive keys seen handled, of those gaps that overlap [fromNs, toNs].
    double longestSeenGapMs(std::int64_t fromNs, std::int64_t toNs) const {
        return LongestGapMs(seenAt_, fromNs, toNs);
    }
    // The same for the keys as typed: the pace this program kept.
    double longestTypedGapMs(std::int64_t fromNs, std::int64_t toNs) const {
        return LongestGapMs(typedAt_, fromNs, toNs);
    }

private:
    // Keys are numbered from 1; every (RunLength + 1)th is the Ctrl+U.
    static bool endsRun(std::size_t key) { return key % (RunLength + 1) == 0; }
    static int xsAfter(std::size_t key) { return static_cast<int>(key % (RunLength + 1)); }

    static double LongestGapMs(const std::vector<std::int64_t>& times, std::int64_t fromNs,
                               std::int64_t toNs) {
        std::int64_t longest = 0;
        for (std::size_t i = 1; i < times.size(); ++i)
            if (times[i] >= fromNs && times[i - 1] <= toNs)
                longest = std::max(longest, times[i] - times[i - 1]);
        return static_cast<double>(longest) / 1e6;
    }

    std::vector<std::int64_t> typedAt_, seenAt_;
    std::int64_t nextNs_ = 0;
};

bool OnScreen(const PtyScreen& screen, std::string_view text) {
    for (const std::string& row : screen.rows())
        if (row.find(text) != std::string::npos) return true;
    return false;
}

// The flood server and morvachat in a pseudo-terminal, started in `mode` on a profile of their own.
struct FloodRun {
    FloodRun(std::int64_t events, const std::string& mode) : server(events, 500), screen(Rows, Columns) {
        WriteFloodProfile(profile.dir(), server.port());
        screen.start(MORVACHAT_PATH, {mode, "--profile", profile.dir().string()});
    }
    // The flood's first byte went out before its last line showed, so the server has told it by then.
    std::int64_t floodStartNs() { return server.startNs(1s); }

    FloodServer server;
    const testing::TempProfile profile;
    PtyScreen screen;
};

void Check(const ::testing::AssertionResult& result) {
    if (!result) throw std::runtime_error(result.message());
}

double Seconds(std::int64_t fromNs, std::int64_t toNs) {
    return static_cast<double>(toNs - fromNs) / 1e9;
}

void LineMode(std::int64_t events) {
    FloodRun run(events, "--plain");
    Check(run.screen.waitForText(FloodEvents::LastText, FloodTimeout));
    const std::int64_t end = MonotonicNs();
    PrintFigure("plain_pty_seconds", Seconds(run.floodStartNs(), end));
}

// Reads the screen in short waits, typing the keys that are due between them, until the flood's last
// line shows; returns that moment.
std::int64_t TypeUntilTheLastLine(PtyScreen& screen, TypedKeys& keys) {
    const auto step = [&] {
        keys.typeDue(screen);
        keys.see(screen.row(Rows - 1));
        return OnScreen(screen, FloodEvents::LastText);
    };
    const std::int64_t deadline = MonotonicNs() + std::chrono::nanoseconds(FloodTimeout).count();
    for (;;) {
        const ::testing::AssertionResult shown = screen.waitFor(step, "the flood's last line", 5ms);
        if (shown) return MonotonicNs();
        if (screen.waitExit(0ms) || MonotonicNs() > deadline) throw std::runtime_error(shown.message());
    }
}

void FullScreenMode(std::int64_t events) {
    FloodRun run(events, "--terminal");
    Check(run.screen.waitForText("Joined channel: Flood Test"));
    TypedKeys keys;
    const std::int64_t end = TypeUntilTheLastLine(run.screen, keys);
    // The keys still on their way get their time; those that never show are counted short.
    run.screen.waitFor(
        [&] {
            keys.see(run.screen.row(Rows - 1));
            return keys.allSeen();
        },
        "every typed key handled", 5s);
    const std::int64_t start = run.floodStartNs();
    PrintFigure("tui_seconds", Seconds(start, end));
    PrintFigure("tui_longest_key_gap_ms", keys.longestSeenGapMs(start, end));
    PrintFigure("tui_longest_typing_gap_ms", keys.longestTypedGapMs(start, end));
    PrintFigure("tui_keys_typed", static_cast<double>(keys.typed()));
    PrintFigure("tui_keys_shown", static_cast<double>(keys.seen()));
}

}  // namespace
}  // namespace morva::bench

int main(int argc, char** argv) {
    const std::int64_t events = argc > 1 ? std::atoll(argv[1]) : 200000;
    try {
        morva::bench::PrintFigure("tui_events", static_cast<double>(events));
        morva::bench::FullScreenMode(events);
        morva::bench::LineMode(events);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tui_flood: %s\n", e.what());
        return 1;
    }
    return 0;
}
