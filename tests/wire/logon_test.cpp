/*
 * Logs the bot on to a separate test server process that holds one account, over both the binary
 * and the text protocol. Each test writes config.bot with WireConfig (port, protocol flag, and
 * optionally user and password), starts the bot and waits on chat lines, the caption and the
 * member list. The tests cover a successful logon, a wrong password, an unknown account and a
 * reconnect after the server is killed and restarted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/startup.h"
#include "output/program_texts.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

class LogonWire : public ::testing::Test {
protected:
    TempProfile profile;
    // One account only; the failing tests rely on the server refusing any other name or password.
    TestServerProcess server{{"--account", "bot1:Secret"}};
};

TEST_F(LogonWire, BinaryLogonJoinsTheChannel) {
    profile.write("config.bot", WireConfig(server.port(), true));
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test")) << bot.chat.text();
    EXPECT_TRUE(bot.chatHas("Bot: Logged on."));
    EXPECT_EQ(bot->chat.CurrentName(), "bot1");
    EXPECT_EQ(bot.shell.captionText,
              "Morva Chat v1.0 by Quorin [Binary Edition]; Logged in as: bot1 in channel Mod Test.");
    // The member list fills in after the join line arrives, so this waits rather than reading it
    // at once.
    ASSERT_TRUE(RunUntil([&] { return bot.members.count() == 1; }));
    EXPECT_EQ(bot.members.row(1).name, "bot1");
    EXPECT_EQ(bot.members.row(1).icon, 1) << "the first in a channel is its operator";
}

TEST_F(LogonWire, TextLogonJoinsTheChannel) {
    profile.write("config.bot", WireConfig(server.port(), false));
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test")) << bot.chat.text();
    EXPECT_TRUE(bot.chatHas("Bot: Logged on as: bot1"));
    // After a text logon has finished, both logon timers must have stopped, so that neither fires
    // later on a live connection.
    EXPECT_FALSE(bot->connection.loginTickTimer().isRunning());
    EXPECT_FALSE(bot->connection.loginTimeoutTimer().isRunning());
}

TEST_F(LogonWire, WrongPasswordSaysWhichKeyToCheckAndStopsThere) {
    profile.write("config.bot", WireConfig(server.port(), true, "bot1", "wrong"));
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(bot.waitForChat("Error: Invalid password.")) << bot.chat.text();
    // Gives any retry time to show up, so the last-line check proves the bot stopped at the
    // refusal and stayed Idle.
    RunFor(1500);
    EXPECT_EQ(bot.chatLines().back(),
              "Bot: The server refused the logon of \"bot1\"; check Password= in section [Profile] of "
              "config.bot, then Reconnect.")
        << bot.chat.text();
    EXPECT_EQ(bot->connection.state(), Connection::State::Idle);
}

TEST_F(LogonWire, UnknownAccountIsReported) {
    profile.write("config.bot", WireConfig(server.port(), true, "nobody", "x"));
    WireBot bot(profile);
    StartBot(*bot);
    EXPECT_TRUE(bot.waitForChat("Error: Account does not exist.")) << bot.chat.text();
}

TEST_F(LogonWire, ReconnectsWhenTheServerComesBack) {
    profile.write("config.bot", WireConfig(server.port(), true));
    WireBot bot(profile);
    StartBot(*bot);
    ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test"));
    server.kill();
    ASSERT_TRUE(
        RunUntil([&] { return bot.shell.captionText == std::string(TitleText) + "; Disconnected."; }));
    EXPECT_EQ(bot.members.count(), 0);
    RunFor(500);
    // The pause before the restart means the bot has to dial again at least once after a failed or
    // lost attempt.
    server.restart();
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto lines = bot.chatLines();
            // Two join lines: one from before the kill and one after the restart.
            return std::count(lines.begin(), lines.end(), "Joined channel: Mod Test") == 2;
        },
        10000))
        << bot.chat.text();
}

}  // namespace
}  // namespace morva::testing
