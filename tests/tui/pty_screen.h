#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace morva::testing {

// One cell of the emulated screen as a user would see it.
struct ScreenCell {
    // UTF-8, with any combining marks; empty on the right half of a double-width character.
    std::string text;
    // 2 on the left half of a double-width character, 0 on its right half.
    int width = 1;
    // None: the terminal's default colour.
    std::optional<Rgb> color, background;
    bool bold = false;
    bool reverse = false;
};

struct ScreenPosition {
    int row = 0, column = 0;
    friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};

// The colour xterm shows for an index of its 256 (16 named colours, the 6x6x6 cube, 24 greys).
// libvterm's own cube is not xterm's, so indexed colours are resolved here.
Rgb XtermColor(int index);

// Whether the terminal's modes are the same (a program that changes them restores them at its end);
// the failure names the fields that differ.
::testing::AssertionResult SameModes(const termios& expected, const termios& actual);

// A program run in a pseudo-terminal of a fixed size whose output drives a terminal emulator
// (libvterm, playing xterm-256color), so that a test reads the screen the user would see. Nothing
// runs in the background: the program's output is read while a test waits (waitFor, waitQuiet,
// waitExit), in real time, as in any test against a real process.
class PtyScreen {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout = std::chrono::seconds(20);

    // Opens the pseudo-terminal at once, so that its modes can be read before the program starts.
    PtyScreen(int rows, int columns);
    ~PtyScreen();
    PtyScreen(const PtyScreen&) = delete;
    PtyScreen& operator=(const PtyScreen&) = delete;

    // Runs program (looked up in PATH) with the pseudo-terminal as its controlling terminal and its
    // standard input, output and error, in a session of its own. The environment is this process's,
    // less what describes another terminal (LINES, COLUMNS, COLORTERM, NO_COLOR, LC_ALL, LC_CTYPE), with
    // TERM=xterm-256color and LANG=C.UTF-8; environment entries ("NAME=VALUE", or "NAME" to remove
    // one) come last. Once per screen.
    void start(const std::string& program, const std::vector<std::string>& args = {},
               const std::vector<std::string>& environment = {});

    // What the user types: bytes as they are, or a key as xterm sends it in the modes the program set
    // (application cursor keys, keypad), e.g. pressKey(VTERM_KEY_UP, VTERM_MOD_SHIFT),
    // pressKey(VTermKey(VTERM_KEY_FUNCTION(2))), pressChar('b', VTERM_MOD_ALT). Whatever the
    // program does not take yet is sent while waiting.
    void type(std::string_view bytes);
    void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
    void pressChar(char32_t c, VTermModifier modifiers = VTERM_MOD_NONE);

    // Reads the program's output until done() holds. On a timeout, or when the program's terminal
    // closes first, the failure names what was awaited and shows the screen.
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, std::string_view what,
                                       std::chrono::milliseconds timeout = DefaultTimeout);
    // ... until one row holds text.
    ::testing::AssertionResult waitForText(std::string_view text,
                                           std::chrono::milliseconds timeout = DefaultTimeout);
    // ... until the program has written nothing for a while (a frame is complete); false when it
    // kept writing until the timeout.
    bool waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout = DefaultTimeout);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // A row as UTF-8 without its trailing blanks; a double-width character appears once.
    std::string row(int y) const;
    // Every row as row() gives it.
    std::vector<std::string> rows() const;
    // The whole screen framed, with the cursor and the modes, for failure messages.
    std::string screenText() const;
    ScreenCell cell(int y, int x) const;
    ScreenPosition cursor() const;
    bool altScreen() const { return altScreen_; }
    bool cursorVisible() const { return cursorVisible_; }

    // Sets the terminal's size as a window would: the program gets SIGWINCH.
    void resize(int rows, int columns);
    void signal(int sig);
    // The exit status, 128 + the signal's number when a signal ended the program (as a shell says),
    // or none when it still runs at the timeout. Output written before the end is read.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = DefaultTimeout);
    // The terminal's modes (those the program sets and should restore), readable before the start and
    // after the end.
    termios modes() const;

private:
    static void Reply(const char* bytes, std::size_t length, void* self);
    static int TerminalProperty(VTermProp property, VTermValue* value, void* self);

    bool running() const;
    std::string rowText(int y) const;
    void readAvailable();
    void pump(std::chrono::milliseconds timeout);
    void flush();

    int rows_, columns_;
    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
    VTerm* terminal_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string unsent_;
    std::string closedBecause_;  // set once the terminal can be read no more
    std::string typingLost_;     // set when typed bytes could not be sent
    std::size_t received_ = 0;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
};

}  // namespace morva::testing
