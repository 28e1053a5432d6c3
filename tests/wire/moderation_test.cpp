/*
 * Runs the bot as a channel moderator over both protocols, set by the test parameter. start()
 * writes config.bot with ChannelProtect on or off, an empty access list and filter, and a safelist
 * with a single name. It then starts the bot and waits until it is the only member and holds the
 * operator icon, before any peer joins. Text peers then act in the channel, and each test checks
 * what they and the bot see.
 */
#include <gtest/gtest.h>

#include "bot/startup.h"
#include "settings/ini_text.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

// The bot moderating a channel of the test server: it arrives first, so it holds operator status.
class ModerationWire : public ::testing::TestWithParam<bool> {
protected:
    void start(bool protect) {
        std::string config = WireConfig(server.port(), GetParam());
        config = IniWrite(config, "Profile", "ChannelProtect", protect ? "True" : "False");
        profile.write("config.bot", config);
        profile.write("acces.bot", "");
        profile.write("safelist.bot", "Friend\r\n");
        profile.write("filter.bot", "");
        StartBot(*bot);
        ASSERT_TRUE(bot.waitForChat("Joined channel: Mod Test")) << bot.chat.text();
        // Icon 1 marks the channel operator; peers joining before this could take that status from
        // the bot.
        ASSERT_TRUE(RunUntil([&] { return bot.members.count() == 1 && bot.members.row(1).icon == 1; }));
    }

    TempProfile profile;
    TestServerProcess server;
    WireBot bot{profile};
};

TEST_P(ModerationWire, TheMastersKickCommandKicksJoe) {
    start(false);
    TextPeer joe(server.port(), "Joe", "Mod Test");
    TextPeer boss(server.port(), "Boss", "Mod Test");
    boss.say("!kick Joe");
    // A line for another channel reaching the kicked peer shows that the kick took effect on the
    // server.
    EXPECT_TRUE(joe.waitFor("1007 CHANNEL \"The Void\""));
    EXPECT_TRUE(boss.waitFor("Joe has been kicked by bot1 ( - Morva Kick -)."));
    // Two members left: the bot and the peer that gave the command.
    EXPECT_TRUE(RunUntil([&] { return bot.members.count() == 2; }));
}

TEST_P(ModerationWire, ProtectionBansAJoiningStrangerAndSparesTheSafeListed) {
    start(true);
    TextPeer friendly(server.port(), "Friend", "Mod Test");
    TextPeer stranger(server.port(), "Stranger", "Mod Test");
    EXPECT_TRUE(stranger.waitFor("1007 CHANNEL \"The Void\""));
    EXPECT_TRUE(bot.waitForChat("Broadcast: Stranger has been banned by bot1 (Go away)."));
    RunFor(300);
    // A timeout of 0 checks only what has already arrived; the 300 ms pause before this gives a
    // wrongful ban time to show.
    EXPECT_FALSE(friendly.waitFor("The Void", 0));
    EXPECT_EQ(bot->chat.channel().BanCount(), 1);
}

// The name generator gives the instances the suffixes Binary and Text.
INSTANTIATE_TEST_SUITE_P(BothProtocols, ModerationWire, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

}  // namespace
}  // namespace morva::testing
