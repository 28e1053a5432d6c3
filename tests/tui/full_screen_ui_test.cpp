// The full-screen UI as an operator sees it: the real program in a pseudo-terminal against the test
// server, its screen read through a terminal emulator.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>

#include <string>

#include "pty_screen.h"
#include "settings/ini_text.h"
#include "support/bot_fixture.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets its own test server with the accounts bot1 and alice, a temporary profile
// directory, and a pseudo-terminal screen made anew by each call to start. EnsureQtApp runs for
// every test so that the processEvents calls in the waits have an application to serve.
class FullScreenUi : public ::testing::Test {
protected:
    FullScreenUi() { EnsureQtApp(); }

    // The bot in a terminal of that size, whisper windows on as asked, once it is in the channel.
    void start(int rows, int columns, bool whisperWindows = false,
               std::vector<std::string> environment = {}) {
        // The port is the one this test's server listens on, so each test's bot talks only to its
        // own server.
        std::string config = WireConfig(server.port(), true);
        config = IniWrite(config, "Profile", "WhisperWindow", whisperWindows ? "True" : "False");
        // profileKeys is read here, so a test sets it before calling start; its keys are written
        // after WhisperWindow.
        for (const auto& [key, value] : profileKeys) config = IniWrite(config, "Profile", key, value);
        profile.write("config.bot", config);
        screen = std::make_unique<PtyScreen>(rows, columns);
        // The terminal modes are taken before the program runs so that FullScreenEnds can compare
        // them once it has exited.
        modesBefore = screen->modes();
        screen->start(MORVACHAT_PATH, {"--terminal", "--profile", profile.dir().string()}, environment);
        // Returning only after the join line means the member list and the status line have
        // something to show before any test looks at them.
        ASSERT_TRUE(waitFor("Joined channel: Mod Test"));
    }
    // Waits for text on a row of the screen; the test's own sockets are served meanwhile.
    ::testing::AssertionResult waitFor(std::string_view text) {
        return screen->waitFor(
            [&] {
                // Without this the test's TextPeer sockets would not be read or written while the
                // screen is polled, and alice's lines would not reach the server.
                QCoreApplication::processEvents();
                for (const std::string& row : screen->rows())
                    if (row.find(text) != std::string::npos) return true;
                return false;
            },
            text);
    }
    ::testing::AssertionResult waitForRow(int row, std::string_view text) {
        return screen->waitFor(
            [&] {
                QCoreApplication::processEvents();
                return screen->row(row).find(text) != std::string::npos;
            },
            "row " + std::to_string(row) + ": " + std::string(text));
    }
    // The input line is the bottom row and the status line the one above it: rows 23 and 22 on a
    // 24-row screen.
    std::string lastRow() const { return screen->row(screen->rowCount() - 1); }
    std::string statusRow() const { return screen->row(screen->rowCount() - 2); }

    // The server's flood quota counts a millisecond back, so that a peer may talk line after line.
    // More of config.bot's [Profile] keys for the next start.
    std::vector<std::pair<std::string, std::string>> profileKeys;
    TestServerProcess server{{"--account", "bot1:Secret", "--account", "alice:x", "--flood-window", "1"}};
    TempProfile profile;
    std::unique_ptr<PtyScreen> screen;
    // Zeroed until start records the modes of the fresh screen.
    termios modesBefore{};
};

TEST_F(FullScreenUi, LaysOutTitlePanesMembersStatusAndInputAtEachSize) {
    // Each size runs a new program on a new screen; the one before was ended with SIGTERM at the
    // end of the loop body, while the server stays up.
    for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{60, 200}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        start(rows, columns);
        EXPECT_TRUE(waitFor("Mod Test [1]")) << "the member list's header";
        EXPECT_NE(screen->row(0).find("Morva Chat v1.0"), std::string::npos) << screen->screenText();
        EXPECT_TRUE(screen->cell(0, 0).reverse) << "the title is a bar";
        // rows - 2 is the status row: row 22 at 24x80, row 58 at 60x200.
        EXPECT_TRUE(waitForRow(rows - 2, "Logged on 127.0.0.1:" + std::to_string(server.port())));
        EXPECT_NE(statusRow().find("Mod Test (1)"), std::string::npos) << statusRow();
        EXPECT_NE(statusRow().find("operator"), std::string::npos) << statusRow();
        EXPECT_TRUE(screen->waitFor(
            [&] {
                // The prompt is ">" and a blank, so an empty line leaves the cursor at column 2 of
                // the last row.
                return lastRow() == ">" && screen->cursor() == ScreenPosition{rows - 1, 2};
            },
            "an empty input line with the cursor in it"));
        // SIGTERM is an ordinary end, so exit status 0 is expected.
        screen->signal(SIGTERM);
        EXPECT_EQ(screen->waitExit(), 0);
    }
}

TEST_F(FullScreenUi, WithoutTheWhispersPaneTheChatPaneTakesItsRows) {
    profileKeys = {{"WhisperFrame", "False"}};
    start(24, 80);
    TextPeer alice(server.port(), "alice", "Mod Test");
    alice.say("/w bot1 psst");
    // Row 21 is the row just above the status row at 24 rows; the chat pane reaches it only when
    // no whispers pane takes rows below it.
    EXPECT_TRUE(waitForRow(21, "Whisper from: alice: psst")) << "the chat pane's last row";
    for (const std::string& row : screen->rows()) EXPECT_EQ(row.find("whispers"), std::string::npos) << row;
}

TEST_F(FullScreenUi, EditsTheLineWithReadlineKeysSendsItAndRecallsIt) {
    start(24, 80);
    TextPeer alice(server.port(), "alice", "Mod Test");
    // Two members means alice is in the list before Tab has to complete her name.
    ASSERT_TRUE(waitFor("Mod Test [2]"));
    screen->type("wrld");
    screen->pressKey(VTERM_KEY_LEFT);
    screen->pressKey(VTERM_KEY_LEFT);
    screen->pressKey(VTERM_KEY_LEFT);
    // After "wrld" the cursor is at 4; three Lefts bring it to 1, so "o" lands after "w" and the
    // word becomes "world".
    screen->type("o");
    screen->type("\x01");  // Ctrl+A
    screen->type("hello ");
    // Ctrl+E goes back to the end; "ali" and Tab complete to the member alice.
    screen->type("\x05 ali\t");  // Ctrl+E, then a name completed
    ASSERT_TRUE(waitForRow(23, "> hello world alice"));
    screen->type("\r");
    // Alice's side sees the sent line as a TALK from bot1 with the text in quotes.
    EXPECT_TRUE(alice.waitFor("1005 TALK bot1 0012 \"hello world alice\""));
    EXPECT_TRUE(waitFor("bot1: hello world alice"));
    EXPECT_TRUE(screen->waitFor([&] { return lastRow() == ">"; }, "the input line emptied"));
    // Up brings back the line just sent, with the cursor at its end.
    screen->pressKey(VTERM_KEY_UP);
    EXPECT_TRUE(waitForRow(23, "> hello world alice"));
    // The first Ctrl+W kills "alice", the second "world ", back to a blank each time, which leaves
    // "hello ".
    screen->type("\x17\x17");  // Ctrl+W twice
    EXPECT_TRUE(waitForRow(23, "> hello "));
    screen->type("\x15");  // Ctrl+U
    // Ctrl+U empties the line; "//qu" and Tab complete to the command //quit, which ends the
    // program with status 0.
    screen->type("//qu\t");
    EXPECT_TRUE(waitForRow(23, "> //quit"));
    screen->type("\r");
    EXPECT_EQ(screen->waitExit(), 0);
}

TEST_F(FullScreenUi, AWhisperOpensAConversationThatWhispersBack) {
    // Whisper windows on, at 100 columns so the status line has room for the conversation's mark.
    start(24, 100, true);
    TextPeer alice(server.port(), "alice", "Mod Test");
    alice.say("/w bot1 psst");
    ASSERT_TRUE(waitFor("*1:alice")) << "the status line marks the unread conversation";
    EXPECT_TRUE(waitFor("Whisper from: alice: psst")) << "the whispers pane has it too";
    // Alt+1 opens conversation 1; its title replaces the program's on row 0.
    screen->pressChar(U'1', VTERM_MOD_ALT);
    ASSERT_TRUE(waitForRow(0, "alice: Whisper window."));
    EXPECT_TRUE(waitFor("[1:alice]"));
    EXPECT_TRUE(waitFor("alice: psst"));
    screen->type("hi there\r");
    EXPECT_TRUE(alice.waitFor("WHISPER bot1 0012 \"hi there\"")) << "typed in the conversation, whispered";
    // Alt+0 goes back to the channel, and the program's title returns to row 0.
    screen->pressChar(U'0', VTERM_MOD_ALT);
    EXPECT_TRUE(waitForRow(0, "Morva Chat v1.0"));
}

TEST_F(FullScreenUi, AViewScrolledUpStaysWhileLinesArriveAndEndReturns) {
    start(24, 80);
    TextPeer alice(server.port(), "alice", "Mod Test");
    // A line at a time, each seen before the next: the server's flood quota stays out of the way.
    for (int i = 1; i <= 40; ++i) {
        alice.say("line " + std::to_string(i));
        ASSERT_TRUE(waitFor("alice: line " + std::to_string(i)));
    }
    screen->pressKey(VTERM_KEY_PAGEUP);
    ASSERT_TRUE(screen->waitFor([&] { return screen->row(16).find("alice: line 40") == std::string::npos; },
                                "the view moved up"));
    // A frame comes through the terminal in pieces: the picture is taken once it is whole.
    ASSERT_TRUE(screen->waitQuiet(200ms));
    const std::vector<std::string> before = screen->rows();
    for (int i = 41; i <= 45; ++i) {
        alice.say("line " + std::to_string(i));
        ASSERT_TRUE(waitFor(std::to_string(i - 40) + " new below"));
    }
    // Rows 1 to 9 must match the picture taken before: the view does not follow new lines.
    for (int row = 1; row < 10; ++row)
        EXPECT_EQ(screen->row(row), before[static_cast<std::size_t>(row)]) << row;
    screen->pressKey(VTERM_KEY_END);
    EXPECT_TRUE(waitFor("alice: line 45"));
    // End goes back to the newest line and the count leaves the status row.
    EXPECT_EQ(statusRow().find("new below"), std::string::npos);
}

TEST_F(FullScreenUi, FindSearchesBackwardsAndHighlightsTheMatch) {
    start(24, 80);
    TextPeer alice(server.port(), "alice", "Mod Test");
    for (int i = 1; i <= 30; ++i) {
        alice.say((i == 3 ? "the Needle in line " : "line ") + std::to_string(i));
        ASSERT_TRUE(waitFor(" line " + std::to_string(i)));
    }
    screen->type("//find needle\r");
    ASSERT_TRUE(waitFor("alice: the Needle in line 3"));
    EXPECT_TRUE(waitForRow(23, "find: needle"));
    // Looks in rows 1 to 16 only and reports whether the first cell of the first match is in
    // reverse video; false when the text is on none of them.
    const auto highlighted = [&](const std::string& text) {
        for (int row = 1; row < 17; ++row) {
            const std::size_t at = screen->row(row).find(text);
            if (at != std::string::npos) return screen->cell(row, static_cast<int>(at)).reverse;
        }
        return false;
    };
    // Only the matched word is highlighted: the rest of its line is not.
    EXPECT_TRUE(highlighted("Needle")) << screen->screenText();
    EXPECT_FALSE(highlighted("in line 3"));
    screen->type("\x1b");  // Escape ends the search where it stands
    EXPECT_TRUE(waitForRow(23, ">"));
    screen->pressKey(VTERM_KEY_END);
    EXPECT_TRUE(waitFor("alice: line 30"));

    screen->type("\x06");  // Ctrl+F at the end of the line: a search of its own
    EXPECT_TRUE(waitForRow(23, "find:"));
    screen->type("line 2\r");
    EXPECT_TRUE(screen->waitFor([&] { return highlighted("line 29"); }, "the newest match highlighted"));
    screen->type("\r");
    EXPECT_TRUE(
        screen->waitFor([&] { return highlighted("line 28"); }, "Enter goes on to the next older one"));
    screen->type("\x1b");  // alone: a key after it at once would make it Alt
    ASSERT_TRUE(waitForRow(23, ">"));
    // A search with no match says so in the input row and keeps the text searched for.
    screen->type("\x06zzz\r");
    EXPECT_TRUE(waitForRow(23, "find (not found): zzz"));
}

// NO_COLOR asks for no colour at all; a terminal of 8 colours gets the nearest of them.
TEST_F(FullScreenUi, ColoursFollowWhatTheTerminalHasAndNoColor) {
    // Returns the colour of the first cell of the first match on any row; text that is on no row
    // adds a failure and gives nullopt.
    const auto colourOf = [&](const std::string& text) -> std::optional<Rgb> {
        for (int row = 0; row < screen->rowCount(); ++row) {
            const std::size_t at = screen->row(row).find(text);
            if (at != std::string::npos) return screen->cell(row, static_cast<int>(at)).color;
        }
        ADD_FAILURE() << text << " is not on the screen\n" << screen->screenText();
        return std::nullopt;
    };
    // With NO_COLOR the cell must carry no colour at all.
    start(24, 80, false, {"NO_COLOR=1"});
    EXPECT_EQ(colourOf("Joined channel"), std::nullopt);
    screen->signal(SIGTERM);
    ASSERT_EQ(screen->waitExit(), 0);

    // TERM=xterm gives 8 colours, so the colour must be one of xterm's palette entries 0 to 7.
    start(24, 80, false, {"TERM=xterm"});
    const std::optional<Rgb> eight = colourOf("Joined channel");
    ASSERT_TRUE(eight.has_value());
    bool ansi = false;
    for (int index = 0; index < 8; ++index) ansi = ansi || *eight == XtermColor(index);
    EXPECT_TRUE(ansi) << int(eight->r) << "," << int(eight->g) << "," << int(eight->b);

    screen->signal(SIGTERM);
    ASSERT_EQ(screen->waitExit(), 0);
    // The default environment of the screen gives 256 colours, and the colour must differ from the
    // one picked from 8.
    start(24, 80);
    const std::optional<Rgb> full = colourOf("Joined channel");
    ASSERT_TRUE(full.has_value());
    EXPECT_NE(*full, *eight) << "256 colours come nearer to the palette than 8";
}

TEST_F(FullScreenUi, AResizeRedrawsAtOnceAndTheMemberListFoldsAwayWhenNarrow) {
    start(24, 80);
    ASSERT_TRUE(waitFor("Mod Test [1]"));
    // At 30 rows the status row is 28, at 20 rows it is 18; at 60 columns the member list header
    // is no longer on row 1.
    screen->resize(30, 100);
    EXPECT_TRUE(waitForRow(28, "Logged on"));
    EXPECT_TRUE(waitFor("Mod Test [1]"));
    screen->resize(20, 60);
    EXPECT_TRUE(waitForRow(18, "Logged on"));
    EXPECT_TRUE(screen->waitFor([&] { return screen->rows()[1].find("Mod Test [1]") == std::string::npos; },
                                "the member list folded away"));
    // F2 brings the folded member list back.
    screen->pressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
    EXPECT_TRUE(waitFor("Mod Test [1]")) << "F2 shows it again";
}

TEST_F(FullScreenUi, DoubleWidthTextKeepsItsColumns) {
    start(24, 80);
    TextPeer alice(server.port(), "alice", "Mod Test");
    // Four double-width characters, then " wide".
    alice.say("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c wide");
    ASSERT_TRUE(waitFor(" wide"));
    for (int row = 0; row < screen->rowCount(); ++row) {
        const std::string text = screen->row(row);
        const std::size_t at = text.find("alice: ");
        // Only the row holding both alice's name and " wide" is checked; if there is none the test
        // fails after the loop.
        if (at == std::string::npos || text.find(" wide") == std::string::npos) continue;
        int column = 0;
        while (screen->cell(row, column).text != "\xe4\xbd\xa0") ++column;
        EXPECT_EQ(screen->cell(row, column).width, 2);
        // Four characters of width 2 fill columns column to column + 7, so the blank is at + 8 and
        // "w" at + 9.
        EXPECT_EQ(screen->cell(row, column + 8).text, " ");
        EXPECT_EQ(screen->cell(row, column + 9).text, "w") << "four wide characters take eight columns";
        return;
    }
    ADD_FAILURE() << screen->screenText();
}

// Tab to the member list, a member selected, Enter: the popup's entries, those needing operator status
// passed over while the bot holds none.
TEST_F(FullScreenUi, MemberActionsFollowTheBotsOperatorStatus) {
    // Alice joins before the bot starts, so she is first in and holds operator status.
    TextPeer alice(server.port(), "alice", "Mod Test");  // first in: alice holds operator status
    start(24, 80);
    ASSERT_TRUE(waitFor("Mod Test [2]"));
    // Tab moves to the member list, Down selects alice, and Enter opens the popup of actions.
    screen->type("\t");
    screen->pressKey(VTERM_KEY_DOWN);  // alice, the first in the list
    screen->type("\r");
    ASSERT_TRUE(waitFor("no operator status in this channel"));
    screen->type("\r");  // the first entry that may be chosen: Add to acceslist
    EXPECT_TRUE(waitFor("Bot: alice added to acceslist."));

    // Alice designates bot1 and resigns, which hands operator status to the bot; the status row
    // then shows "| operator |".
    alice.say("/designate bot1");
    alice.say("/resign");
    ASSERT_TRUE(waitFor("| operator |"));
    // Enter reopens the popup for alice, who is still selected.
    screen->type("\r");
    ASSERT_TRUE(waitFor("Designate"));
    ASSERT_TRUE(screen->waitQuiet(200ms));
    // Once the bot holds operator status, row 3 must not hold "The bot holds no".
    EXPECT_EQ(screen->rows()[3].find("The bot holds no"), std::string::npos) << screen->screenText();
    screen->pressKey(VTERM_KEY_DOWN);  // Kick, after Designate
    screen->type("\r");
    EXPECT_TRUE(alice.waitFor("alice has been kicked by bot1"));
}

// Every way out leaves the terminal as it was: an ordinary end, and a crash.
struct Ending {
    const char* name;
    int signal;         // sent to the program, or 0
    const char* typed;  // typed instead
    bool crash;
    // Gives each case its name in gtest's messages.
    friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

// The same fixture, run once for each Ending below.
class FullScreenEnds : public FullScreenUi, public ::testing::WithParamInterface<Ending> {};

TEST_P(FullScreenEnds, LeavingTheTerminalAsItWas) {
    start(24, 80);
    // The alternate screen must be on before the ending, or the check after it would prove
    // nothing.
    ASSERT_TRUE(screen->altScreen());
    if (GetParam().signal) screen->signal(GetParam().signal);
    if (GetParam().typed) screen->type(GetParam().typed);
    // nullopt means the program did not exit, and the test stops there.
    const std::optional<int> status = screen->waitExit();
    ASSERT_TRUE(status.has_value());
    // Exit status 0 exactly when the ending is not a crash.
    EXPECT_EQ(status == 0, !GetParam().crash) << "status " << *status << ": only a crash is no success";
    // After any ending the alternate screen is off, the cursor is visible and the terminal modes
    // equal those taken before start.
    EXPECT_FALSE(screen->altScreen());
    EXPECT_TRUE(screen->cursorVisible());
    EXPECT_TRUE(SameModes(modesBefore, screen->modes()));
}

// Seven endings: three signals, Ctrl+C and //quit end normally, while SIGSEGV and SIGABRT are
// crashes; each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Ways, FullScreenEnds,
    ::testing::Values(Ending{"SIGTERM", SIGTERM, nullptr, false}, Ending{"SIGHUP", SIGHUP, nullptr, false},
                      Ending{"SIGINT", SIGINT, nullptr, false}, Ending{"CtrlC", 0, "\x03", false},
                      Ending{"Quit", 0, "//quit\r", false}, Ending{"SIGSEGV", SIGSEGV, nullptr, true},
                      Ending{"SIGABRT", SIGABRT, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva::testing
