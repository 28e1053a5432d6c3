/*
 * Tests the main window through MainWindowFixture, which gives each test a profile folder, a
 * manual clock, fake sockets and the bot behind the window. Each test first calls start() and then
 * drives the window through named actions, key and mouse events or the bot's own calls. It then
 * reads back the widgets, the chat pane's lines or the files written to the profile. Geometry is
 * saved to config.bot in twips after a delay measured on the fixture's clock, so advancing that
 * clock decides whether a save has happened yet.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <set>

#include "bot/main_window.h"
#include "bot/startup.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/config_file.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "support/packets.h"
#include "ui/about_dialog.h"
#include "ui/member_list.h"
#include "ui/pane_view.h"
#include "ui/twips.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

using Strings = std::vector<std::string>;

// Turns a menu's actions into their texts, with "-" for each separator, so a whole menu compares
// to one vector; the texts keep their ampersands.
Strings Captions(const QList<QAction*>& actions) {
    Strings captions;
    for (const QAction* action : actions)
        captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return captions;
}

// Looks a menu up by its object name among the window's children; the pointer is dereferenced as
// it is, so the name must exist.
QMenu& MenuNamed(MainWindow& window, const char* name) {
    return *window.findChild<QMenu*>(QString::fromLatin1(name));
}

class MainWindowTest : public MainWindowFixture {};

// Run again at a scale factor of 1.5 (tests/CMakeLists.txt): the design size no longer fits there.
TEST_F(MainWindowTest, TheFirstWindowAndItsInputLineFitTheFreeAreaOfTheScreen) {
    start();
    const QRect free = window->screen()->availableGeometry();
    EXPECT_LE(window->width(), free.width());
    EXPECT_LE(window->height(), free.height());
    // The input line's rectangle is mapped into window coordinates, so it can be checked against
    // the window's own rectangle placed at the origin.
    const QRect input(window->inputLine().mapTo(window.get(), QPoint(0, 0)), window->inputLine().size());
    EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(input));
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsInOrder) {
    start();
    EXPECT_EQ(Captions(window->menuBar()->actions()),
              (Strings{"&File", "&Bot", "F&avorite Channels", "&Configuration", "&Tools", "Ab&out"}))
        << "the letter after & opens the menu with Alt";
    // The popup below is the member list's, not the bar's; separators show as "-" through
    // Captions.
    EXPECT_EQ(Captions(MenuNamed(*window, "fileMenu").actions()), Strings{"Exit"});
    EXPECT_EQ(Captions(MenuNamed(*window, "botMenu").actions()),
              (Strings{"Reconnect", "Disconnect", "Clear send queue", "-", "Clear Chat", "Clear Whispers"}));
    EXPECT_EQ(Captions(MenuNamed(*window, "configurationMenu").actions()),
              (Strings{"Open config.bot", "Reload config.bot"}));
    EXPECT_EQ(Captions(MenuNamed(*window, "toolsMenu").actions()), Strings{"Filter"});
    EXPECT_EQ(Captions(window->memberPopup().actions()),
              (Strings{"Designate", "Kick", "Ban", "-", "Add to acceslist", "Remove from acceslist", "-",
                       "Add to safelist", "Remove from safelist", "-", "Whisper Window"}));
    // The last bar entry, About, carries no submenu, so choosing it runs its action straight away.
    EXPECT_EQ(window->menuBar()->actions().back()->menu(), nullptr) << "About acts when chosen";
}

TEST_F(MainWindowTest, FavoritesAreBlankAndDisabledUntilTheProfileNamesThem) {
    // Adds a fourth favourite whose name holds an ampersand; the expected captions below show that
    // the base config names the first two.
    profile.write("config.bot", IniWrite(ValidConfig(), "Favorite Channels", "Channel4", "R&D"));
    // The favourites are read before StartBot runs, to see the state the window is built with.
    start(false);
    const QList<QAction*> entries = MenuNamed(*window, "favoriteChannels").actions();
    ASSERT_EQ(entries.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i]->text(), QString());
        EXPECT_FALSE(entries[i]->isEnabled());
        // Each slot owns its function key from the start by position: entry 0 has F1 and entry 4
        // has F5.
        EXPECT_EQ(entries[i]->shortcut(), QKeySequence(Qt::Key_F1 + i));
    }
    StartBot(bot());
    // A single & in an action text would mark a shortcut letter, so "R&D" is shown doubled; slots
    // the profile leaves unnamed read "Empty" and stay disabled.
    EXPECT_EQ(Captions(entries), (Strings{"Lobby", "Op Test", "Empty", "R&&D", "Empty"}));
    const bool enabled[] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(entries[i]->isEnabled(), enabled[i]) << "entry " << i;
}

TEST_F(MainWindowTest, TheProfileDecidesTheWhisperEntriesAndTheWhispersPane) {
    // All four combinations are tried; each one rewrites config.bot and calls start() again.
    for (const bool windows : {false, true}) {
        for (const bool frame : {false, true}) {
            SCOPED_TRACE(std::string("WhisperWindow ") + (windows ? "on" : "off") + ", WhisperFrame " +
                         (frame ? "on" : "off"));
            std::string config =
                IniWrite(ValidConfig(), "Profile", "WhisperWindow", windows ? "True" : "False");
            profile.write("config.bot",
                          IniWrite(config, "Profile", "WhisperFrame", frame ? "True" : "False"));
            start();
            // WhisperWindow governs only the popup's Whisper Window entry, while WhisperFrame
            // governs both Clear Whispers and the pane itself.
            EXPECT_EQ(window->action("whisperWindow").isEnabled(), windows);
            EXPECT_EQ(window->action("clearWhispers").isEnabled(), frame);
            EXPECT_EQ(window->whispersView().isVisible(), frame);
            // The lowest pane of the left column is the whispers pane when it is shown, otherwise
            // the chat pane.
            const QWidget& lowest =
                frame ? static_cast<QWidget&>(window->whispersView()) : window->chatView();
            EXPECT_EQ(lowest.geometry().bottom(), window->memberList().geometry().bottom())
                << "the left column ends where the member list does";
        }
    }
}

TEST_F(MainWindowTest, StartsWithTheTitleCaptionAndTheTitleLines) {
    start();
    // The title ends in a period, while the first chat line below has none and is underlined by 39
    // dashes.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morva Chat v1.0 by Quorin [Binary Edition]."));
    EXPECT_EQ(window->caption(), "Morva Chat v1.0 by Quorin [Binary Edition].");
    const Strings lines = chatLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Morva Chat v1.0 by Quorin [Binary Edition]");
    EXPECT_EQ(lines[1], std::string(39, '-'));
    // The bracket holds the member count, so a window with no channel yet shows 0.
    EXPECT_EQ(window->channelLabel().text(), QStringLiteral("Channel [0]"));
}

TEST_F(MainWindowTest, GeometryIsSavedASecondAfterAResizeAndNotAfterAMove) {
    start();
    // 1500 ms is past the one-second delay, so the save that start-up's layout triggers has
    // already been written.
    clock.advance(1500);
    EXPECT_NE(bot().settings.file().snapshot().read("Form", "Width"), "")
        << "start-up lays the window out, which saves it";

    window->resize(1000, 700);
    ProcessEvents();
    const WindowGeometry outer = window->windowGeometry();
    // At 999 ms after the resize the new width is not yet in the file; at 1001 ms it is.
    clock.advance(999);
    EXPECT_NE(bot().settings.file().snapshot().read("Form", "Width"), TwipsText(outer.width));
    clock.advance(2);
    EXPECT_EQ(bot().settings.file().snapshot().read("Form", "Width"), TwipsText(outer.width));
    EXPECT_EQ(bot().settings.file().snapshot().read("Form", "Height"), TwipsText(outer.height));
    EXPECT_EQ(bot().settings.file().snapshot().read("Form", "Top"), TwipsText(outer.top));
    EXPECT_EQ(bot().settings.file().snapshot().read("Form", "Left"), TwipsText(outer.left));
    const TwipsScale scale = TwipsScale::of(*window);
    // The saved width is the frame's width converted to twips, so it includes the window border.
    EXPECT_EQ(outer.width, scale.toTwipsX(window->frameGeometry().width()));

    const std::string saved = profile.read("config.bot");
    // A move alone starts no save: even 3000 ms later config.bot is byte for byte what it was.
    window->move(window->pos() + QPoint(40, 30));
    ProcessEvents();
    clock.advance(3000);
    EXPECT_EQ(profile.read("config.bot"), saved);
}

TEST_F(MainWindowTest, TheSavedGeometryIsRestoredInTwips) {
    std::string config = ValidConfig();
    // Writes all four Form keys in twips, which start() must turn into pixels through the screen's
    // scale.
    for (const auto& [key, value] :
         {std::pair{"Width", "13500"}, {"Height", "9000"}, {"Left", "1500"}, {"Top", "750"}})
        config = IniWrite(config, "Form", key, value);
    profile.write("config.bot", config);
    start();
    const TwipsScale scale = TwipsScale::of(*window);
    EXPECT_EQ(window->frameGeometry(), QRect(scale.toPixelsX(1500), scale.toPixelsY(750),
                                             scale.toPixelsX(13500), scale.toPixelsY(9000)));
    const WindowGeometry outer = window->windowGeometry();
    // Converting twips to pixels and back can lose up to one pixel, and scale.x is used as that
    // pixel's size in twips.
    EXPECT_NEAR(outer.width, 13500, scale.x);
    EXPECT_NEAR(outer.left, 1500, scale.x);
}

TEST_F(MainWindowTest, PopupEntriesActOnTheSelectedMember) {
    start();
    // Rows are 1-based, so Jim is row 1 and Joe row 2; each list file stores a name per line
    // ending in CRLF.
    addMembers({"Jim", "Joe"});
    window->memberList().selectRow(2);
    window->action("addToAccessList").trigger();
    EXPECT_EQ(lastChatLine(), "Bot: Joe added to acceslist.");
    EXPECT_EQ(profile.read("acces.bot"), "Joe\r\n");
    window->memberList().selectRow(1);
    window->action("addToSafeList").trigger();
    EXPECT_EQ(lastChatLine(), "Bot: Jim added to safelist.");
    EXPECT_EQ(profile.read("safelist.bot"), "Jim\r\n");

    // Row 0 selects nobody, and then every entry, kick and ban included, adds no chat line and
    // leaves both files as they were.
    window->memberList().selectRow(0);
    const std::size_t before = chatLines().size();
    for (const char* entry : {"addToAccessList", "removeFromAccessList", "addToSafeList",
                              "removeFromSafeList", "kickMember", "banMember", "designateMember"})
        window->action(entry).trigger();
    EXPECT_EQ(chatLines().size(), before);
    EXPECT_EQ(profile.read("acces.bot"), "Joe\r\n");
    EXPECT_EQ(profile.read("safelist.bot"), "Jim\r\n");
}

TEST_F(MainWindowTest, RightButtonReleaseOverTheListOpensThePopupOnlyWithMembers) {
    start();
    // Mouse events go to the viewport, the widget that receives a list's mouse input.
    QWidget& list = *window->memberList().viewport();
    SendMouse(list, QEvent::MouseButtonPress, Qt::RightButton, {20, 5});
    EXPECT_FALSE(window->memberPopup().isVisible());
    SendMouse(list, QEvent::MouseButtonRelease, Qt::RightButton, {20, 5});
    EXPECT_FALSE(window->memberPopup().isVisible()) << "an empty list has no popup";

    addMembers({"Joe"});
    SendMouse(list, QEvent::MouseButtonPress, Qt::RightButton, {20, 5});
    EXPECT_FALSE(window->memberPopup().isVisible()) << "the press alone opens nothing";
    SendMouse(list, QEvent::MouseButtonRelease, Qt::RightButton, {20, 5});
    EXPECT_TRUE(window->memberPopup().isVisible());
    // The release at (20, 5) lands on the first row and selects it before the popup opens.
    EXPECT_EQ(window->memberList().selectedRow(), 1) << "the member under the mouse is the one acted on";
    window->memberPopup().hide();
}

TEST_F(MainWindowTest, DoubleClickingAMemberAppendsTheNameToTheInputLine) {
    start();
    addMembers({"joe", "bob"});
    window->inputLine().setText(QStringLiteral("hi "));
    MemberList& list = window->memberList();
    // item(1) is the widget's 0-based index, so this is "bob", row 2 in the window's 1-based
    // numbering; the name is appended after the text already typed.
    DoubleClick(*list.viewport(), list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(window->inputLine().text(), QStringLiteral("hi bob"));
}

TEST_F(MainWindowTest, EnterInTheInputLineRunsItsLine) {
    start();
    const std::size_t before = chatLines().size();
    // Enter on an empty line neither runs nor prints anything.
    PressKey(window->inputLine(), Qt::Key_Return);
    EXPECT_EQ(chatLines().size(), before) << "an empty line does nothing";

    // The typed line runs as a command like the popup entry, and the line is emptied afterwards.
    window->inputLine().setText(QStringLiteral("/add Joe"));
    PressKey(window->inputLine(), Qt::Key_Return);
    EXPECT_EQ(lastChatLine(), "Bot: Joe added to acceslist.");
    EXPECT_EQ(window->inputLine().text(), QString());
}

TEST_F(MainWindowTest, TypingStartsInTheInputLineAndCtrlQAndCtrlLAreThere) {
    start();
    EXPECT_EQ(window->focusWidget(), &window->inputLine());
    // Exit uses the platform's standard Quit key sequence rather than a fixed key.
    EXPECT_EQ(window->action("exit").shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(window->action("clearChat").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

TEST_F(MainWindowTest, UpAndDownWalkThroughTheLinesSentAndBackToTheDraft) {
    start();
    HistoryLineEdit& input = window->inputLine();
    for (const char* line : {"/add Joe", "/add Ann"}) {
        input.setText(QString::fromLatin1(line));
        PressKey(input, Qt::Key_Return);
    }
    input.setText(QStringLiteral("half"));
    // Up walks back from the newest line and stops at the oldest; Down walks forward, and past the
    // newest it returns the unsent draft, where it then stays.
    const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Up, "/add Ann"}, {Qt::Key_Up, "/add Joe"},
                                                     {Qt::Key_Up, "/add Joe"}, {Qt::Key_Down, "/add Ann"},
                                                     {Qt::Key_Down, "half"},   {Qt::Key_Down, "half"}};
    for (const auto& [key, shown] : steps) {
        PressKey(input, key);
        EXPECT_EQ(input.text(), QString::fromLatin1(shown));
    }
}

TEST_F(MainWindowTest, TabCompletesAMemberNameAndCyclesThroughTheMatches) {
    start();
    // "jo" matches Joe and Jolene but not jim, case ignored, and the matches cycle in list order
    // and wrap around.
    addMembers({"Joe", "jim", "Ann", "Jolene"});
    HistoryLineEdit& input = window->inputLine();
    input.setText(QStringLiteral("hi jo"));
    // Only the last word is replaced, and the cursor goes to the end of the line each time.
    const char* shown[] = {"hi Joe", "hi Jolene", "hi Joe"};
    for (const char* expected : shown) {
        PressKey(input, Qt::Key_Tab);
        EXPECT_EQ(input.text(), QString::fromLatin1(expected));
        EXPECT_EQ(input.cursorPosition(), input.text().size());
    }
    input.setText(QStringLiteral("an"));
    PressKey(input, Qt::Key_Tab);
    // The completion takes the member's own capitals, so "an" becomes "Ann".
    EXPECT_EQ(input.text(), QStringLiteral("Ann"));
}

// What is typed after a Tab that found nothing to complete must not go to another control and be lost.
TEST_F(MainWindowTest, TabInALineThatHoldsTextNeverLeavesIt) {
    start();
    addMembers({"Joe"});
    HistoryLineEdit& input = window->inputLine();
    input.setText(QStringLiteral("hi zed"));
    window->activateWindow();
    input.setFocus();
    ProcessEvents();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // The keys go to whichever widget has focus, so a Tab that moved focus would show up on
        // the next press.
        PressKey(*window->focusWidget(), key);
        EXPECT_EQ(window->focusWidget(), &input);
    }
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(window->focusWidget(), &typed);
    EXPECT_EQ(input.text(), QStringLiteral("hi zeds"));

    input.clear();
    PressKey(input, Qt::Key_Tab);
    // With an empty line Tab moves on to the member list.
    EXPECT_EQ(window->focusWidget(), &window->memberList()) << "an empty line lets Tab move on";
}

TEST_F(MainWindowTest, TabGoesInputMembersChatAndBackNeverThroughThePaneText) {
    start();
    // The chat line holds two links, so the pane would offer stops for them if it let Tab reach
    // its text.
    AddChat(bot().output, {{ColorWhite, "see http://a.example/ and http://b.example/ now"}});
    window->activateWindow();
    window->inputLine().setFocus();
    ProcessEvents();
    // The expected order wraps: input, members, chat, input, and members again.
    QWidget* const chain[] = {&window->memberList(), &window->chatView(), &window->inputLine(),
                              &window->memberList()};
    for (QWidget* expected : chain) {
        PressKey(*window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), expected) << "the links in the chat are no stops";
    }
    // After focus has passed through the chat pane, its cursor holds no selection.
    EXPECT_FALSE(window->chatView().textCursor().hasSelection());
}

TEST_F(MainWindowTest, TheKeyboardScrollsAPaneBack) {
    start();
    // 300 lines give the scroll bar a range; the pane starts scrolled to its bottom.
    for (int line = 0; line < 300; ++line) AddChat(bot().output, {{ColorWhite, "line"}});
    ProcessEvents();
    PaneView& view = window->chatView();
    QScrollBar& bar = *view.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    ASSERT_EQ(bar.value(), bar.maximum());
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_Up}) {
        const int before = bar.value();
        PressKey(view, key);
        EXPECT_LT(bar.value(), before) << key;
    }
}

TEST_F(MainWindowTest, TextSelectedInAPaneCopiesWithTheKeyboard) {
    start();
    AddChat(bot().output, {{ColorWhite, "copy me"}});
    ProcessEvents();
    PaneView& view = window->chatView();
    view.setFocus();
    view.selectAll();
    // The copy key is sent straight to the view that holds the selection, not through the window.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(&view, &copy);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("copy me")));
}

TEST_F(MainWindowTest, ALineKeptForWantOfAConnectionIsNotInTheHistory) {
    start();
    HistoryLineEdit& input = window->inputLine();
    input.setText(QStringLiteral("hello"));
    // start() alone leaves the bot unconnected, so the line cannot be sent and stays in the input
    // line.
    PressKey(input, Qt::Key_Return);
    EXPECT_EQ(input.text(), QStringLiteral("hello"));
    input.clear();
    // Up after clearing brings nothing back, so the unsent line never entered the history.
    PressKey(input, Qt::Key_Up);
    EXPECT_EQ(input.text(), QString());
}

TEST_F(MainWindowTest, OperatorOnlyEntriesFollowTheBotsStatus) {
    start();
    bot().chat.loggedOnAs("MorvaBot");
    addMembers({"Joe"});
    // Selects Joe and opens the popup with the Menu key, and the entries are checked after each
    // opening.
    const auto openPopup = [this] {
        window->memberList().selectRow(1);
        PressKey(window->memberList(), Qt::Key_Menu);
        EXPECT_TRUE(window->memberPopup().isVisible()) << "the Menu key opens the popup";
        window->memberPopup().hide();
    };
    openPopup();
    for (const char* entry : {"designateMember", "kickMember", "banMember"}) {
        EXPECT_FALSE(window->action(entry).isEnabled()) << entry;
        EXPECT_EQ(window->action(entry).toolTip(),
                  QStringLiteral("The bot holds no operator status in this channel."));
    }
    EXPECT_TRUE(window->action("addToAccessList").isEnabled());

    // Adding the bot's own name with these flags is what the test relies on for operator status;
    // the popup is opened again before the entries are checked.
    bot().chat.channel().AddUser("MorvaBot", UserFlags{0x2}, ProductCode("STAR"));
    openPopup();
    for (const char* entry : {"designateMember", "kickMember", "banMember"})
        EXPECT_TRUE(window->action(entry).isEnabled()) << entry;
}

// Each menu of the bar opens with a letter of its own: two menus on one letter make Alt+letter only
// cycle between them.
TEST_F(MainWindowTest, EveryMenuOfTheBarOpensWithALetterOfItsOwn) {
    start();
    // Holds each menu's shortcut letter in lower case; a failed insert means two menus share a
    // letter.
    std::set<QChar> letters;
    for (const QAction* menu : window->menuBar()->actions()) {
        const qsizetype amp = menu->text().indexOf(u'&');
        ASSERT_GE(amp, 0) << menu->text().toStdString();
        // The letter after the & is taken, so "&File" gives f and "F&avorite Channels" gives a.
        EXPECT_TRUE(letters.insert(menu->text().at(amp + 1).toLower()).second) << menu->text().toStdString();
    }
}

TEST_F(MainWindowTest, AboutShowsNameVersionLicenceAndWhereTheFilesAreInADialog) {
    start();
    const Strings before = chatLines();
    // The dialog is built when About is chosen and is kept by the window while it is open.
    window->action("about").trigger();
    ProcessEvents();
    AboutDialog* about = window->aboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About MorvaChat"));
    EXPECT_EQ(about->nameAndVersion(), QStringLiteral("MorvaChat 1.0"));
    EXPECT_FALSE(about->licence().isEmpty());
    EXPECT_EQ(about->profileFolder().toStdString(), profile.dir().string());
    EXPECT_EQ(about->configPath().toStdString(), (profile.dir() / "config.bot").string());
    EXPECT_EQ(chatLines(), before) << "no banner in the chat pane";

    // A second choice reuses the open dialog instead of building another.
    window->action("about").trigger();
    EXPECT_EQ(window->aboutDialog(), about) << "chosen again, the open dialog comes to the front";
    about->accept();
    ProcessEvents();
    // Deferred deletes are flushed so the accepted dialog is destroyed, after which the window's
    // pointer must read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->aboutDialog(), nullptr);
}

TEST_F(MainWindowTest, ClearChatAndClearWhispersEmptyTheirOwnPane) {
    start();
    // This line goes to the whispers pane only, so Clear Chat must leave it there.
    AddChat(bot().output, bot().output.whispersPane, {{ColorWhite, "psst"}});
    window->action("clearChat").trigger();
    EXPECT_EQ(window->chatView().toPlainText(), QString());
    EXPECT_EQ(ViewLines(window->whispersView()), Strings{"psst"});
    // Chat written after the clear starts a fresh pane, with no title lines.
    AddChat(bot().output, {{ColorWhite, "after"}});
    EXPECT_EQ(chatLines(), Strings{"after"});
    window->action("clearWhispers").trigger();
    EXPECT_EQ(window->whispersView().toPlainText(), QString());
}

TEST_F(MainWindowTest, TheStatusBarCountsTheLinesWaitingAndClearSendQueueEmptiesIt) {
    start();
    EXPECT_EQ(window->queueLabel().text(), QStringLiteral("Send queue: 0 lines waiting"));
    // Text mode and one flood line: after logon the first of three lines leaves at once and the
    // other two wait, hence "2 lines waiting".
    BotConfig& config = bot().settings.editConfig();
    config.Binary = false;
    config.FloodLines = 1;
    bot().connection.Bot_Connect();
    sockets.made[0]->acceptConnect();
    sockets.made[0]->receive(LoggedOnReply(false));
    for (const char* line : {"one", "two", "three"}) bot().connection.SendChat(requests::Raw{line});
    EXPECT_EQ(window->queueLabel().text(), QStringLiteral("Send queue: 2 lines waiting"));
    EXPECT_TRUE(window->queueLabel().isVisible());
    window->action("clearSendQueue").trigger();
    EXPECT_EQ(window->queueLabel().text(), QStringLiteral("Send queue: 0 lines waiting"));
    // The clear reports how many lines were dropped, 2 here.
    EXPECT_EQ(lastChatLine(), "Bot: Send queue cleared: 2 line(s) will not be sent.");
}

TEST_F(MainWindowTest, TheChannelLabelShowsWhatTheCoreSets) {
    start();
    // The channel name arrives as a Windows-1252 byte and is shown decoded, with the member count
    // in brackets.
    bot().chat.channel().enter("Clan \xC4rger");
    addMembers({"Joe", "Jim"});
    EXPECT_EQ(window->channelLabel().text(), QString::fromUtf8("Clan \xC3\x84rger [2]"));
}

TEST_F(MainWindowTest, ExitEndsTheProgramAtOnce) {
    start();
    // runUntilEnd returns the program's exit code, 0 for Exit.
    EXPECT_EQ(runUntilEnd([this] { window->action("exit").trigger(); }), 0);
}

TEST_F(MainWindowTest, ClosingTheWindowTakesTheIconAwayAndEndsTheProgram) {
    start();
    // The tray icon is shown first so that closing must take it away.
    window->sysTray().trayIcon().show();
    EXPECT_EQ(runUntilEnd([this] { window->close(); }), 0);
    EXPECT_FALSE(window->sysTray().inSysTray());
}

}  // namespace
}  // namespace morva::testing
