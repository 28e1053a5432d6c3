/*
 * Runs the MorvaChat binary with --terminal on a temporary profile as a child process and checks
 * what reaches its output pipe. It covers the title and separator without colour codes, reports on
 * a broken config.bot, what ending input does, and overlong typed lines. Each test ends the child
 * with a signal, //quit or Ctrl+D and checks its exit status; a last test checks the --help text.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "settings/ini_text.h"
#include "support/bot_fixture.h"
#include "support/child_process.h"
#include "support/config_text.h"

namespace morva::testing {
namespace {

// The terminal face as a user runs it: a real process, its output read through a pipe.
class TerminalFaceProcess : public ::testing::Test {
protected:
    ChildProcess start() {
        return ChildProcess({MORVACHAT_PATH, "--terminal", "--profile", profile.dir().string()});
    }
    TempProfile profile;
};

TEST_F(TerminalFaceProcess, PrintsTitleAndSeparatorAndRunsUntilSigterm) {
    profile.write("config.bot", ValidConfig());
    ChildProcess bot = start();
    ASSERT_TRUE(bot.waitForOutput("---------------------------------------\n")) << bot.output();
    EXPECT_EQ(bot.output().find("["), 0u);
    EXPECT_NE(bot.output().find("] Morva Chat v1.0 by Quorin [Binary Edition]\n"), std::string::npos);
    // Output goes to a pipe, so no ANSI escape sequence may appear.
    EXPECT_EQ(bot.output().find("\x1b["), std::string::npos) << "no colour codes into a pipe";
    // On a pipe, end of input does not end the program: the 300 ms wait must time out with the
    // child still running.
    bot.closeInput();
    EXPECT_FALSE(bot.waitForOutput("never printed", std::chrono::milliseconds(300)))
        << "end of input does not stop it";
    EXPECT_EQ(bot.signalAndWait(SIGTERM), 0);
}

TEST_F(TerminalFaceProcess, ReportsBrokenRequiredKeysAndKeepsRunning) {
    std::string config = IniWrite(ValidConfig(), "Profile", "TrayStart", "maybe");
    // Removes the whole Port line, 11 bytes for "Port=6112" and its \r\n, so a required key is
    // missing while TrayStart holds an unusable value.
    config.erase(config.find("Port=6112\r\n"), 11);
    profile.write("config.bot", config);
    ChildProcess bot = start();
    ASSERT_TRUE(bot.waitForOutput("\"Port\"")) << bot.output();
    EXPECT_NE(bot.output().find("\"TrayStart=maybe\" in section [Profile]"), std::string::npos)
        << bot.output();
    // Both problems are reported, and the process still runs until SIGINT and then exits with
    // status 0.
    EXPECT_EQ(bot.signalAndWait(SIGINT), 0);
}

// On a terminal, Ctrl+D at the start of a line is the user's way to end, as //quit is.
TEST_F(TerminalFaceProcess, CtrlDOnATerminalEndsTheProgram) {
    profile.write("config.bot", ValidConfig());
    ChildProcess bot({MORVACHAT_PATH, "--terminal", "--profile", profile.dir().string()},
                     ChildProcess::Input::Terminal);
    ASSERT_TRUE(bot.waitForOutput("---------------------------------------\n")) << bot.output();
    // The byte Ctrl+D sends; on a terminal it must end the program as //quit does, unlike closing
    // a pipe.
    bot.writeInput("\x04");
    EXPECT_EQ(bot.waitForExit(), 0) << bot.output();
}

// Input without a line end (a file of zeros, a stuck device) costs no more than one long line.
TEST_F(TerminalFaceProcess, ATypedLineIsCutAt64KiBWithOneLineSayingSo) {
    profile.write("config.bot", ValidConfig());
    ChildProcess bot = start();
    ASSERT_TRUE(bot.waitForOutput("---------------------------------------\n")) << bot.output();
    const std::string cut =
        "Bot: The line being typed is longer than 65536 bytes; it is cut there and the "
        "rest of it is dropped.\n";
    // 50 writes of 4096 bytes make 204800 bytes with no line end, well past the 65536 that the
    // message names.
    for (int i = 0; i < 50; ++i) bot.writeInput(std::string(4096, 'x'));
    EXPECT_TRUE(bot.waitForOutput(cut)) << bot.output().substr(0, 2000);
    // The line end closes the cut line, and //help after it must still be read as a whole line.
    bot.writeInput("\n//help\n");
    EXPECT_TRUE(bot.waitForOutput("//help  this list")) << bot.output().substr(0, 2000);
    // Only one cut message appears, however far past the bound the line ran.
    EXPECT_EQ(bot.output().find(cut), bot.output().rfind(cut));
    bot.writeInput("//quit\n");
    EXPECT_EQ(bot.waitForExit(), 0);
}

TEST(TerminalFaceOptions, HelpNamesTheProfileOption) {
    ChildProcess help({MORVACHAT_PATH, "--help"});
    EXPECT_TRUE(help.waitForOutput("--profile DIR")) << help.output();
}

}  // namespace
}  // namespace morva::testing
