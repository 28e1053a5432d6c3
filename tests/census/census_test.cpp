/*
 * Tests the channel census. After logon it sends "/who" for each channel listed in [Channels Log]
 * and collects the INFO lines that arrive within a capture window. It writes one file per channel
 * under Channel Log Files/<folder>/<date>/<time>.txt and reports each visit in the chat pane.
 * CensusTest drives it over socket 0 in text mode on the fixture's virtual clock, and CensusServer
 * answers each /who by itself after 100 ms. Further tests cover the flood queue, an empty list,
 * the bot API, a run past midnight, a reload midway, failing and repeated writes, and
 * SafeFolderName, which keeps every channel name inside the log folder.
 */
#include "census/census.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/folder_names.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "census/census_names.h"
#include "output/palette.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CensusTest : public BotFixture {
protected:
    // config.bot with the census channels, and a text-mode connection on socket 0.
    void configure(const std::vector<std::string>& channels) {
        // Channel keys are numbered from 1. For example, {"lobby", "op x"} gives Channels=2,
        // Channel1=lobby and Channel2=op x.
        std::string section = "[Channels Log]\r\nChannels=" + std::to_string(channels.size()) + "\r\n";
        for (std::size_t i = 0; i < channels.size(); ++i)
            section += "Channel" + std::to_string(i + 1) + "=" + channels[i] + "\r\n";
        profile.write("config.bot", section);
        // The channel count is set in memory as well as in the file, and Binary off selects the
        // text protocol, whose logon line logOn feeds.
        config.Channels = static_cast<std::int16_t>(channels.size());
        config.Binary = false;
        bot.connection.Bot_Connect();
        server().acceptConnect();
    }

    // The logon line that starts the census, then a clean socket and chat pane.
    void logOn() {
        feed("2010 NAME bot1");
        sockets.made[0]->sent.clear();
        chat.clear();
    }

    // The bot API's logon, with the socket clean once the bot has asked to enter the chat.
    void logOnOverTheApi() {
        receive(R"({"command":"Botapiauth.AuthenticateResponse","request_id":1})");
        server().sent.clear();
        receive(R"({"command":"Botapichat.ConnectResponse","request_id":2})");
        // The user update gives the bot the Moderator flag, and the connect event places it in
        // channel Op Test.
        receive(R"({"command":"Botapichat.UserUpdateEventRequest",)"
                R"("payload":{"user_id":1,"toon_name":"[B]bot","flag":["Moderator"]}})");
        receive(R"({"command":"Botapichat.ConnectEventRequest","payload":{"channel":"Op Test"}})");
    }

    void feed(const std::string& line) { receive(line + "\r\n"); }

    // Moves the clock on to the given time of the same day.
    void advanceTo(int hour, int minute, int second, int hundredths) {
        const LocalTime now = clock.now();
        // Times become hundredths of a second of the day, and the difference is scaled by 10 to
        // milliseconds. From 14:03:27.45 to 23:59:58.95 that is 3579150 hundredths, or 35791500
        // ms.
        const auto centis = [](int h, int m, int s, int c) { return ((h * 60 + m) * 60 + s) * 100 + c; };
        clock.advance(10 *
                      static_cast<std::int64_t>(centis(hour, minute, second, hundredths) -
                                                centis(now.hour, now.minute, now.second, now.hundredths)));
    }

    fs::path logFolder() const { return profile.dir() / "Channel Log Files"; }

    // Every regular file below a folder, relative to it.
    static std::set<std::string> filesBelow(const fs::path& folder) {
        std::set<std::string> files;
        // Iterating a missing folder would throw, so an absent folder gives an empty set.
        if (!fs::exists(folder)) return files;
        for (const auto& item : fs::recursive_directory_iterator(folder))
            if (item.is_regular_file()) files.insert(fs::relative(item.path(), folder).string());
        return files;
    }

    std::string readLog(const std::string& relative) const {
        return profile.read((fs::path("Channel Log Files") / relative).string());
    }

    const std::vector<std::string>& sent() const { return sockets.made[0]->sent; }
};

// The two channels are visited 900 ms apart. Each /who opens a 700 ms capture window, and lines
// heard in it go to that channel's file. A line that comes after the window closes is shown as a
// broadcast instead. Files are named by the time of writing: 2700 ms after 14:03:27.45, that is
// 14.03.30.
TEST_F(CensusTest, VisitsEachChannelAndWritesWhatItsCaptureWindowHeard) {
    configure({"lobby", "op x"});
    // A save of an earlier census that a kill cut short: gone when the census writes beside it.
    fs::create_directories(logFolder() / "lobby" / "2026-12-10");
    profile.write("Channel Log Files/lobby/2026-12-10/09.00.00.txt.tmp-a1B2c3", "lobby\r\n");
    logOn();
    // Each channel's folder for the current date exists as soon as logon starts the census, before
    // any /who is sent.
    EXPECT_TRUE(fs::is_directory(logFolder() / "lobby" / "2026-12-10"));
    EXPECT_TRUE(fs::is_directory(logFolder() / "op x" / "2026-12-10"));

    clock.advance(900);
    EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n"));
    EXPECT_EQ(bot.chat.capture().timer().interval(), 700);
    // The "Users in channel" header is not kept as it is. The file begins with the channel name
    // instead, followed by each captured line.
    feed("1018 INFO \"Users in channel lobby:\"");
    feed("1018 INFO \"bob, alice\"");
    feed("1018 INFO \"[Carol]\"");
    // "too late" arrives 750 ms after the /who, past the 700 ms window.
    clock.advance(750);
    feed("1018 INFO \"too late\"");
    clock.advance(150);
    EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n", "/who op x\r\n"));
    feed("1018 INFO \"Users in channel op x:\"");
    feed("1018 INFO \"dave\"");
    clock.advance(900);

    EXPECT_THAT(chatLines(),
                ElementsAre("Bot: Getting Channel Log: lobby", "Broadcast: too late",
                            "Bot: Getting Channel Log: op x", "Bot: Getting Channels Log Done."));
    // The closing "Done" line is shown in the status colour.
    EXPECT_EQ(chat.paneLines().back().runs.back().color, ColorStatus);
    EXPECT_EQ(filesBelow(logFolder()),
              (std::set<std::string>{"lobby/2026-12-10/14.03.30.txt", "op x/2026-12-10/14.03.30.txt"}));
    EXPECT_EQ(readLog("lobby/2026-12-10/14.03.30.txt"), "lobby\r\nbob, alice\r\n[Carol]\r\n");
    EXPECT_EQ(readLog("op x/2026-12-10/14.03.30.txt"), "op x\r\ndave\r\n");
    EXPECT_FALSE(bot.census.timer().isRunning());

    // Five more seconds add no chat line, so the census does not start again by itself.
    clock.advance(5000);
    EXPECT_EQ(chatLines().size(), 4u);
}

// A server that answers each "/who" with one line of that channel's members, a moment after the line
// reached it.
class CensusServer {
public:
    // The answer timer works as a one-shot. Its tick stops it and delivers every queued answer,
    // and the next /who starts it again.
    CensusServer(VirtualClock& clock, FakeSocket& socket) : socket_(socket), answer_(clock.makeTimer()) {
        answer_->setInterval(100);
        answer_->setOnTick([this] {
            answer_->stop();
            for (const auto& line : due_) socket_.receive(line);
            due_.clear();
        });
        socket_.onSend = [this](const std::string& bytes) {
            if (!bytes.starts_with("/who ")) return;
            // The channel is the text between "/who " and the closing CRLF. For example, "/who
            // chan3\r\n" has 12 bytes, so substr(5, 5) gives "chan3".
            const std::string channel = bytes.substr(5, bytes.size() - 7);
            // The members follow the colon on the header line itself, so the file gets the channel
            // name and then "chan3-one chan3-two".
            due_.push_back("1018 INFO \"Users in channel " + channel + ": " + channel + "-one " + channel +
                           "-two\"\r\n");
            answer_->start();
        };
    }

private:
    FakeSocket& socket_;
    std::unique_ptr<Timer> answer_;
    std::vector<std::string> due_;
};

// Under a flood limit of 4 lines in 6 seconds, the ten /who lines are spread out by the queue.
// Even so, every answer lands in its own channel's file and none is shown as a broadcast.
TEST_F(CensusTest, TenChannelsUnderTheFloodLimitEachGetTheirOwnMembers) {
    std::vector<std::string> channels;
    for (int i = 1; i <= 10; ++i) channels.push_back("chan" + std::to_string(i));
    configure(channels);
    config.FloodLines = 4;
    config.FloodSeconds = 6;
    // The server's callbacks capture this, so it must stay alive until the clock advances below.
    const CensusServer server(clock, *sockets.made[0]);
    logOn();
    clock.advance(60000);

    EXPECT_EQ(lastChatLine(), "Bot: Getting Channels Log Done.");
    const auto lines = chatLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Broadcast:"); }),
              0);
    const auto files = filesBelow(logFolder());
    ASSERT_EQ(files.size(), 10u);
    for (const auto& file : files) {
        const std::string channel = file.substr(0, file.find('/'));
        EXPECT_EQ(readLog(file), channel + "\r\n" + channel + "-one " + channel + "-two\r\n") << file;
    }
}

// At one line per 6 seconds, the first /who leaves at 900 ms. op x is announced at 1800 ms, but
// its /who leaves only at 6900 ms, 6000 ms after the first. Its capture window opens then, not at
// the announcement.
TEST_F(CensusTest, TheNextVisitWaitsUntilTheLastAnswerCouldArrive) {
    configure({"lobby", "op x"});
    config.FloodLines = 1;
    config.FloodSeconds = 6;
    logOn();
    clock.advance(900);
    ASSERT_THAT(sent(), ElementsAre("/who lobby\r\n"));
    clock.advance(900);
    EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n"));
    EXPECT_EQ(lastChatLine(), "Bot: Getting Channel Log: op x") << "its line waits in the queue";
    clock.advance(5099);
    EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n"));
    clock.advance(1);
    ASSERT_THAT(sent(), ElementsAre("/who lobby\r\n", "/who op x\r\n"));
    EXPECT_TRUE(bot.chat.capture().isOpen()) << "the window opens when the line leaves";
    feed("1018 INFO \"Users in channel op x: dave\"");
    clock.advance(2700);
    EXPECT_EQ(lastChatLine(), "Bot: Getting Channels Log Done.");
    // Each entry holds the channel name, a CRLF, and then the captured text.
    EXPECT_EQ(bot.census.ChannelLogList.back(), "op x\r\ndave");
}

// With no channels, nothing is sent and nothing is printed, not even the done line, and no log
// folder is made.
TEST_F(CensusTest, NoChannelsVisitsNothingAndMakesNoFolder) {
    configure({});
    logOn();
    clock.advance(5000);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(chatLines(), IsEmpty());
    EXPECT_FALSE(fs::exists(logFolder()));
}

// The bot API has no "/who" of other channels: the census says so once, and sends and makes nothing.
TEST_F(CensusTest, OnTheBotApiTheCensusIsOneLineAndNothingSent) {
    // The API settings are in place before configure connects, so the connection goes over the bot
    // API.
    config.ChatApiEnabled = true;
    config.ApiKey = "the key";
    config.ApiUrl = "wss://chat.test/v1/rpc/chat";
    configure({"lobby", "op x"});
    chat.clear();
    logOnOverTheApi();
    clock.advance(60000);
    const std::string notOffered =
        "Bot: The official chat API does not offer the channel census (\"/who\" of other channels); nothing "
        "was sent.";
    const auto lines = chatLines();
    // said counts the lines that contain a given part. The refusal appears once and no visit line
    // appears at all.
    const auto said = [&](std::string_view part) {
        return std::ranges::count_if(lines,
                                     [&](const std::string& line) { return line.find(part) != line.npos; });
    };
    EXPECT_EQ(said("does not offer"), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(said("Getting Channel"), 0) << ::testing::PrintToString(lines);
    const auto at = std::ranges::find(lines, notOffered);
    ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
    // chatLines and paneLines share line indexes, so the refusal's pane line is checked for the
    // error colour.
    EXPECT_EQ(chat.paneLines()[static_cast<std::size_t>(at - lines.begin())].runs.back().color, ColorError);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(fs::exists(logFolder()));
    EXPECT_FALSE(bot.census.timer().isRunning());
}

// Starting 1.05 s before midnight, the folders are made under the old date at logon. The files,
// written 2.7 s later at 00:00:01.65, go under the new date as 00.00.01.
TEST_F(CensusTest, CensusRunningPastMidnightWritesIntoTheNewDate) {
    advanceTo(23, 59, 58, 95);
    configure({"lobby", "op x"});
    logOn();
    EXPECT_TRUE(fs::is_directory(logFolder() / "lobby" / "2026-12-10"));
    clock.advance(2700);
    EXPECT_EQ(lastChatLine(), "Bot: Getting Channels Log Done.");
    EXPECT_EQ(filesBelow(logFolder()),
              (std::set<std::string>{"lobby/2026-12-11/00.00.01.txt", "op x/2026-12-11/00.00.01.txt"}));
    // No answers were fed, so each file holds only the channel name line.
    EXPECT_EQ(readLog("lobby/2026-12-11/00.00.01.txt"), "lobby\r\n");
}

// For reloaded counts of 0, 1 and 5, changing the channel count after the first visit leaves the
// census on the two channels it started with.
TEST_F(CensusTest, ReloadChangingChannelsMidwayKeepsToTheLoadedList) {
    for (const std::int16_t reloaded : {0, 1, 5}) {
        SCOPED_TRACE(reloaded);
        // Each round starts with no log folder, so the file count belongs to that round alone.
        fs::remove_all(logFolder());
        configure({"lobby", "op x"});
        logOn();
        clock.advance(900);
        config.Channels = reloaded;
        clock.advance(1800);
        EXPECT_THAT(sent(), ElementsAre("/who lobby\r\n", "/who op x\r\n"));
        EXPECT_EQ(lastChatLine(), "Bot: Getting Channels Log Done.");
        EXPECT_EQ(filesBelow(logFolder()).size(), 2u);
        EXPECT_FALSE(bot.census.timer().isRunning());
    }
}

// Writing stops at the first channel it cannot write. A file sits where op x's folder belongs, so
// lobby is written and third is never tried. The only chat line is the error, in the error colour,
// with no done line.
TEST_F(CensusTest, FailedWriteReportsOnlyTheErrorAndStopsThere) {
    fs::create_directories(logFolder());
    profile.write("Channel Log Files/op x", "a file where a folder belongs");
    bot.census.ChannelLogList = {"lobby\r\nbob", "op x\r\ncarol", "third\r\ndave"};
    bot.census.WriteChannelLog();
    EXPECT_THAT(chatLines(), ElementsAre("Error in writing channels log files."));
    EXPECT_EQ(chat.paneLines().back().runs.back().color, ColorError);
    EXPECT_EQ(filesBelow(logFolder()), (std::set<std::string>{"op x", "lobby/2026-12-10/14.03.27.txt"}));
}

// Two entries for one channel within one second map to the same path. The later entry replaces the
// earlier one as a whole file, and nothing else is left beside it.
TEST_F(CensusTest, SameChannelTwiceInOneSecondLeavesOneWholeFile) {
    bot.census.ChannelLogList = {"lobby\r\nfirst", "lobby\r\nsecond"};
    bot.census.WriteChannelLog();
    EXPECT_EQ(filesBelow(logFolder()), (std::set<std::string>{"lobby/2026-12-10/14.03.27.txt"}));
    EXPECT_EQ(readLog("lobby/2026-12-10/14.03.27.txt"), "lobby\r\nsecond\r\n");
}

struct FolderCase {
    std::string channel;
    std::string folder;
};

// Failing cases are named by their channel string, printed with escapes so bytes such as NUL stay
// visible.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.channel);
}

class CensusFolderNameTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CensusFolderNameTest, MapsToASafeFolderName) {
    EXPECT_EQ(SafeFolderName(GetParam().channel), GetParam().folder);
}

// Letters, inner spaces and non-ASCII bytes pass through unchanged. Path separators, :*?"<>|,
// control bytes, DEL and % itself become %XX. A dot or space is escaped only at the start or end,
// so "../../x" keeps its inner dots. Escaping % keeps "a%2Fb" apart from "a/b", and the empty name
// becomes "%", which no other name produces.
INSTANTIATE_TEST_SUITE_P(
    Names, CensusFolderNameTest,
    ::testing::Values(FolderCase{"lobby", "lobby"}, FolderCase{"op x", "op x"}, FolderCase{"Köln", "Köln"},
                      FolderCase{"a/b", "a%2Fb"}, FolderCase{"a\\b", "a%5Cb"},
                      FolderCase{"../../x", "%2E.%2F..%2Fx"}, FolderCase{"..", "%2E%2E"},
                      FolderCase{".", "%2E"}, FolderCase{".hidden", "%2Ehidden"}, FolderCase{"a.b", "a.b"},
                      FolderCase{"end.", "end%2E"}, FolderCase{"end ", "end%20"},
                      FolderCase{std::string("a\0b", 3), "a%00b"}, FolderCase{"tab\there", "tab%09here"},
                      FolderCase{"del\x7f", "del%7F"}, FolderCase{"c:d*?\"<>|", "c%3Ad%2A%3F%22%3C%3E%7C"},
                      FolderCase{"50%", "50%25"}, FolderCase{"a%2Fb", "a%252Fb"}, FolderCase{"", "%"}));

// None of the 15 names aimed at a parent folder, an absolute path, NUL or an escape clash can
// leave Channel Log Files. Every path under the profile starts there, no sibling of the profile is
// made, and each name gets its own file.
TEST_F(CensusTest, HostileChannelNamesStayInsideTheLogFolder) {
    // This sibling of the profile folder is what the "../" names would reach if they were
    // followed.
    const std::string escapeName = profile.dir().filename().string() + "-escaped";
    const std::vector<std::string> channels = {
        "../../x", "../" + escapeName, "../../" + escapeName,  "a/b", "a%2Fb", "a\\b", "..",
        ".",       ".hidden",          std::string("a\0b", 3), "a",   "",      "%",    "%25",
        "/abs"};
    for (const auto& channel : channels) bot.census.ChannelLogList.push_back(channel + "\r\nseen");
    bot.census.MakeLogFolders();
    bot.census.WriteChannelLog();

    EXPECT_THAT(chatLines(), ElementsAre("Bot: Getting Channels Log Done."));
    EXPECT_FALSE(fs::exists(profile.dir().parent_path() / escapeName));
    EXPECT_FALSE(fs::exists(fs::path("/abs")));
    for (const auto& item : fs::recursive_directory_iterator(profile.dir()))
        EXPECT_EQ(*fs::relative(item.path(), profile.dir()).begin(), "Channel Log Files") << item.path();

    const auto files = filesBelow(logFolder());
    // One file per channel shows that no two names share a folder, "", "%" and "%25" included.
    ASSERT_EQ(files.size(), channels.size());
    std::set<std::string> named;
    for (const auto& file : files) {
        const std::string content = readLog(file);
        named.insert(content.substr(0, content.find("\r\n")));
        // Each file's folder must be SafeFolderName of the channel named on its first line.
        EXPECT_EQ(file, SafeFolderName(content.substr(0, content.find("\r\n"))) + "/2026-12-10/14.03.27.txt");
    }
    EXPECT_EQ(named, std::set<std::string>(channels.begin(), channels.end()));
}

}  // namespace
}  // namespace morva::testing
