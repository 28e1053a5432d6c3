#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bot/bot.h"
#include "platform/display_text.h"
#include "platform/memory_member_view.h"
#include "support/bot_fixture.h"
#include "support/captured_output.h"
#include "support/fake_socket.h"
#include "support/virtual_clock.h"
#include "terminal/terminal_pane.h"
#include "terminal/terminal_shell.h"

namespace morva::testing {
namespace {

// Whether text holds anything a terminal would take for a control: a C0 byte other than the line
// end, DEL, a C1 character in UTF-8, or a byte that is not UTF-8 at all.
bool holdsControls(const std::string& text) {
    if (!IsValidUtf8(text)) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

std::string allLogs(const std::filesystem::path& folder) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// A bot whose panes and shell are the terminal face's, printing to memory, logged on in text mode, with its
// chat log on.
class ControlsBot : public ::testing::Test {
protected:
    ControlsBot()
        : printer(out.file(), false),
          chat(printer, ""),
          whispers(printer, "[whispers] "),
          shell([] {}),
          bot(Ports{clock, sockets, sockets, clock, chat, whispers, members, shell}, profile.dir()) {
        bot.settings.editConfig().Server = "chat.test";
        bot.settings.editConfig().Port = 6112;
        bot.chatLog.configure(true, profile.dir() / "Chat Logs");
        bot.connection.Bot_Connect();
        sockets.made[0]->acceptConnect();
        feed("2010 NAME bot1");
    }
    void feed(const std::string& line) { sockets.made[0]->receive(line + "\r\n"); }
    std::string logs() {
        bot.chatLog.flush();
        return allLogs(profile.dir() / "Chat Logs");
    }

    TempProfile profile;
    VirtualClock clock;
    CapturedOutput out;
    LinePrinter printer;
    TerminalPane chat, whispers;
    FakeSocketFactory sockets;
    MemoryMemberView members;
    TerminalShell shell;
    Bot bot;
};

struct ControlCase {
    const char* name;
    std::string bytes;  // as the server sends them
    std::string shown;
};

class ReceivedControls : public ControlsBot, public ::testing::WithParamInterface<ControlCase> {};

// In a talk line's text, in the speaker's name and in a channel's name, received control characters
// reach neither the terminal nor the chat log: each is shown as a placeholder.
TEST_P(ReceivedControls, AreShownAsPlaceholdersOnTheTerminalAndInTheChatLog) {
    const std::string& c = GetParam().bytes;
    const std::string& shown = GetParam().shown;
    const struct {
        const char* field;
        std::string event;
        std::string line;  // as printed and logged, after the stamp
    } fields[] = {
        {"text", "1005 TALK Joe 0010 \"a" + c + "b\"", "Joe: a" + shown + "b"},
        {"name", "1005 TALK Jo" + c + "e 0010 \"hi\"", "Jo" + shown + "e: hi"},
        {"channel", "1007 CHANNEL \"Lob" + c + "by\"", "Joined channel: Lob" + shown + "by"},
        {"whisperer", "1004 WHISPER An" + c + "n 0010 \"psst\"", "Whisper from: An" + shown + "n: psst"},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.field);
        feed(field.event);
        EXPECT_NE(out.flushed().find("] " + field.line + "\n"), std::string::npos) << out.flushed();
        EXPECT_NE(logs().find("] " + field.line + "\n"), std::string::npos) << logs();
    }
    EXPECT_FALSE(holdsControls(out.flushed())) << out.flushed();
    EXPECT_FALSE(holdsControls(logs())) << logs();
}

INSTANTIATE_TEST_SUITE_P(Controls, ReceivedControls,
                         ::testing::Values(ControlCase{"Escape", "\x1b[2J\x1b]0;owned", "^[[2J^[]0;owned"},
                                           ControlCase{"Bell", "\x07", "^G"},
                                           ControlCase{"Delete", "\x7f", "^?"},
                                           ControlCase{"C1InUtf8", "\xC2\x9B", "<U+009B>"},
                                           // Text that is not UTF-8 is read as Windows-1252, where 0x9D is a
                                           // C1 control and 0x9B the printable "›".
                                           ControlCase{"C1Byte", "\x9D", "<U+009D>"},
                                           ControlCase{"Cp1252Byte", "\x9B", "\xE2\x80\xBA"}),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ControlsBot, WithWhisperWindowsOnAWhisperersNameShowsItsControlsAsPlaceholders) {
    bot.settings.editConfig().WhisperWindow = true;
    feed("1004 WHISPER Ann\x1b[2J 0010 \"psst\"");
    EXPECT_NE(out.flushed().find("Ann^[[2J"), std::string::npos) << out.flushed();
    EXPECT_FALSE(holdsControls(out.flushed())) << out.flushed();
}

}  // namespace
}  // namespace morva::testing
