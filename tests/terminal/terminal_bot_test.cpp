#include <gtest/gtest.h>

#include <string>

#include "bot/bot.h"
#include "bot/startup.h"
#include "platform/memory_member_view.h"
#include "support/bot_fixture.h"
#include "support/captured_output.h"
#include "support/config_text.h"
#include "support/fake_socket.h"
#include "support/virtual_clock.h"
#include "terminal/terminal_actions.h"
#include "terminal/terminal_pane.h"
#include "terminal/terminal_shell.h"

namespace morva::testing {
namespace {

// The bot as the terminal face runs it, on its panes and shell, on the virtual clock and fake
// sockets; what it prints goes to memory, without colours, as into a pipe.
class TerminalBot : public ::testing::Test {
protected:
    TerminalBot() { profile.write("config.bot", ValidConfig()); }

    // What reached standard output so far.
    std::string printed() {
        std::fflush(out.file());
        return out.flushed();
    }

    TempProfile profile;
    CapturedOutput out;
    LinePrinter printer{out.file(), false};
    TerminalPane chat{printer, ""};
    TerminalPane whispers{printer, "[whispers] "};
    MemoryMemberView members;
    TerminalShell shell{[] {}};
    VirtualClock clock;
    FakeSocketFactory sockets;
    Bot bot{Ports{clock, sockets, sockets, clock, chat, whispers, members, shell}, profile.dir()};
};

TEST_F(TerminalBot, AWhisperIsPrintedOnceAlsoWithWhisperWindowsOn) {
    StartBot(bot);
    bot.settings.editConfig().WhisperWindow = true;
    bot.settings.editConfig().Binary = false;
    bot.connection.Bot_Connect();
    clock.advance(1000);
    sockets.made[0]->acceptConnect();
    sockets.made[0]->receive("2010 NAME MorvaBot\r\n1004 WHISPER Bob 0010 \"psst\"\r\n");
    const std::string text = printed();
    ASSERT_NE(text.find("[whispers] "), std::string::npos) << text;
    EXPECT_EQ(text.find("psst"), text.rfind("psst")) << text;
}

TEST_F(TerminalBot, ReloadSaysNothingOfWindowControls) {
    StartBot(bot);
    RunTerminalAction(bot, "//reload");
    const std::string text = printed();
    EXPECT_NE(text.find("] Config.bot reloaded.\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Controls"), std::string::npos) << text;
}

}  // namespace
}  // namespace morva::testing
