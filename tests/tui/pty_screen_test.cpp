/*
 * Runs small sh scripts inside PtyScreen, a pseudo-terminal harness, and checks what it reads
 * back. It covers text, colours and attributes per cell, wide characters, cursor and
 * alternate-screen state, terminal modes, the terminal's replies, key encodings, resizes, exit
 * statuses and the environment the program gets. Each test makes a screen of fixed rows and
 * columns and starts the program. Output arrives asynchronously, so the test then blocks on
 * waitForText, waitFor, waitQuiet or waitExit before it reads rows, cells, the cursor or modes. A
 * failed waitForText result is false and carries a message that shows the screen.
 */
#include "pty_screen.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tui/text_width.h"

namespace morva::testing {
namespace {

using namespace std::chrono_literals;

// The harness against sh and the base system's small programs, which do exactly what they are told.
class PtyScreenTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }

    // Wraps the script as sh -c SCRIPT. env is handed to start unchanged, so its entries follow
    // start's rules for NAME=VALUE and bare NAME, as the environment test below shows.
    static void Run(PtyScreen& screen, const std::string& script, const std::vector<std::string>& env = {}) {
        screen.start("sh", {"-c", script}, env);
    }
};

TEST_F(PtyScreenTest, ReadsBackTextColoursBoldAndReverse) {
    // One row per SGR parameter string, giving the colour, background, bold and reverse that the
    // printed letter's cell must report. An empty optional means the terminal's default colour.
    const struct {
        const char* sgr;
        std::optional<Rgb> color, background;
        bool bold, reverse;
    } cases[] = {
        {"", {}, {}, false, false},
        {"31", RGB(205, 0, 0), {}, false, false},
        {"94", RGB(92, 92, 255), {}, false, false},
        {"38;5;196", RGB(255, 0, 0), {}, false, false},
        {"38;5;67", RGB(95, 135, 175), {}, false, false},  // xterm's cube, not libvterm's own
        {"38;5;244", RGB(128, 128, 128), {}, false, false},
        {"38;2;1;2;3", RGB(1, 2, 3), {}, false, false},
        {"44", {}, RGB(0, 0, 238), false, false},
        {"48;5;22;38;2;250;251;252", RGB(250, 251, 252), RGB(0, 95, 0), false, false},
        {"1", {}, {}, true, false},
        {"7", {}, {}, false, true},
        {"1;7;38;5;21", RGB(0, 0, 255), {}, true, true},
    };
    // Builds one printf that writes one letter per case: the 12 cases give a to l, which fits
    // easily in 30 columns.
    std::string script = "printf '";
    std::string letters;
    for (const auto& c : cases) {
        letters += char('a' + letters.size());
        // Every SGR is prefixed with 0, so each letter starts from a full reset and no attribute
        // leaks from the letter before. The empty case therefore gives plain defaults.
        script += std::string("\\033[0;") + c.sgr + "m" + letters.back();
    }
    script += "\\033[0m'";
    PtyScreen screen(4, 30);
    Run(screen, script);
    ASSERT_TRUE(screen.waitForText(letters));
    EXPECT_EQ(screen.row(0), letters);
    // Indexed colours follow xterm's table: 196 is 16 + 5*36, which is the cube's top red level
    // (255,0,0). 67 is 16 + 1*36 + 2*6 + 3, which gives the cube levels 95,135,175. 244 is on the
    // grey ramp at 8 + 10*(244-232), which is 128.
    for (int x = 0; x < int(std::size(cases)); ++x) {
        const ScreenCell cell = screen.cell(0, x);
        SCOPED_TRACE(std::string("SGR ") + cases[x].sgr);
        EXPECT_EQ(cell.text, std::string(1, letters[x]));
        EXPECT_EQ(cell.color, cases[x].color);
        EXPECT_EQ(cell.background, cases[x].background);
        EXPECT_EQ(cell.bold, cases[x].bold);
        EXPECT_EQ(cell.reverse, cases[x].reverse);
    }
    // Column 12 lies past the last letter and after the closing reset, so it must show the default
    // colour again.
    EXPECT_EQ(screen.cell(0, int(std::size(cases))).color, std::nullopt);
}

TEST_F(PtyScreenTest, MeasuresDoubleWidthCharactersAndKeepsCombiningMarks) {
    PtyScreen screen(3, 10);
    // The bytes before x are two characters that the terminal lays out two columns each. On the
    // second line, e is followed by two bytes that must stay in e's cell.
    Run(screen, "printf '\xe4\xbd\xa0\xe5\xa5\xbdx\\r\\ne\xcc\x81!'");
    ASSERT_TRUE(screen.waitForText("!"));
    EXPECT_EQ(screen.row(0), "\xe4\xbd\xa0\xe5\xa5\xbdx");
    EXPECT_EQ(screen.row(1), "e\xcc\x81!");
    const struct {
        int x;
        std::string text;
        int width;
    } cells[] = {
        {0, "\xe4\xbd\xa0", 2}, {1, "", 0}, {2, "\xe5\xa5\xbd", 2}, {3, "", 0}, {4, "x", 1}, {5, " ", 1}};
    for (const auto& c : cells) {
        EXPECT_EQ(screen.cell(0, c.x).text, c.text) << "column " << c.x;
        EXPECT_EQ(screen.cell(0, c.x).width, c.width) << "column " << c.x;
    }
    EXPECT_EQ(screen.cell(1, 0).text, "e\xcc\x81");
    // The cursor is at row 1, column 2: e with its mark took one column and ! took the next.
    EXPECT_EQ(screen.cursor(), (ScreenPosition{1, 2}));
}

TEST_F(PtyScreenTest, TheProgramSeesAResizeAndWritesAtTheNewWidth) {
    PtyScreen screen(10, 40);
    // The shell answers SIGWINCH with its new size and a line of 60 zeros. The sleep loop keeps it
    // alive, and the trap can run between sleeps.
    Run(screen, "trap 'stty size; printf \"%060d\\n\" 0' WINCH; stty size; while :; do sleep 0.05; done");
    ASSERT_TRUE(screen.waitForText("10 40"));
    screen.resize(12, 70);
    // The harness's own idea of the size changes at once, before the program has reacted.
    EXPECT_EQ(screen.rowCount(), 12);
    EXPECT_EQ(screen.columnCount(), 70);
    ASSERT_TRUE(screen.waitForText("12 70"));
    ASSERT_TRUE(screen.waitForText(std::string(60, '0')));  // one row, where 40 columns would wrap it
}

TEST_F(PtyScreenTest, SignalsEndTheProgramWithItsExitStatus) {
    const char* const loop = "printf ready; while :; do sleep 0.05; done";
    const struct {
        const char* script;
        std::function<void(PtyScreen&)> end;
        int status;
    } cases[] = {
        {"printf ready; exit 3", nullptr, 3},
        {"trap 'exit 7' TERM; printf ready; while :; do sleep 0.05; done",
         [](PtyScreen& s) { s.signal(SIGTERM); }, 7},
        {loop, [](PtyScreen& s) { s.signal(SIGTERM); }, 128 + SIGTERM},
        {loop, [](PtyScreen& s) { s.signal(SIGKILL); }, 128 + SIGKILL},
        // Ctrl+C reaches the program only from its controlling terminal, in the foreground.
        {loop, [](PtyScreen& s) { s.type("\x03"); }, 128 + SIGINT},
    };
    // Each case gets a fresh screen, so a program left behind by one case cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        PtyScreen screen(3, 20);
        Run(screen, c.script);
        ASSERT_TRUE(screen.waitForText("ready"));
        if (c.end) {
            // A 100 ms wait that ends with no status shows the program is still running, so the
            // status that follows comes from the end action.
            EXPECT_EQ(screen.waitExit(100ms), std::nullopt);
            c.end(screen);
        }
        EXPECT_EQ(screen.waitExit(), c.status);
    }
}

TEST_F(PtyScreenTest, AProgramThatCannotStartSaysSoAndEndsWith127) {
    PtyScreen screen(3, 60);
    // With no sh in between, the harness itself reports the failed start on the screen and exits
    // with 127.
    screen.start("/nonexistent/program");
    EXPECT_TRUE(screen.waitForText("cannot run /nonexistent/program: No such file"));
    EXPECT_EQ(screen.waitExit(), 127);
}

TEST_F(PtyScreenTest, TracksTheAlternateScreenAndTheCursorsVisibility) {
    PtyScreen screen(5, 40);
    // Each read a blocks the script between stages, so the test can check each state before typing
    // Enter to move on.
    Run(screen,
        "printf 'on the main screen'; read a; printf '\\033[?1049h\\033[?25lon the alternate one'; read a; "
        "printf '\\033[?25h\\033[?1049l'; read a");
    ASSERT_TRUE(screen.waitForText("on the main screen"));
    EXPECT_FALSE(screen.altScreen());
    EXPECT_TRUE(screen.cursorVisible());
    // In the terminal's default mode \r counts as Enter and ends the read, unlike in raw mode
    // further down.
    screen.type("\r");
    ASSERT_TRUE(screen.waitForText("on the alternate one"));
    EXPECT_TRUE(screen.altScreen());
    EXPECT_FALSE(screen.cursorVisible());
    // The alternate screen starts blank, and row() gives a row without its trailing blanks.
    EXPECT_EQ(screen.row(0), "");
    screen.type("\r");
    // Leaving the alternate screen prints no text, so the wait is on the flag itself.
    ASSERT_TRUE(screen.waitFor([&] { return !screen.altScreen(); }, "the main screen back"));
    EXPECT_TRUE(screen.cursorVisible());
    // The main screen's contents come back as they were before the switch.
    EXPECT_EQ(screen.rows(), (std::vector<std::string>{"on the main screen", "", "", "", ""}));
}

TEST_F(PtyScreenTest, ReadsTheModesTheProgramSetsAndLeaves) {
    const struct {
        const char* script;
        bool restored;
    } cases[] = {
        {"saved=$(stty -g); stty raw -echo; printf raw; read a; stty \"$saved\"", true},
        {"stty raw -echo; printf raw; read a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        PtyScreen screen(3, 20);
        // The modes can be read before any program has started, and they start canonical.
        const termios before = screen.modes();
        EXPECT_TRUE(before.c_lflag & ICANON);
        Run(screen, c.script);
        ASSERT_TRUE(screen.waitForText("raw"));
        EXPECT_FALSE(screen.modes().c_lflag & (ICANON | ECHO));
        screen.type("\n");  // raw: Enter's \r would not end the line
        ASSERT_EQ(screen.waitExit(), 0);
        // The modes are still readable after the program has exited. They match the starting modes
        // only when the script restored them.
        EXPECT_EQ(bool(SameModes(before, screen.modes())), c.restored);
    }
}

TEST_F(PtyScreenTest, SendsTheTerminalsRepliesToTheProgram) {
    PtyScreen screen(5, 40);
    Run(screen,
        "stty raw -echo; printf '\\033[3;5H\\033[6n'; printf \"got%s\" \"$(dd bs=16 count=1 2>/dev/null | od "
        "-An -tx1)\"");
    EXPECT_TRUE(screen.waitForText("got 1b 5b 33 3b 35 52"));  // ESC [ 3 ; 5 R
}

// The bytes the program receives for one key, in xterm's normal or application cursor key mode.
std::string KeyBytes(const std::function<void(PtyScreen&)>& press, bool applicationKeys) {
    // Prints ready and a line break, so the hex of the key appears alone on row 1. The final dot
    // marks that all of it has been printed.
    PtyScreen screen(3, 60);
    screen.start("sh",
                 {"-c", std::string("stty raw -echo; ") + (applicationKeys ? "printf '\\033[?1h'; " : "") +
                            "printf 'ready\\r\\n'; printf \"got%s.\" \"$(dd bs=16 count=1 2>/dev/null | "
                            "od -An -tx1)\""});
    // These two strings never equal an expected "got ..." line, so a failed start or a missing key
    // shows up in the test's output.
    if (!screen.waitForText("ready")) return "(no start)";
    press(screen);
    if (!screen.waitForText(".")) return "(nothing)";
    return screen.row(1);
}

TEST_F(PtyScreenTest, PressesKeysAsXtermSendsThemInTheModeTheProgramSet) {
    const struct {
        std::function<void(PtyScreen&)> press;
        bool applicationKeys;
        const char* bytes;
    } cases[] = {
        {[](PtyScreen& s) { s.pressKey(VTERM_KEY_UP); }, false, "1b 5b 41"},
        {[](PtyScreen& s) { s.pressKey(VTERM_KEY_UP); }, true, "1b 4f 41"},
        {[](PtyScreen& s) { s.pressKey(VTERM_KEY_UP, VTERM_MOD_SHIFT); }, false, "1b 5b 31 3b 32 41"},
        {[](PtyScreen& s) { s.pressKey(VTERM_KEY_PAGEUP); }, false, "1b 5b 35 7e"},
        {[](PtyScreen& s) { s.pressKey(VTermKey(VTERM_KEY_FUNCTION(2))); }, false, "1b 4f 51"},
        {[](PtyScreen& s) { s.pressChar('b', VTERM_MOD_ALT); }, false, "1b 62"},
        {[](PtyScreen& s) { s.pressChar('a', VTERM_MOD_CTRL); }, false, "01"},
        {[](PtyScreen& s) { s.pressChar(U'\u00e9'); }, false, "c3 a9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyBytes(c.press, c.applicationKeys), std::string("got ") + c.bytes + ".");
}

TEST_F(PtyScreenTest, WaitingForTextThatNeverComesTimesOutShowingTheScreen) {
    PtyScreen screen(3, 20);
    Run(screen, "printf 'something else'; sleep 30");
    // Waits only 300 ms, while the program sleeps for 30 s, so the wait can only time out.
    const auto result = screen.waitForText("hello", 300ms);
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("timed out after 300 ms waiting for \"hello\" on the screen"), std::string::npos)
        << message;
    // The message shows each row numbered and padded to the screen's 20 columns between bars:
    // "something else" takes 14 of them and 6 blanks follow.
    EXPECT_NE(message.find(" 0|something else      |"), std::string::npos) << message;
}

TEST_F(PtyScreenTest, WaitingOnAProgramThatEndedFailsAtOnce) {
    PtyScreen screen(3, 20);
    Run(screen, "printf bye");
    const auto start = std::chrono::steady_clock::now();
    const auto result = screen.waitForText("hello");
    // Once the terminal has closed, the wait fails at once instead of running to its default
    // timeout. The 10 s bound checks that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("terminal closed while waiting for \"hello\""), std::string::npos) << message;
    EXPECT_NE(message.find(" 0|bye"), std::string::npos) << message;
}

TEST_F(PtyScreenTest, WaitsUntilTheProgramIsQuiet) {
    PtyScreen still(3, 20), busy(3, 20);
    Run(still, "printf once; sleep 30");
    Run(busy, "while :; do printf x; sleep 0.05; done");
    EXPECT_TRUE(still.waitQuiet(200ms, 5s));
    EXPECT_EQ(still.row(0), "once");
    // The busy program prints every 50 ms, so it is never still for 500 ms within 1.5 s.
    EXPECT_FALSE(busy.waitQuiet(500ms, 1500ms));
}

TEST_F(PtyScreenTest, GivesTheProgramATerminalsEnvironment) {
    ::setenv("NO_COLOR", "1", 1);
    ::setenv("COLUMNS", "132", 1);
    const struct {
        std::vector<std::string> env;
        const char* seen;
    } cases[] = {
        {{}, "[xterm-256color|C.UTF-8|-|-|-]"},
        {{"LANG=C", "NO_COLOR=yes", "EXTRA=x", "TERM"}, "[-|C|yes|-|x]"},
    };
    for (const auto& c : cases) {
        PtyScreen screen(3, 40);
        Run(screen,
            "printf '[%s|%s|%s|%s|%s]' \"${TERM--}\" \"${LANG--}\" \"${NO_COLOR--}\" \"${COLUMNS--}\" "
            "\"${EXTRA--}\"",
            c.env);
        EXPECT_TRUE(screen.waitForText(c.seen));
    }
    ::unsetenv("NO_COLOR");
    ::unsetenv("COLUMNS");
}

}  // namespace
}  // namespace morva::testing
