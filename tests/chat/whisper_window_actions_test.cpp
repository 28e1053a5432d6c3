/*
 * Tests the chat-level whisper window actions on a BotFixture: opening a window by name, reusing a
 * closed slot, whispering to the selected channel member, the bound on open windows, and Enter in
 * a window sending a whisper. Each test calls a free function on bot.chat, then checks the slot
 * table, the shell's captions and activations, and the sent lines or chat panes. The table is
 * rendered as "user" for a slot in use and "(user)" for a free one. WhisperMenu adds Joe and Bob
 * to the channel so that selecting member 2 picks Bob, as its tests expect.
 */
#include "chat/whisper_window_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "chat/chat.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WhisperWindowActions : public BotFixture {
protected:
    // The table as "user" for a window in use and "(user)" for a free one.
    std::vector<std::string> table() const {
        std::vector<std::string> slots;
        for (const auto& w : bot.chat.whisperWindows().table())
            slots.push_back(w.inUse ? w.user : "(" + w.user + ")");
        return slots;
    }

    void openAll(std::initializer_list<const char*> users) {
        // Opens in the order given, so the first user lands in slot 0, the next in slot 1 and so
        // on.
        for (const char* user : users) OpenWhisperWindow(bot.chat, user);
    }
};

TEST_F(WhisperWindowActions, OpeningMarksTheSlotAndShowsTheWindowWithItsCaption) {
    OpenWhisperWindow(bot.chat, "Bob");
    EXPECT_THAT(table(), ElementsAre("Bob"));
    EXPECT_EQ(shell.whisperCaptions[0], "Bob: Whisper window.");
    // One activation of slot 0: the window is shown when it is opened.
    EXPECT_THAT(shell.activations, ElementsAre(0));
    // Lookups ignore case: "bOB" and "BOB" both find "Bob".
    EXPECT_TRUE(bot.chat.whisperWindows().HasWhisperWindow("bOB"));
    EXPECT_EQ(bot.chat.whisperWindows().WhisperWindowIndex("BOB"), 0);
}

TEST_F(WhisperWindowActions, ClosedSlotIsReusedForAnyUserWithTheNewCaption) {
    openAll({"Bob", "Jim"});
    // Closing slot 0 leaves Jim in slot 1. The next open takes the free slot 0 instead of adding a
    // slot 2.
    WhisperWindowClosed(bot.chat, 0);
    OpenWhisperWindow(bot.chat, "Ann");
    EXPECT_THAT(table(), ElementsAre("Ann", "Jim"));
    EXPECT_EQ(shell.whisperCaptions[0], "Ann: Whisper window.");
    // Bob is no longer found, because his old slot now belongs to Ann.
    EXPECT_FALSE(bot.chat.whisperWindows().HasWhisperWindow("Bob"));
}

class WhisperMenu : public WhisperWindowActions {
protected:
    WhisperMenu() {
        // Joe is added before Bob, which makes Bob the member that select(2) picks in these tests.
        bot.chat.channel().AddUser("Joe", UserFlags{0x10}, ProductCode("STAR"));
        bot.chat.channel().AddUser("Bob", UserFlags{0x10}, ProductCode("STAR"));
    }
};

TEST_F(WhisperMenu, OpensAWindowForTheSelectedMember) {
    members.select(2);
    WhisperToSelected(bot.chat);
    EXPECT_THAT(table(), ElementsAre("Bob"));
    EXPECT_EQ(shell.whisperCaptions[0], "Bob: Whisper window.");
    // Opening from the menu records two activations of slot 0, against one for the direct open in
    // the first test.
    EXPECT_THAT(shell.activations, ElementsAre(0, 0));
}

TEST_F(WhisperMenu, ActivatesTheOpenWindowOfTheSameNameInAnyCase) {
    openAll({"Joe", "bob"});
    // Drops the activations from openAll, so only the menu action's activation is counted.
    shell.activations.clear();
    members.select(2);
    WhisperToSelected(bot.chat);
    // No new slot is made, and the window keeps the spelling it was opened with ("bob"), caption
    // included.
    EXPECT_THAT(table(), ElementsAre("Joe", "bob"));
    EXPECT_EQ(shell.whisperCaptions[1], "bob: Whisper window.");
    EXPECT_THAT(shell.activations, ElementsAre(1));
}

TEST_F(WhisperMenu, OpensNoWindowPastTheBoundAndSaysSoEachTime) {
    // Fills every slot with a distinct name, from User0 up to User19.
    for (int i = 0; i < MaxWhisperWindows; ++i)
        EXPECT_TRUE(OpenWhisperWindow(bot.chat, "User" + std::to_string(i)));
    EXPECT_FALSE(OpenWhisperWindow(bot.chat, "Ann"));
    members.select(2);
    WhisperToSelected(bot.chat);
    WhisperToSelected(bot.chat);
    // The refused opens add no slot, so the table stays at 20.
    EXPECT_EQ(table().size(), 20u);
    EXPECT_FALSE(bot.chat.whisperWindows().HasWhisperWindow("Bob"));
    // The refused open and the two refused menu tries leave two chat lines. The last one names the
    // count of open windows.
    EXPECT_EQ(chatLines().size(), 2u);
    EXPECT_THAT(chatLines().back(), ::testing::StartsWith("Bot: 20 whisper windows are open"));
    // Freeing slot 7 lets the next menu try put Bob there instead of appending.
    WhisperWindowClosed(bot.chat, 7);
    WhisperToSelected(bot.chat);
    EXPECT_EQ(table()[7], "Bob");
}

TEST_F(WhisperMenu, DoesNothingWithoutASelection) {
    WhisperToSelected(bot.chat);
    // With no member selected, no slot is taken, so the table stays empty.
    EXPECT_THAT(bot.chat.whisperWindows().table(), IsEmpty());
    EXPECT_THAT(shell.activations, IsEmpty());
}

TEST_F(WhisperWindowActions, EnterSendsAWhisperToTheWindowsUserWithoutEcho) {
    // Connects first, because Enter sends only while connected (see the disconnected test below).
    connect(false);
    openAll({"Bob", "Jim"});
    // The empty line still goes out, as "/w Jim " with a trailing blank.
    for (const char* text : {"hi there", ""}) {
        std::string typed = text;
        WhisperWindowEnter(bot.chat, 1, typed);
        // After a send, the typed line is cleared.
        EXPECT_THAT(typed, IsEmpty());
    }
    EXPECT_THAT(sent(), ElementsAre("/w Jim hi there\r\n", "/w Jim \r\n"));
    // The whisper is not echoed into the main chat pane.
    EXPECT_THAT(chat.text(), IsEmpty());
}

TEST_F(WhisperWindowActions, EnterInASlotOutsideTheTableSendsNothing) {
    connect(false);
    OpenWhisperWindow(bot.chat, "Bob");
    // -1, 1 (one past the only slot) and 40 all lie outside a one-slot table.
    for (const int slot : {-1, 1, 40}) {
        std::string typed = "hi";
        WhisperWindowEnter(bot.chat, slot, typed);
    }
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(WhisperWindowActions, EnterWhileDisconnectedKeepsTheLineAndSaysSoInTheWindow) {
    OpenWhisperWindow(bot.chat, "Bob");
    std::string typed = "hi";
    WhisperWindowEnter(bot.chat, 0, typed);
    // While disconnected, the typed text is kept so that it can be sent again.
    EXPECT_EQ(typed, "hi");
    EXPECT_THAT(sent(), IsEmpty());
    // The notice goes to the window's own pane, compared with its timestamp stripped.
    EXPECT_EQ(WithoutStamp(static_cast<MemoryPane&>(shell.whisperWindowPane(0)).lines().back()),
              "Bot: Not connected; the line was not sent.");
}

}  // namespace
}  // namespace morva::testing
