/*
 * Tests for typed-line entry. EnterTypedLine returns whether it took the Enter key, and empties
 * the typed text once the line is dealt with. A plain line goes out as text with CRLF or as a
 * binary chat packet, and is echoed with stamp and own name. Slash lines also run local list
 * commands and are never echoed. While disconnected, lines stay in the box behind a notice, except
 * list commands. SendUserLine is checked to do nothing in each state without a live connection.
 */
#include "chat/input_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "connection/connection.h"
#include "moderation/input_enter.h"
#include "output/palette.h"
#include "support/bot_fixture.h"
#include "support/packets.h"

namespace morva::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ColorRuns = std::vector<std::pair<Rgb, std::string>>;

// The logon name MorvaBot is the own name the echo runs expect.
class InputLine : public BotFixture {
protected:
    InputLine() { bot.chat.loggedOnAs("MorvaBot"); }

    // Takes the text by reference because EnterTypedLine clears it when the line has been handled.
    bool enter(std::string& typed) { return EnterTypedLine(bot.chat, typed); }

    // The echo of a typed line: stamp, own name, the text in white.
    static ColorRuns echo(const std::string& text) {
        // Three colour runs in order: stamp, own name, then the white text carrying the CRLF.
        return {
            {ColorTimeStamp, "[14:03:27.45] "}, {ColorOwnName, "MorvaBot: "}, {ColorWhite, text + "\r\n"}};
    }
};

TEST_F(InputLine, EnterOnAnEmptyLineIsLeftToTheBox) {
    connect(false);
    std::string typed;
    // False leaves Enter to the edit box; nothing is sent or echoed.
    EXPECT_FALSE(enter(typed));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(chat.text(), IsEmpty());
}

TEST_F(InputLine, TextModeSendsTheLineWithCrLfAndEchoesIt) {
    connect(false);
    std::string typed = "hello";
    EXPECT_TRUE(enter(typed));
    EXPECT_THAT(typed, IsEmpty());
    EXPECT_THAT(sent(), ElementsAre("hello\r\n"));
    EXPECT_EQ(chat.runs(), echo("hello"));
}

TEST_F(InputLine, BinaryModeSendsOneChatCommandPacket) {
    connect(true);
    std::string typed = "hello";
    EXPECT_TRUE(enter(typed));
    // The explicit length is needed because of the embedded zero bytes: 4 header bytes + 5 for
    // "hello" + 1 trailing zero = 10.
    EXPECT_THAT(sent(), ElementsAre(std::string("\xFF\x0E\x0A\x00hello\x00", 10)));
    EXPECT_EQ(chat.runs(), echo("hello"));
}

TEST_F(InputLine, SlashLineGoesToTheServerAndTheLocalCommandsWithoutEcho) {
    // Runs in both modes; SCOPED_TRACE marks which mode a failure came from.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        connect(binary);
        // Emptied first so ElementsAre("Joe") proves this very line added the name.
        bot.settings.accesNames().clear();
        std::string typed = "/add Joe";
        EXPECT_TRUE(enter(typed));
        EXPECT_THAT(typed, IsEmpty());
        EXPECT_THAT(sent(),
                    ElementsAre(binary ? std::string("\xFF\x0E\x0D\x00/add Joe\x00", 13) : "/add Joe\r\n"));
        EXPECT_THAT(bot.settings.accesNames().entries(), ElementsAre("Joe")) << "the local command ran";
        // No chat line carries the echo's own-name prefix, although the local command may print
        // its own reply.
        for (const auto& line : chatLines()) EXPECT_EQ(line.find("MorvaBot: "), std::string::npos) << line;
    }
}

TEST_F(InputLine, WhileDisconnectedLinesStayWithALineSayingSoButListWordsStillRun) {
    // Plain text, whisper, find and kick are all held back the same way while disconnected.
    for (const char* line : {"hello", "/w Bob hi", "/find Bob", "/kick Bob"}) {
        chat.clear();
        std::string typed = line;
        EXPECT_TRUE(enter(typed));
        // The typed text stays in the box so it can be sent once the bot is connected again.
        EXPECT_EQ(typed, line) << "kept for when the bot is connected again";
        EXPECT_THAT(chatLines(), ElementsAre("Bot: Not connected; the line was not sent."));
    }

    // A list command still runs locally and clears the box. It prints its own reply instead of the
    // notice, and nothing reaches a socket.
    chat.clear();
    std::string typed = "/add Joe";
    EXPECT_TRUE(enter(typed));
    EXPECT_THAT(typed, IsEmpty());
    EXPECT_THAT(bot.settings.accesNames().entries(), ElementsAre("Joe"));
    EXPECT_THAT(chatLines(), ElementsAre("Bot: Joe added to acceslist."));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(InputLine, GoesOutOnTheSocketThatWonTheRace) {
    // Three sockets race; only made[1] accepts and gets a logon reply, so it becomes the
    // connection.
    config.Socks = 3;
    config.Binary = false;
    bot.connection.Bot_LoadSockets();
    bot.connection.Bot_Connect();
    sockets.made[1]->acceptConnect();
    sockets.made[1]->receive(LoggedOnReply(false));
    // Drops the logon traffic so only the typed line is checked.
    sockets.made[1]->sent.clear();
    std::string typed = "hello";
    enter(typed);
    EXPECT_THAT(sockets.made[1]->sent, ElementsAre("hello\r\n"));
    // The losing socket made[0] must not receive the line.
    EXPECT_THAT(sockets.made[0]->sent, IsEmpty());
}

// Without a connection that is up, a line is neither sent nor echoed.
TEST_F(InputLine, SendUserLineWithoutAConnectionDoesNothing) {
    // Each lambda brings the bot into the named state before the send is tried.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"never connected", [] {}},
        {"racing", [this] { bot.connection.Bot_Connect(); }},
        {"disconnected",
         [this] {
             connect(false);
             bot.connection.Bot_Disconnect();
         }},
        {"lost",
         [this] {
             connect(false);
             sockets.made[0]->peerClose();
         }},
    };
    for (const auto& [name, reach] : states) {
        SCOPED_TRACE(name);
        reach();
        // Clears earlier traffic so only what SendUserLine writes is counted.
        sockets.made[0]->sent.clear();
        chat.clear();
        SendUserLine(bot.chat, requests::Raw{"hello"});
        EXPECT_THAT(sent(), IsEmpty());
        EXPECT_THAT(chat.text(), IsEmpty());
    }
}

}  // namespace
}  // namespace morva::testing
