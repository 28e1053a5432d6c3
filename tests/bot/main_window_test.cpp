/*
 * Tests how the main window keeps its saved geometry, its tray state and its idle message, all
 * through the BotFixture. The fixture's profile folder, virtual clock, shell and sockets take the
 * place of disk, time, window system and network. Each test acts on the bot through
 * RestoreGeometry, ResizeWindow or a connection. It then reads back the shell's geometry and
 * caption, the profile's config.bot, the socket's sent lines or the chat pane.
 */
#include "bot/main_window.h"

#include <gtest/gtest.h>

#include "support/bot_fixture.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

class MainWindowCore : public BotFixture {};

// With no [Form] section, restoring leaves the geometry as the fixture set it and prints nothing
// about it.
TEST_F(MainWindowCore, MissingGeometryKeepsTheDesignSize) {
    profile.write("config.bot", ValidConfig());
    const WindowGeometry design = shell.geometry;
    RestoreGeometry(bot);
    EXPECT_EQ(shell.geometry.width, design.width);
    EXPECT_EQ(shell.geometry.left, design.left);
}

// Each key is read on its own. Width keeps its fraction, Height and Top are applied, and the
// unparsable Left keeps its earlier value and yields one chat line that names the key, its value
// and the section.
TEST_F(MainWindowCore, SavedGeometryIsRestoredAndABrokenValueReported) {
    profile.write("config.bot", "[Form]\r\nWidth=9000.5\r\nHeight=6000\r\nLeft=wide\r\nTop=300\r\n");
    RestoreGeometry(bot);
    EXPECT_EQ(shell.geometry.width, 9000.5);
    EXPECT_EQ(shell.geometry.height, 6000);
    EXPECT_EQ(shell.geometry.top, 300);
    EXPECT_EQ(shell.geometry.left, 2400) << "kept";
    EXPECT_EQ(lastChatLine(),
              "Bot: config.bot has \"Left=wide\" in section [Form], which is not a number; keeping the "
              "design size.");
}

// A layout pass starts a delay of 1000 ms. At 999 ms the file is untouched, and at 1000 ms [Form]
// is appended after the user's comment and section, which stay byte for byte.
TEST_F(MainWindowCore, GeometryIsSavedAboutASecondAfterALayoutPass) {
    profile.write("config.bot", "; mine\r\n[Profile]\r\nPort=1\r\n");
    ResizeWindow(bot, false);
    clock.advance(999);
    EXPECT_EQ(profile.read("config.bot"), "; mine\r\n[Profile]\r\nPort=1\r\n");
    clock.advance(1);
    EXPECT_EQ(
        profile.read("config.bot"),
        "; mine\r\n[Profile]\r\nPort=1\r\n[Form]\r\nWidth=12495\r\nHeight=8340\r\nTop=1200\r\nLeft=2400\r\n");
    EXPECT_FALSE(bot.window.geometryTimer->isRunning());
}

// A minimising resize sends the window to the tray, with the logon name and channel in both the
// tip and the caption.
TEST_F(MainWindowCore, MinimisingGoesToTheTrayWithTheLogonAsTipAndCaption) {
    bot.chat.loggedOnAs("bot1");
    bot.chat.channel().enter("lobby");
    ResizeWindow(bot, true);
    EXPECT_TRUE(shell.inTray);
    EXPECT_EQ(shell.trayTip, "bot1 in channel lobby.");
    EXPECT_EQ(shell.captionText, "bot1 in channel lobby.");
    EXPECT_FALSE(bot.window.geometryTimer->isRunning()) << "no layout while minimised";
}

// 1234567.8 has eight significant digits, so it rounds to 1234568. Whole values such as 12495
// print with no point or zeros, and fractions keep their digits up to seven.
TEST(TwipsText, SevenSignificantDigitsAndNoPointForWholeNumbers) {
    EXPECT_EQ(TwipsText(12495), "12495");
    EXPECT_EQ(TwipsText(8655.5), "8655.5");
    EXPECT_EQ(TwipsText(133.176), "133.176");
    EXPECT_EQ(TwipsText(1234567.8), "1234568");
}

// Each one-minute step compares the socket's sent count before and after, so sentAt records the
// minutes that sent a line. With IdleDelay 3 over nine minutes, that is 3, 6 and 9.
TEST_F(MainWindowCore, IdleMessageGoesOutEveryIdleDelayMinutes) {
    config.IdleDelay = 3;
    config.IdleMessage = "hello";
    bot.chat.loggedOnAs("bot1");
    connect(false);  // text mode arms the idle timer
    std::vector<long long> sentAt;
    for (int minute = 1; minute <= 9; ++minute) {
        const std::size_t before = sockets.made[0]->sent.size();
        clock.advance(60000);
        if (sockets.made[0]->sent.size() > before) sentAt.push_back(minute);
    }
    EXPECT_EQ(sentAt, (std::vector<long long>{3, 6, 9}));
    EXPECT_EQ(sockets.made[0]->sent.back(), " && hello && Morva Chat v1.1 by Quorin [Binary Edition].\r\n");
    EXPECT_EQ(lastChatLine(), "bot1:  && hello && Morva Chat v1.1 by Quorin [Binary Edition].");
}

}  // namespace
}  // namespace morva::testing
