/*
 * Checks how InformationLine reacts to server notice lines. Kick and ban notices about the bot are
 * accepted in either server phrasing. A kick makes the bot rejoin its current channel and a ban
 * sends it to the backup channel. Bans the bot issues raise the channel's ban count. Census
 * answers that arrive while a capture window is open are stored, not printed.
 */
#include "chat/information_line.h"

#include <gtest/gtest.h>

#include "census/census.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

// One notice line, with what the bot should send in reply and the ban count it should leave.
struct NoticeCase {
    const char* text;
    const char* sent;  // what the bot sends in text mode, "" for nothing
    // The channel's BanCount after this single notice on a fresh channel, so 1 means the notice
    // was counted once.
    int banCount;
};

// Logs on as bot1, sits in Home and names Backup as the backup channel, so a kick expects "/join
// Home" and a ban of the bot expects "/join Backup".
class NoticePhrasing : public BotFixture, public ::testing::WithParamInterface<NoticeCase> {
protected:
    void SetUp() override {
        config.BackupChannel = "Backup";
        bot.chat.loggedOnAs("bot1");
        bot.chat.channel().enter("Home");
        // Text mode, so replies go out as plain commands ending in CRLF rather than as packets.
        connect(false);
    }
};

TEST_P(NoticePhrasing, BothServerStylesAreUnderstood) {
    InformationLine(bot.chat, GetParam().text);
    // The whole output of the one socket is compared, so an empty expectation means nothing at all
    // was sent.
    EXPECT_EQ(sockets.made[0]->allSent(), GetParam().sent);
    EXPECT_EQ(bot.chat.channel().BanCount(), GetParam().banCount);
}

// Names must match whole: "bot1x" and "bot10" are not bot1. A line that only mentions a kick
// mid-sentence is ignored. The last three cases show the bot's name is matched in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Notices, NoticePhrasing,
    ::testing::Values(NoticeCase{"bot1 was kicked out of the channel by alice.", "/join Home\r\n", 0},
                      NoticeCase{"bot1 has been kicked by alice.", "/join Home\r\n", 0},
                      NoticeCase{"bot1 has been kicked by alice (go away).", "/join Home\r\n", 0},
                      NoticeCase{"bot1x has been kicked by alice.", "", 0},
                      NoticeCase{"carol was banned by bot1.", "", 1},
                      NoticeCase{"carol has been banned by bot1.", "", 1},
                      NoticeCase{"carol has been banned by bot1 (spamming too much).", "", 1},
                      NoticeCase{"carol has been banned by bot10.", "", 0},
                      NoticeCase{"bot1 has been banned by alice (bye).", "/join Backup\r\n", 0},
                      NoticeCase{"bot1 was banned by alice.", "/join Backup\r\n", 0},
                      NoticeCase{"alice says bot1 was kicked, sort of", "", 0},
                      // The server may spell the bot's name in other letter case than the logon.
                      NoticeCase{"BOT1 was kicked out of the channel by alice.", "/join Home\r\n", 0},
                      NoticeCase{"carol has been banned by Bot1.", "", 1},
                      NoticeCase{"bOT1 was banned by alice.", "/join Backup\r\n", 0}));

// A census visit to "Mod Test" whose "/who" has gone out: its capture window is open.
class CensusAnswers : public BotFixture {
protected:
    // One census channel, "Mod Test"; advancing the clock by one census step sends the "/who" and
    // opens the capture window.
    void SetUp() override {
        profile.write("config.bot", "[Channels Log]\r\nChannel1=Mod Test\r\n");
        config.Channels = 1;
        connect(false);
        clock.advance(Census::StepMs);
        // Without an open window the answer lines would be handled as ordinary chat, so the later
        // checks would be meaningless.
        ASSERT_TRUE(bot.chat.capture().isOpen());
        // Cleared so the tests see only what the answer lines themselves print, which should be
        // nothing.
        chat.clear();
    }
};

// The "Users in channel Mod Test:" header is dropped, and the names after it are stored under the
// channel name with a CRLF between them.
TEST_F(CensusAnswers, NamesAfterTheHeadersColonAreCollected) {
    InformationLine(bot.chat, "Users in channel Mod Test: bob alice");
    EXPECT_EQ(bot.census.ChannelLogList[0], "Mod Test\r\nbob alice");
    EXPECT_TRUE(chat.text().empty());
}

// A header with nothing after its colon, even a single space, adds no entry. The following line is
// kept exactly as it came, comma included.
TEST_F(CensusAnswers, ABareHeaderIsLeftOutAndTheLinesAfterItAreKept) {
    InformationLine(bot.chat, "Users in channel Mod Test:");
    InformationLine(bot.chat, "Users in channel Mod Test: ");
    InformationLine(bot.chat, "bob, alice");
    EXPECT_EQ(bot.census.ChannelLogList[0], "Mod Test\r\nbob, alice");
    EXPECT_TRUE(chat.text().empty());
}

}  // namespace
}  // namespace morva::testing
