/*
 * Assembles and runs the terminal face. One line printer is shared by the chat and whispers panes,
 * and the shell quits the Qt event loop. A Bot is built over the Qt timers, sockets and clock.
 * Standard input then feeds actions and chat lines to the bot until exec() returns. Every object
 * lives on this function's stack for the whole run.
 */
#include "terminal/terminal_face.h"

#include <unistd.h>

#include <QCoreApplication>

#include "bot/bot.h"
#include "bot/startup.h"
#include "moderation/input_enter.h"
#include "platform/installed_files.h"
#include "platform/memory_member_view.h"
#include "platform/system_clock.h"
#include "qt/qt_message_socket.h"
#include "qt/qt_socket.h"
#include "qt/qt_timer.h"
#include "qt/quit_on_signals.h"
#include "terminal/stdin_lines.h"
#include "terminal/terminal_actions.h"
#include "terminal/terminal_pane.h"
#include "terminal/terminal_shell.h"

namespace morva {

int RunTerminalFace(const std::filesystem::path& profileDir) {
    QtTimerFactory timers;
    // One deferred flush for the printer, so a burst of lines costs a single fflush.
    const std::unique_ptr<Deferred> flush = timers.makeDeferred();
    const LinePrinter printer = LinePrinter::forStdout(*flush);
    TerminalPane chat(printer, "");
    TerminalPane whispers(printer, "[whispers] ");
    MemoryMemberView members;
    TerminalShell shell([] { QCoreApplication::exit(0); });
    QtSocketFactory sockets;
    QtMessageSocketFactory messageSockets;
    SystemClock clock;
    Bot bot(Ports{timers, sockets, messageSockets, clock, chat, whispers, members, shell}, profileDir);
    if (const auto guide = InstalledFile(MORVA_DOCS_FROM_PROGRAM, "scripting.md"))
        bot.settings.setScriptingGuide(guide->string());

    TellWhenChatCleared(bot);
    QuitOnSignals();
    StartBot(bot);
    // Created after StartBot has run, so typed lines reach a started bot. It must stay alive until
    // exec() returns.
    const StdinLines input(
        [&bot](const std::string& line) {
            if (RunTerminalAction(bot, line)) return;
            std::string typed = line;
            EnterTypedLine(bot.chat, typed);
        },
        [&bot] { TellTypedLineCut(bot); },
        // Ctrl+D on a terminal is the user's way to end; a headless bot's input may well end at once.
        [&shell] {
            if (::isatty(STDIN_FILENO) == 1) shell.endProgram();
        });
    return QCoreApplication::exec();
}

}  // namespace morva
