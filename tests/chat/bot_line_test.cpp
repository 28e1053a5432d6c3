/*
 * Checks how the bot's own outgoing chat is cut to the configured line length, sent and echoed.
 * The OwnLines fixture connects in text mode and sets the limit, master and trigger. Each test
 * then sends one way, through SendUserLine, SendBotLine or a master's trigger command, and
 * compares the bytes sent with the chat pane. Raw typed lines, bot whispers and trigger replies
 * are echoed piece by piece as "bot1: " lines, while typed whispers and kicks are only sent.
 */
#include "chat/bot_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/input_line.h"
#include "moderation/commands.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

using ::testing::ElementsAre;

// Text mode, no flood limit, lines of at most 20 bytes.
class OwnLines : public BotFixture {
protected:
    void SetUp() override {
        connect(false);
        bot.chat.loggedOnAs("bot1");
        config.MaxLine = 20;
        config.Master = "Boss";
        config.Trigger = "!";
    }
};

// The 20-byte limit leaves out the CR LF. "the quick brown fox" is 19 bytes, and adding " jumps"
// would pass 20, so the cut falls at the blank before it.
TEST_F(OwnLines, ALongTypedLineIsSentAndEchoedAsThePiecesThatFit) {
    SendUserLine(bot.chat, requests::Raw{"the quick brown fox jumps over the lazy dog"});
    EXPECT_THAT(sent(), ElementsAre("the quick brown fox\r\n", "jumps over the lazy\r\n", "dog\r\n"));
    EXPECT_THAT(chatLines(),
                ElementsAre("bot1: the quick brown fox", "bot1: jumps over the lazy", "bot1: dog"));
}

// The "/w Joe " prefix counts toward the limit. "/w Joe one two three" is exactly 20 bytes, so
// "four" goes to a second line that repeats the prefix.
TEST_F(OwnLines, ATypedWhisperRepeatsItsPrefixAndIsNotEchoed) {
    SendUserLine(bot.chat, requests::Raw{"/w Joe one two three four"});
    EXPECT_THAT(sent(), ElementsAre("/w Joe one two three\r\n", "/w Joe four\r\n"));
    EXPECT_TRUE(chatLines().empty());
}

TEST_F(OwnLines, WhatTheBotSaysIsSplitAndEachPieceShownAsItGoes) {
    EXPECT_TRUE(SendBotLine(bot.chat, requests::Whisper{"Joe", "You were added to the list."}));
    EXPECT_THAT(sent(), ElementsAre("/w Joe You were\r\n", "/w Joe added to the\r\n", "/w Joe list.\r\n"));
    EXPECT_THAT(chatLines(),
                ElementsAre("bot1: /w Joe You were", "bot1: /w Joe added to the", "bot1: /w Joe list."));
}

// A kick is cut at byte 20 even inside a word ("Ki") and goes out as one line, so the rest of the
// reason is dropped.
TEST_F(OwnLines, AKickReasonIsCutAndTheKickIsNotShown) {
    EXPECT_TRUE(SendBotLine(bot.chat, requests::Kick{"Joe", "- Morva Kick -"}));
    EXPECT_THAT(sent(), ElementsAre("/kick Joe - Morva Ki\r\n"));
    EXPECT_TRUE(chatLines().empty());
}

TEST_F(OwnLines, TriggerRepliesAndSayAreShownAsTheBotsOwnChat) {
    ChatCommand(bot.chat, "Boss", "!say hello all");
    ChatCommand(bot.chat, "Boss", "!ver");
    EXPECT_THAT(sent(), ElementsAre("hello all\r\n", "Morva Chat v1.0 by\r\n", "Quorin [Binary\r\n",
                                    "Edition].\r\n"));
    EXPECT_THAT(chatLines(), ElementsAre("bot1: hello all", "bot1: Morva Chat v1.0 by",
                                         "bot1: Quorin [Binary", "bot1: Edition]."));
}

// Clearing the pane after disconnecting keeps any disconnect notice out of the check. SendBotLine
// reports false when nothing could be sent.
TEST_F(OwnLines, NothingIsSentOrShownWithoutAConnection) {
    bot.connection.Bot_Disconnect();
    chat.clear();
    EXPECT_FALSE(SendBotLine(bot.chat, requests::Say{"hello"}));
    EXPECT_TRUE(chatLines().empty());
}

}  // namespace
}  // namespace morva::testing
