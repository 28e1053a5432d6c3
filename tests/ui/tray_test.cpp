/*
 * Checks the main window's system-tray behaviour: how TrayTipText cuts a tip to 63 characters,
 * hiding into the tray on minimise and coming back from the icon, the tray menu and its shared
 * actions, and the TrayStart setting. Most tests build the window with start() and then call
 * setAvailable to say whether a tray exists. logOn() fills in the chat's name and channel before
 * minimize(), so the tip has text to show.
 */
#include "ui/sys_tray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "bot/main_window.h"
#include "bot/startup.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

// The cut counts characters. Seventy x's give 63, exactly 63 pass whole, and a short caption comes
// back unchanged.
TEST(TrayTipText, ShowsAtMostSixtyThreeCharacters) {
    const std::string seventy(70, 'x');
    EXPECT_EQ(TrayTipText(seventy), QString(63, u'x'));
    EXPECT_EQ(TrayTipText(std::string(63, 'y')), QString(63, u'y'));
    EXPECT_EQ(TrayTipText("bot1 in channel lobby."), QStringLiteral("bot1 in channel lobby."));
    // Characters, not bytes: 70 two-byte characters still show 63 of them.
    std::string wide;
    // Each "\xC3\xA9" is two UTF-8 bytes but one QChar 0xE9, so the string is 140 bytes long. A
    // cut at 63 bytes would land in the middle of a character.
    for (int i = 0; i < 70; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(TrayTipText(wide), QString(63, QChar(0xE9)));
}

class TrayTest : public MainWindowFixture {
protected:
    // Sets the logged-on name and the channel, then copies the chat's logged-in caption onto the
    // window. The tests that minimise need this so the tip is not empty.
    void logOn() {
        bot().chat.loggedOnAs("bot1");
        bot().chat.channel().enter("lobby");
        window->setCaption(bot().chat.LoggedInCaption());
    }
    // The window reacts to minimising through the event loop. ProcessEvents lets that happen, into
    // the tray or not, before the checks.
    void minimize() {
        window->showMinimized();
        ProcessEvents();
    }
};

TEST_F(TrayTest, MinimisingHidesTheWindowInTheTrayWithTheTipAsCaption) {
    start();
    window->sysTray().setAvailable(true);
    logOn();
    minimize();
    EXPECT_TRUE(window->sysTray().inSysTray());
    EXPECT_FALSE(window->isVisible());
    // While the window is in the tray, the tray tip, the window title and the caption all read the
    // same.
    EXPECT_EQ(window->sysTray().trayIcon().toolTip(), QStringLiteral("bot1 in channel lobby."));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("bot1 in channel lobby."));
    EXPECT_EQ(window->caption(), "bot1 in channel lobby.");

    // Both activation reasons bring the window back. The minimize() at the end of each pass puts
    // it back in the tray for the next reason.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        emit window->sysTray().trayIcon().activated(reason);
        ProcessEvents();
        EXPECT_TRUE(window->isVisible()) << "a click or a double-click brings the window back";
        EXPECT_FALSE(window->isMinimized());
        EXPECT_FALSE(window->sysTray().inSysTray());
        EXPECT_EQ(window->caption(), bot().chat.LoggedInCaption()) << "the window's own caption again";
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(bot().chat.LoggedInCaption()));
        minimize();
    }
}

TEST_F(TrayTest, TheTrayMenuRestoresReconnectsDisconnectsAndQuits) {
    start();
    std::vector<std::string> entries;
    for (const QAction* entry : window->sysTray().menu().actions())
        entries.push_back(entry->isSeparator() ? "-" : entry->text().toStdString());
    // Separators are recorded as "-", and the whole order is compared at once.
    EXPECT_EQ(entries, (std::vector<std::string>{"Restore", "-", "Reconnect", "Disconnect", "-", "Quit"}));
    // The tray menu holds the window's own QAction objects, compared by address. Enabling or
    // triggering one is the same as doing it in the window.
    EXPECT_EQ(window->sysTray().menu().actions()[2], &window->action("reconnect"));
    EXPECT_EQ(window->sysTray().menu().actions()[3], &window->action("disconnect"));
}

TEST_F(TrayTest, TheTrayMenusQuitEndsTheProgramAsExitDoes) {
    start();
    // Quit is the menu's last action. runUntilEnd returns the exit code, which should be 0, and
    // returns 99 if the program never ends.
    QAction* quit = window->sysTray().menu().actions().back();
    EXPECT_EQ(runUntilEnd([quit] { quit->trigger(); }), 0);
}

TEST_F(TrayTest, ALongTipIsCutInTheTrayButNotInTheCaption) {
    start();
    window->sysTray().setAvailable(true);
    // Sixty n's plus " in channel lobby." is more than 63 characters. The tip keeps the 60 n's and
    // " in", 63 characters, while the caption stays whole.
    const std::string name(60, 'n');
    bot().chat.loggedOnAs(name);
    bot().chat.channel().enter("lobby");
    minimize();
    EXPECT_EQ(window->sysTray().trayIcon().toolTip().size(), 63);
    EXPECT_EQ(window->sysTray().trayIcon().toolTip(), QString::fromStdString(name + " in"));
    EXPECT_EQ(window->caption(), name + " in channel lobby.");
}

TEST_F(TrayTest, WithoutATrayMinimisingOnlyMinimisesAndTheCaptionRuleHolds) {
    start();
    // With no tray, minimising must leave the window minimised and not hidden in a tray.
    window->sysTray().setAvailable(false);
    logOn();
    minimize();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->sysTray().inSysTray());
    EXPECT_EQ(window->caption(), "bot1 in channel lobby.");
}

TEST_F(TrayTest, TrayStartEndsStartUpInTheTray) {
    // config.bot is written with TrayStart before the window is built on that profile directory.
    profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "TrayStart", "True"));
    window = std::make_unique<MainWindow>(clock, sockets, sockets, clock, profile.dir());
    window->sysTray().setAvailable(true);
    window->show();
    StartBot(window->bot());
    ProcessEvents();
    EXPECT_TRUE(window->sysTray().inSysTray());
    EXPECT_FALSE(window->isVisible());
    // Nobody has logged on, so the name and channel are empty and only the caption's fixed words
    // are left.
    EXPECT_EQ(window->sysTray().trayIcon().toolTip(), QStringLiteral(" in channel ."));
    EXPECT_EQ(window->caption(), " in channel .");
}

TEST_F(TrayTest, TheShowAndHideCommandsUseTheSameTray) {
    start();
    window->sysTray().setAvailable(true);
    // trayMinimize and trayRestore use the same tray as minimising does. The restore needs one
    // event-loop turn before the window shows.
    window->trayMinimize();
    EXPECT_FALSE(window->isVisible());
    window->trayRestore();
    ProcessEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->sysTray().inSysTray());
}

}  // namespace
}  // namespace morva::testing
