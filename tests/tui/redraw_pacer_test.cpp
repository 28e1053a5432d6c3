/*
 * Tests RedrawPacer on a virtual clock. changed() only marks that a frame is due, and the pacer
 * calls the draw callback later through the clock, with frames at least MinGapMs apart and at most
 * MaxPerSecond in a second. drawNow draws at once and restarts that gap. The callback records the
 * clock time of each frame in frames.
 */
#include "tui/redraw_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/virtual_clock.h"

namespace morva {
namespace {

class RedrawPacerTest : public ::testing::Test {
protected:
    testing::VirtualClock clock;
    std::vector<long long> frames;
    RedrawPacer pacer{clock, clock, [this] { frames.push_back(clock.monotonicMs()); }};
};

TEST_F(RedrawPacerTest, AChangeIsDrawnAfterTheSliceOnce) {
    // Starts at 100 ms so the expected frame time is not 0.
    clock.advance(100);
    for (int i = 0; i < 1000; ++i) pacer.changed();
    EXPECT_TRUE(frames.empty()) << "nothing is drawn in the middle of the work";
    // Advancing by zero runs what is due now: the draw is deferred past changed(), however many
    // calls came before it.
    clock.advance(0);
    EXPECT_EQ(frames, (std::vector<long long>{100}));
    clock.advance(1000);
    EXPECT_EQ(frames.size(), 1u) << "no change, no frame";
}

TEST_F(RedrawPacerTest, AFloodOfChangesIsDrawnAtMostThirtyTimesASecond) {
    // Marks one change each millisecond for a whole second, far more often than a frame may be
    // drawn.
    for (int ms = 0; ms < 1000; ++ms) {
        pacer.changed();
        clock.advance(1);
    }
    // The extra 100 ms lets the frame for the change at 999 ms fire.
    clock.advance(100);
    const auto inFirstSecond = std::ranges::count_if(frames, [](long long at) { return at < 1000; });
    EXPECT_GE(inFirstSecond, 29);
    EXPECT_LE(inFirstSecond, RedrawPacer::MaxPerSecond);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i] - frames[i - 1], RedrawPacer::MinGapMs) << "frame " << i;
    EXPECT_GE(frames.back(), 999 - RedrawPacer::MinGapMs) << "the last change is drawn too";
}

TEST_F(RedrawPacerTest, DrawingNowIsImmediateAndRestartsTheGap) {
    clock.advance(50);
    pacer.changed();
    pacer.drawNow();
    EXPECT_EQ(frames, (std::vector<long long>{50}));
    clock.advance(0);
    // drawNow has consumed the pending change, so no second frame follows.
    EXPECT_EQ(frames.size(), 1u) << "the change waiting was in that frame";
    pacer.changed();
    clock.advance(10);
    EXPECT_EQ(frames.size(), 1u);
    // Ten milliseconds after drawNow the gap still blocks the frame. It appears exactly MinGapMs
    // after the immediate one, not after the change.
    clock.advance(RedrawPacer::MinGapMs);
    EXPECT_EQ(frames, (std::vector<long long>{50, 50 + RedrawPacer::MinGapMs}));
}

}  // namespace
}  // namespace morva
