/*
 * Tests ChatLog, which takes the lines added through Output and writes them to day-named files
 * under a log folder. Channel lines go to a folder named for the channel, status lines to Status
 * and whispers to Whispers. Lines wait in memory until FlushMs passes on the clock or flush() is
 * called, each stamped with hours to hundredths. Further tests cover day changes, session markers,
 * channel names that must stay inside the folder, one report per failure, owner-only permissions,
 * and switching off. The second fixture runs a whole bot to see where each server event ends up.
 */
#include "output/chat_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chat/input_line.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/memory_pane.h"
#include "support/bot_fixture.h"
#include "support/virtual_clock.h"

namespace morva::testing {
namespace {

namespace fs = std::filesystem;

// Panes with a log below a profile folder, on a virtual clock that starts a second before midnight.
class ChatLogTest : public ::testing::Test {
protected:
    // Starting at 23:59:59 lets a 1.5 second step cross into the next day. output.log must point
    // at the log, or nothing reaches it.
    ChatLogTest()
        : clock(LocalTime{2026, 12, 10, 23, 59, 59, 0}), output(chat, whispers, clock), log(clock, output) {
        output.log = &log;
        log.configure(true, profile.dir() / "Chat Logs");
        log.setChannel("Lobby");
    }
    std::string file(const std::string& relative) const { return profile.read("Chat Logs/" + relative); }
    // Collects the chat-pane lines that report a failed log write, so a test can count them.
    std::vector<std::string> reportsOfFailure() const {
        std::vector<std::string> reports;
        for (const std::string& line : chat.lines())
            if (line.find("The chat log could not be written") != std::string::npos) reports.push_back(line);
        return reports;
    }

    TempProfile profile;
    VirtualClock clock;
    MemoryPane chat, whispers;
    Output output;
    ChatLog log;
};

// Channel talk goes to Lobby and plain chat to Status. The whispers pane and LogAs::Whispers go to
// Whispers. LogAs::Nothing and a pane Output doesn't own are not logged.
TEST_F(ChatLogTest, LinesGoToTheFilesOfTheirKindOnceASecond) {
    MemoryPane window;
    AddChannelChat(output, {{ColorUserName, "Joe: "}, {ColorWhite, "hi"}});
    AddChat(output, {{ColorGrey, "Bot: Connecting to: chat.test:6112."}});
    AddChat(output, whispers, {{ColorWhisperFrom, "Whisper from: "}, {ColorWhite, "psst"}});
    AddChat(output, chat, {{ColorWhisperFrom, "Whisper from: "}, {ColorWhite, "psst"}}, LogAs::Nothing);
    AddChat(output, window, {{ColorWhite, "psst"}});
    AddChat(output, chat, {{ColorWhisperTo, "Whisper to: "}, {ColorWhite, "all"}}, LogAs::Whispers);
    EXPECT_FALSE(profile.exists("Chat Logs")) << "lines wait a moment, so the pane is never slowed";
    clock.advance(ChatLog::FlushMs);
    EXPECT_EQ(file("Lobby/2026-12-10.log"), "[23:59:59.00] Joe: hi\n");
    EXPECT_EQ(file("Status/2026-12-10.log"), "[23:59:59.00] Bot: Connecting to: chat.test:6112.\n");
    EXPECT_EQ(file("Whispers/2026-12-10.log"),
              "[23:59:59.00] Whisper from: psst\n[23:59:59.00] Whisper to: all\n");
}

// With no channel yet, channel lines fall back to the Status file.
TEST_F(ChatLogTest, BeforeTheFirstChannelTheChannelsLinesGoToTheStatusFile) {
    log.setChannel("");
    AddChannelChat(output, {{ColorWhite, "early"}});
    log.flush();
    EXPECT_EQ(file("Status/2026-12-10.log"), "[23:59:59.00] early\n");
    EXPECT_FALSE(profile.exists("Chat Logs/%")) << "no folder for a channel without a name";
}

// "before" is stamped 23:59:59.00. After 1500 ms the clock reads 00:00:00.50, so the next lines
// open the 12-11 file behind a day-change line.
TEST_F(ChatLogTest, AtMidnightTheNextLinesGoToTheNextDaysFileAfterALineThatSaysSo) {
    AddChannelChat(output, {{ColorWhite, "before"}});
    clock.advance(1500);
    AddChannelChat(output, {{ColorWhite, "after"}});
    AddChannelChat(output, {{ColorWhite, "later"}});
    clock.advance(ChatLog::FlushMs);
    EXPECT_EQ(file("Lobby/2026-12-10.log"), "[23:59:59.00] before\n");
    EXPECT_EQ(file("Lobby/2026-12-11.log"),
              "--- Day changed to 2026-12-11 ---\n[00:00:00.50] after\n[00:00:00.50] later\n");
}

// A marker goes to Status at once and to a channel file before its next line. Control characters
// in the name are written as ^[ and ^G. Reconfiguring adds no marker. Backup gets only the session
// current when it first logs.
TEST_F(ChatLogTest, EachSessionIsMarkedInEveryFileItReaches) {
    AddChat(output, {{ColorGrey, "Bot: Connecting to: chat.test:6112."}});
    log.loggedOn("bot\x1b]0;x\x07", clock.now());
    AddChannelChat(output, {{ColorWhite, "one"}});
    log.configure(true, profile.dir() / "Chat Logs");  // a reload of config.bot
    AddChannelChat(output, {{ColorWhite, "two"}});
    log.setChannel("Backup");
    AddChannelChat(output, {{ColorWhite, "three"}});
    log.loggedOn("bot1", clock.now());
    log.setChannel("Lobby");
    AddChannelChat(output, {{ColorWhite, "four"}});
    log.flush();
    const std::string first = "--- Logged on as bot^[]0;x^G, 2026-12-10 23:59:59 ---\n";
    const std::string second = "--- Logged on as bot1, 2026-12-10 23:59:59 ---\n";
    EXPECT_EQ(file("Status/2026-12-10.log"),
              "[23:59:59.00] Bot: Connecting to: chat.test:6112.\n" + first + second)
        << "the status file is marked at once";
    EXPECT_EQ(file("Lobby/2026-12-10.log"),
              first + "[23:59:59.00] one\n[23:59:59.00] two\n" + second + "[23:59:59.00] four\n");
    EXPECT_EQ(file("Backup/2026-12-10.log"), first + "[23:59:59.00] three\n");
}

// Path-like names must not leave "Chat Logs", and each of the five gets its own folder. A name
// matching Status or Whispers in any case gets its first letter written as '%' and its hex code,
// so S becomes %53.
TEST_F(ChatLogTest, ChannelNamesStayInsideTheLogFolderAndOutOfItsOwnFolders) {
    for (const char* channel : {"../../escape", "a/b", "..", "Status", "WHISPERS"}) {
        log.setChannel(channel);
        AddChannelChat(output, {{ColorWhite, channel}});
    }
    log.flush();
    for (const auto& entry : fs::recursive_directory_iterator(profile.dir())) {
        const fs::path relative = fs::relative(entry.path(), profile.dir());
        EXPECT_EQ(*relative.begin(), "Chat Logs") << relative;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(profile.dir() / "Chat Logs"), {}), 5) << "a folder each";
    EXPECT_EQ(file("%53tatus/2026-12-10.log"), "[23:59:59.00] Status\n");
    EXPECT_EQ(file("%57HISPERS/2026-12-10.log"), "[23:59:59.00] WHISPERS\n");
    EXPECT_FALSE(profile.exists("Chat Logs/Status"));
}

// With a file where the folder should be, every flush fails. Only the first failure, for Lobby, is
// reported, with its reason.
TEST_F(ChatLogTest, AWriteFailureIsReportedOnceWhateverFileFails) {
    profile.write("Chat Logs", "a file where the folder should be");
    for (const char* channel : {"Lobby", "Backup", "Lobby"}) {
        log.setChannel(channel);
        AddChannelChat(output, {{ColorWhite, "line"}});
        AddChat(output, whispers, {{ColorWhite, "psst"}});
        log.flush();
    }
    const auto reports = reportsOfFailure();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Chat Logs/Lobby/2026-12-10.log: Not a directory."), std::string::npos)
        << reports[0];
}

// With umask 0, the modes seen are exactly those the log asks for. Folders get 0700 and files
// 0600, even a 0644 file that already existed, whose old content is kept and appended to.
TEST_F(ChatLogTest, FilesAndTheFoldersItMakesAreForTheUserAlone) {
    const mode_t umaskBefore = ::umask(0);
    AddChannelChat(output, {{ColorWhite, "line"}});
    AddChat(output, whispers, {{ColorWhite, "psst"}});
    log.flush();
    fs::create_directories(profile.dir() / "Chat Logs" / "Old");
    profile.write("Chat Logs/Old/2026-12-10.log", "from before\n");
    fs::permissions(profile.dir() / "Chat Logs/Old/2026-12-10.log", fs::perms(0644));
    log.setChannel("Old");
    AddChannelChat(output, {{ColorWhite, "line"}});
    log.flush();
    ::umask(umaskBefore);

    const auto mode = [&](const std::string& relative) {
        return static_cast<int>(fs::status(profile.dir() / relative).permissions());
    };
    for (const char* folder : {"Chat Logs", "Chat Logs/Lobby", "Chat Logs/Whispers"})
        EXPECT_EQ(mode(folder), 0700) << folder;
    for (const char* name : {"Chat Logs/Lobby/2026-12-10.log", "Chat Logs/Whispers/2026-12-10.log",
                             "Chat Logs/Old/2026-12-10.log"})
        EXPECT_EQ(mode(name), 0600) << name;
    EXPECT_EQ(file("Old/2026-12-10.log"), "from before\n[23:59:59.00] line\n");
}

// Switched off, neither lines nor session markers create the folder.
TEST_F(ChatLogTest, SwitchedOffItWritesNothing) {
    log.configure(false, profile.dir() / "Chat Logs");
    AddChannelChat(output, {{ColorWhite, "line"}});
    AddChat(output, {{ColorWhite, "line"}});
    log.loggedOn("bot1", clock.now());
    log.flush();
    EXPECT_FALSE(profile.exists("Chat Logs"));
}

// The log of a whole bot: what each kind of event and answer is kept as.
class ChatLogOfABot : public BotFixture {
protected:
    // loggedOnAs makes every file the bot reaches start with the session marker.
    ChatLogOfABot() {
        bot.chatLog.configure(true, profile.dir() / "Chat Logs");
        bot.chat.loggedOnAs("bot1");
    }
    // Adds the "\r\n" that ends every line from the server.
    void feed(const std::string& line) { receive(line + "\r\n"); }
    // Flushes first, because lines wait in memory until FlushMs passes.
    std::string file(const std::string& folder) {
        bot.chatLog.flush();
        return profile.read("Chat Logs/" + folder + "/2026-12-10.log");
    }
};

// Lobby gets joins, talk, emotes, broadcasts, leaves and the bot's own line. Status gets
// connection, error and bot notices. The whisper is kept only in Whispers, even where the chat
// pane also shows it.
TEST_F(ChatLogOfABot, TheChannelsFileHoldsItsConversationAndTheStatusFileTheRest) {
    config.JoinNotifications = config.LeaveNotifications = config.EmotesEnabled = true;
    connect(false);
    feed(R"(1007 CHANNEL "Lobby")");
    feed("1002 JOIN Joe 0010 [STAR] 32");
    feed(R"(1005 TALK Joe 0010 "hi all")");
    feed(R"(1023 EMOTE Joe 0010 "waves")");
    feed(R"(1018 INFO "Ann was kicked out of the channel by Op.")");
    feed(R"(1019 ERROR "That user is not logged on.")");
    feed(R"(1004 WHISPER Ann 0010 "psst")");
    feed("1003 LEAVE Joe");
    SendUserLine(bot.chat, requests::Raw{"hello"});
    AddChat(bot.output, {{ColorStatus, "Bot: Lines that start with // are for the bot alone:"}});

    const std::string session = "--- Logged on as bot1, 2026-12-10 14:03:27 ---\n";
    EXPECT_EQ(file("Lobby"), session +
                                 "[14:03:27.45] Joined channel: Lobby\n"
                                 "[14:03:27.45] Joe joined channel using [STAR].\n"
                                 "[14:03:27.45] Joe: hi all\n"
                                 "[14:03:27.45] *Joe waves\n"
                                 "[14:03:27.45] Broadcast: Ann was kicked out of the channel by Op.\n"
                                 "[14:03:27.45] Joe left channel.\n"
                                 "[14:03:27.45] bot1: hello\n");
    const std::string status = file("Status");
    EXPECT_NE(status.find("[14:03:27.45] Bot: Connecting to: chat.test:6112.\n"), std::string::npos)
        << status;
    EXPECT_NE(status.find(session), std::string::npos) << status;
    EXPECT_NE(status.find("[14:03:27.45] Error: That user is not logged on.\n"), std::string::npos) << status;
    EXPECT_NE(status.find("[14:03:27.45] Bot: Lines that start with // are for the bot alone:\n"),
              std::string::npos)
        << status;
    EXPECT_EQ(status.find("hi all"), std::string::npos) << status;
    EXPECT_EQ(status.find("psst"), std::string::npos) << "a whisper shown in the chat pane too is kept once";
    EXPECT_EQ(file("Whispers"), session + "[14:03:27.45] Whisper from: Ann: psst\n");
}

}  // namespace
}  // namespace morva::testing
