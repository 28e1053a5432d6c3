// The window on a real X server (Xvfb) with a real tray host (trayer), as a user's desktop runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bot/startup.h"
#include "chat/chat.h"
#include "chat/event_processor.h"
#include "chat/whisper_window_actions.h"
#include "sessions/chat_event.h"
#include "support/bot_fixture.h"
#include "support/child_process.h"
#include "support/config_text.h"
#include "support/fake_socket.h"
#include "support/virtual_clock.h"
#include "ui/main_window.h"
#include "ui/member_list.h"
#include "ui/whisper_form.h"

namespace morva::testing {
namespace {

// Looks only in /usr/bin, where the child processes below are started from, so a tool found
// elsewhere on PATH counts as missing.
bool installed(const char* program) {
    return std::filesystem::exists(std::string("/usr/bin/") + program);
}

// Pumps Qt events in slices of up to 20 ms with a 5 ms sleep between. Past the timeout it tests
// the condition once more, so a condition that turns true at the last moment still passes. With an
// always-false condition it works as a fixed wait of timeoutMs.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ::usleep(5000);
    }
    return true;
}

// Each test starts its own X server, and a tray host when asked, then builds the application and
// main window on that server.
class XvfbDesktop : public ::testing::Test {
protected:
    void startDesktop(bool withTray) {
        if (!installed("Xvfb") || (withTray && !installed("trayer")) || !installed("xdotool"))
            GTEST_SKIP() << "needs Xvfb, trayer and xdotool (scripts/setup.sh installs them)";
        // Xvfb picks a free display and writes its number; its warnings stay out of that answer.
        xvfb = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c",
            "exec /usr/bin/Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null"});
        ASSERT_TRUE(xvfb->waitForOutput("\n")) << xvfb->output();
        // With -displayfd 1, Xvfb writes its display number and a newline once it accepts clients,
        // so an answer of 7 gives ":7".
        display = ":" + xvfb->output().substr(0, xvfb->output().find('\n'));
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (withTray) {
            tray = std::make_unique<ChildProcess>(std::vector<std::string>{
                "/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                "32", "--transparent", "false", "--SetDockType", "true"});
        }
        // QApplication keeps references to argc and argv for as long as it exists, so they are
        // statics rather than locals that would end with this call.
        static int argc = 1;
        static char name[] = "test_desktop";
        static char* argv[] = {name, nullptr};
        // Built only after DISPLAY and QT_QPA_PLATFORM are set, because the xcb platform connects
        // to the display while the application is constructed.
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        // The configuration is in the profile folder before the window is built over that folder.
        profile.write("config.bot", ValidConfig());
        window = std::make_unique<MainWindow>(clock, sockets, sockets, clock, profile.dir());
        StartBot(window->bot());
        window->show();
        ASSERT_TRUE(runUntil([&] { return window->isVisible(); }));
    }
    // Widgets are destroyed before the QApplication they need, and the tray host, a client of the
    // X server, is stopped before the server.
    void TearDown() override {
        window.reset();
        app.reset();
        // A terminated X server removes its lock file; a killed one would leave it behind.
        if (tray) tray->signalAndWait(SIGTERM);
        if (xvfb) xvfb->signalAndWait(SIGTERM);
    }
    // A double-click as the user makes it, through the X server.
    void doubleClickAt(QPoint point) {
        // Moves the pointer to screen coordinates and presses button 1 twice, 80 ms apart, so the
        // clicks count as one double click.
        ChildProcess click({"/usr/bin/xdotool", "mousemove", std::to_string(point.x()),
                            std::to_string(point.y()), "click", "--repeat", "2", "--delay", "80", "1"});
        // Waits up to five seconds for xdotool to finish, so the clicks have been sent before the
        // caller starts polling.
        click.signalAndWait(0, std::chrono::seconds(5));
    }

    TempProfile profile;
    VirtualClock clock;
    FakeSocketFactory sockets;
    std::unique_ptr<ChildProcess> xvfb, tray;
    std::string display;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<MainWindow> window;
};

TEST_F(XvfbDesktop, MinimisingPutsTheIconInTheTrayAndADoubleClickBringsTheWindowBack) {
    startDesktop(true);
    ASSERT_TRUE(runUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "trayer did not start";
    // A known name and channel give the caption that is compared after minimising.
    window->bot().chat.loggedOnAs("bot1");
    window->bot().chat.channel().enter("lobby");
    window->setWindowState(Qt::WindowMinimized);
    // Minimising goes to the tray: the icon is shown and the window hidden.
    ASSERT_TRUE(runUntil([&] { return window->sysTray().inSysTray() && !window->isVisible(); }));
    EXPECT_EQ(window->windowTitle().toStdString(), "bot1 in channel lobby.");
    // The tray sits at the screen's top right; until the icon is embedded there it has no place.
    ASSERT_TRUE(runUntil([&] { return window->sysTray().trayIcon().geometry().x() > 0; }))
        << "the icon was not embedded in the tray";
    // The icon's geometry is in screen coordinates, which is what xdotool's mousemove takes.
    doubleClickAt(window->sysTray().trayIcon().geometry().center());
    EXPECT_TRUE(runUntil([&] { return window->isVisible() && !window->sysTray().inSysTray(); }));
    EXPECT_FALSE(window->isMinimized());
}

// Offscreen, every window shown is activated; a real X server shows what the window asks for.
TEST_F(XvfbDesktop, AnArrivingWhisperOpensItsWindowWithoutTakingTheKeyboard) {
    startDesktop(false);
    window->bot().settings.editConfig().WhisperWindow = true;
    // The main window holds the keyboard first, so that it still holding the keyboard after the
    // whisper shows something.
    window->activateWindow();
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == window.get(); }));
    // Half-typed text stands for a user in mid-line, whose focus the new whisper window must not
    // take.
    window->inputLine().setText(QStringLiteral("half typed"));
    ChatEvent whisper;
    whisper.id = EventId::Whisper;
    whisper.name = "carol";
    whisper.text = "psst";
    ProcessEventLine(window->bot().chat, whisper);
    ASSERT_TRUE(runUntil([&] { return window->whisperForm(0) && window->whisperForm(0)->isVisible(); }));
    runUntil([] { return false; }, 300);
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QApplication::focusWidget(), &window->inputLine());

    // Carol becomes a member so that a row can be selected; the existing form 0 is expected to be
    // the one raised.
    window->bot().chat.channel().AddUser("carol", UserFlags{0x10}, ProductCode("STAR"));
    window->memberList().selectRow(1);
    WhisperToSelected(window->bot().chat);
    EXPECT_TRUE(runUntil([&] { return QApplication::activeWindow() == window->whisperForm(0); }))
        << "opened from the popup, it comes to the front";
}

// Sized by the X server as a user drags it, the window keeps its controls against its edges and its
// status bar at full height.
TEST_F(XvfbDesktop, ResizedThroughTheXServerTheControlsReachTheEdges) {
    startDesktop(false);
    const QSize sizes[] = {{1100, 760}, {window->minimumWidth(), window->minimumHeight()}, {960, 640}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        // Resized by window id through the X server, as a drag would do it, not through Qt's
        // resize().
        ChildProcess resize({"/usr/bin/xdotool", "windowsize", std::to_string(window->winId()),
                             std::to_string(size.width()), std::to_string(size.height())});
        resize.signalAndWait(0, std::chrono::seconds(5));
        // Qt reports the new size only after it has processed the X server's configure event.
        ASSERT_TRUE(runUntil([&] { return window->size() == size; })) << "the X server did not resize";
        runUntil([] { return false; }, 100);
        const QRect client = window->centralWidget()->rect();
        // Each control may stop at most 2 pixels short of the central widget's right or bottom
        // edge.
        EXPECT_LE(client.right() - window->memberList().geometry().right(), 2);
        EXPECT_LE(client.bottom() - window->inputLine().geometry().bottom(), 2);
        EXPECT_GE(window->statusBar()->height(), window->queueLabel().sizeHint().height());
    }
}

TEST_F(XvfbDesktop, WithoutATrayMinimisingJustMinimises) {
    startDesktop(false);
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(runUntil([&] { return window->isMinimized(); }));
    runUntil([] { return false; }, 300);
    // With no tray to go to, the window stays minimised instead of hiding.
    EXPECT_FALSE(window->sysTray().inSysTray());
    // Nothing has been logged on or entered, so the name and the channel in the caption are both
    // empty.
    EXPECT_EQ(window->windowTitle().toStdString(), " in channel .") << "the caption is the tip all the same";
}

}  // namespace
}  // namespace morva::testing
