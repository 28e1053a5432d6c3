#include "tui/tui_face.h"

#include <QCoreApplication>
#include <csignal>

#include "bot/bot.h"
#include "bot/startup.h"
#include "platform/installed_files.h"
#include "platform/system_clock.h"
#include "qt/qt_message_socket.h"
#include "qt/qt_socket.h"
#include "qt/qt_timer.h"
#include "qt/quit_on_signals.h"
#include "tui/crash_restore.h"
#include "tui/curses_screen.h"
#include "tui/full_screen.h"
#include "tui/redraw_pacer.h"
#include "tui/stdin_keys.h"
#include "tui/text_width.h"

namespace morva {

int RunFullScreenFace(const std::filesystem::path& profileDir) {
    UseUtf8Widths();
    RestoreTerminalOnCrash();
    QtTimerFactory timers;
    SystemClock clock;
    // Every change marks the screen; the pacer draws once the work at hand is done.
    std::function<void()> changed = [] {};
    const auto markChanged = [&changed] { changed(); };
    TuiPane chat, whispers;
    chat.setChangeListener(markChanged);
    whispers.setChangeListener(markChanged);
    MemoryMemberView members;
    TuiShell shell(markChanged, [] { QCoreApplication::exit(0); });
    QtSocketFactory sockets;
    QtMessageSocketFactory messageSockets;
    // Made before the bot, so that it outlives whatever the bot reports while it shuts down.
    StatusFacts status;
    Bot bot(Ports{timers, sockets, messageSockets, clock, chat, whispers, members, shell}, profileDir);
    if (const auto guide = InstalledFile(MORVA_DOCS_FROM_PROGRAM, "scripting.md"))
        bot.settings.setScriptingGuide(guide->string());

    bot.events.observe([&](const CoreEvent& event) {
        status.observe(event, clock);
        changed();
    });
    CursesScreen screen;
    FullScreen ui({bot, chat, whispers, members, shell, status}, markChanged);
    RedrawPacer pacer(timers, clock, [&] {
        CellGrid grid(screen.rows(), screen.columns());
        ui.draw(grid);
        screen.show(grid, ui.cursorRow(), ui.cursorColumn());
    });
    changed = [&pacer] { pacer.changed(); };

    QuitOnSignals();
    // The ssh connection dropped: end as on SIGTERM, unless the program was started not to hear it.
    OnSignals(
        {SIGHUP}, [] { QCoreApplication::exit(0); }, true);
    OnSignals({SIGWINCH}, [&] {
        screen.resize();
        pacer.drawNow();
    });
    const StdinKeys keys(
        timers,
        [&](const Key& key) {
            if (!ui.key(key)) QCoreApplication::exit(0);
        },
        [] { QCoreApplication::exit(0); });
    pacer.drawNow();
    StartBot(bot);
    const int exitStatus = QCoreApplication::exec();
    // What the bot shows while it shuts down goes nowhere: the screen is going.
    changed = [] {};
    return exitStatus;
}

}  // namespace morva
