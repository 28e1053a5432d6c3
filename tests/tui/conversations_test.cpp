/*
 * Checks Conversations, which keeps a pane for each open slot besides the channel and tracks which
 * one is shown. A pane that gets a line while it is not shown is marked unread. Its callback runs
 * on changes, and the fixture counts the calls. Cycling moves through the open slots in slot
 * order, with the channel between the last and the first.
 */
#include "tui/conversations.h"

#include <gtest/gtest.h>

#include <vector>

namespace morva {
namespace {

// A line with default colours, enough for panes that are only counted or flagged.
PaneLine Line(const char* text) {
    return PaneLine{Run{{}, "[12:00:00.00] "}, {Run{{}, text}}};
}

class ConversationsTest : public ::testing::Test {
protected:
    int changes = 0;
    Conversations conversations{[this] { ++changes; }};
};

TEST_F(ConversationsTest, ALineForOneNotShownMarksItUnreadUntilItIs) {
    conversations.open(0, "Ann: Whisper window.");
    conversations.open(3, "Bob: Whisper window.");
    conversations.pane(3).appendLine(Line("Bob: hi"));
    EXPECT_TRUE(conversations.find(3)->unread);
    EXPECT_FALSE(conversations.find(0)->unread);
    conversations.show(3);
    EXPECT_FALSE(conversations.find(3)->unread);
    conversations.pane(3).appendLine(Line("Bob: again"));
    EXPECT_FALSE(conversations.find(3)->unread) << "a line for the one shown is read";
    EXPECT_GT(changes, 0);
}

TEST_F(ConversationsTest, SwitchingGoesRoundTheChannelAndTheOpenOnes) {
    // Opened out of order; openSlots() lists them sorted.
    for (const int slot : {2, 0, 5}) conversations.open(slot, "x");
    EXPECT_EQ(conversations.openSlots(), (std::vector<int>{0, 2, 5}));
    const struct {
        int by;
        int shown;
    } steps[] = {
        {1, 0}, {1, 2}, {1, 5}, {1, Conversations::Channel}, {-1, 5}, {-2, 0}, {-1, Conversations::Channel}};
    for (const auto& step : steps) {
        // From the channel, +1 goes to slot 0, then 2, then 5 and back to the channel; -2 from 5
        // lands on 0, and -1 from 0 returns to the channel.
        conversations.cycle(step.by);
        EXPECT_EQ(conversations.shown(), step.shown) << "by " << step.by;
    }
    conversations.show(7);
    EXPECT_EQ(conversations.shown(), Conversations::Channel) << "a slot that is not open is not shown";
}

TEST_F(ConversationsTest, ClosingTheShownOneShowsTheChannelAndReopeningStartsEmpty) {
    conversations.open(1, "Ann: Whisper window.");
    conversations.pane(1).appendLine(Line("Ann: hi"));
    conversations.show(1);
    conversations.close(1);
    EXPECT_EQ(conversations.shown(), Conversations::Channel);
    EXPECT_TRUE(conversations.openSlots().empty());
    // The pane of a closed slot can still be written to, and find() still returns it.
    conversations.pane(1).appendLine(Line("late"));
    EXPECT_FALSE(conversations.find(1)->unread) << "a closed conversation is not marked";
    // Reopening gives an empty pane with the new caption.
    conversations.open(1, "Cid: Whisper window.");
    EXPECT_EQ(conversations.pane(1).lineCount(), 0u);
    EXPECT_EQ(conversations.find(1)->caption, "Cid: Whisper window.");
    EXPECT_FALSE(conversations.find(1)->unread);
}

}  // namespace
}  // namespace morva
