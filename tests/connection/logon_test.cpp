/*
 * Drives the binary logon of a connection against a fake socket and a virtual clock, checking the
 * bytes it sends and the chat lines, states, caption and timers that each server answer leads to.
 * LogonTest's SetUp sets up a binary profile, calls Bot_Connect, advances the clock past the 100
 * ms Delay and accepts the dial, so every test starts with the first packets already sent on
 * sockets.made[0]. Tests feed server packets through receive() and read back server().sent,
 * chatLines() and the caption. Later suites check that a rejoin never reaches a socket that is not
 * connected. They also check how a friend-added notice arriving in the text stream is joined
 * across reads and shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "connection/connection.h"
#include "output/palette.h"
#include "sessions/double_hash.h"
#include "support/bot_fixture.h"
#include "support/packets.h"

namespace morva::testing {
namespace {

// Fixture whose SetUp leaves the bot dialled, connected and waiting on the server's first answer.
class LogonTest : public BotFixture {
protected:
    void SetUp() override {
        config.Binary = true;
        config.Username = "bot1";
        config.Password = "Secret";
        config.Channel = "Op Test";
        config.BinaryClient = "star";
        config.Server = "chat.test";
        config.Port = 6112;
        // Delay 100 is why SetUp advances 100 ms before accepting; LoginTimeout 10000 is the limit
        // the time-out test waits out.
        config.Delay = 100;
        config.LoginTimeout = 10000;
        bot.connection.Bot_Connect();
        clock.advance(100);
        server().acceptConnect();
    }
    // Reconnects dial again on this same first socket, as the dials counts below rely on.
    FakeSocket& server() { return *sockets.made[0]; }
    // Drops what was sent and shown so far, so a test sees only what its own packet caused.
    void clearAway() {
        server().sent.clear();
        chat.clear();
    }
};

TEST_F(LogonTest, AuthInfoIsFiftyFourBytesWithTheProductReversed) {
    // Two sends follow the connect; the second is the auth-info packet.
    ASSERT_EQ(server().sent.size(), 2u);
    // Worked size: 4 (Dword) + 4 + 4 + 24 zero bytes + 4 ("USA" and its terminator) + 14 ("United
    // States" and its terminator) = 54.
    const std::string body =
        Dword(0) + "68XI" + "RATS" + std::string(24, '\0') + "USA" + '\0' + "United States" + '\0';
    ASSERT_EQ(body.size(), 54u);
    EXPECT_EQ(server().sent[1], Packet('\x50', body));
    // Bytes 2 and 3 are the little-endian 16-bit packet length, which counts the 4-byte header
    // too: 54 + 4 = 58 = 0x3A.
    EXPECT_EQ(server().sent[1].substr(2, 2), std::string("\x3A\x00", 2));
}

TEST_F(LogonTest, AuthInfoReplySendsProofAndJoin) {
    clearAway();
    // The reply carries a server token; the proof and the join must both follow, in that order.
    receive(AuthInfoReply(0xDEADBEEF));
    ASSERT_EQ(server().sent.size(), 2u);
    EXPECT_EQ(server().sent[0],
              Packet('\x3A', Dword(0) + Dword(0xDEADBEEF) + DoubleHash("secret", 0xDEADBEEF) + "bot1" + '\0'))
        << "the proof is made from the lower-cased password";
    EXPECT_EQ(server().sent[1], Packet('\x0C', Dword(2) + "Op Test" + '\0'));
    // 4-byte header + 4-byte dword + "Op Test" with its terminator (8 bytes) = 16.
    EXPECT_EQ(server().sent[1].size(), 16u);
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{"Bot: Recv SID_AUTH_INFO.", "Bot: Sending SID_LOGONRESPONSE2...",
                                        "Bot: Sending SID_JOINCHANNEL..."}));
}

TEST_F(LogonTest, AuthCheckResultDecidesWhetherToLogOn) {
    clearAway();
    // Result 0 passes the check and leads to the same two sends as an accepted auth info.
    receive(Packet('\x51', Dword(0)));
    EXPECT_EQ(server().sent.size(), 2u);
    clearAway();
    // Any other result, here 0x101, sends nothing and only logs the failure after the receipt
    // line.
    receive(Packet('\x51', Dword(0x101)));
    EXPECT_TRUE(server().sent.empty());
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{"Bot: Recv SID_AUTH_INFO.", "Bot: Failed SID_AUTH_INFO."}));
}

// The time-out watches the whole logon: a server that answers SID_AUTH_INFO (or refuses it) and
// then nothing more does not hold the bot for good.
TEST_F(LogonTest, TheLogonTimeOutRunsUntilTheLogonIsDecided) {
    // One answer that moves the logon on and one that refuses it; both must leave the time-out
    // running.
    const std::pair<const char*, std::string> answers[] = {
        {"SID_AUTH_INFO", AuthInfoReply(0xDEADBEEF)},
        {"a failed SID_AUTH_CHECK", Packet('\x51', Dword(0x101))},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        // Each pass reconnects from scratch, past Delay, so the time-out starts anew.
        bot.connection.Bot_Connect();
        clock.advance(100);
        server().acceptConnect();
        // Clearing the chat on each pass makes the count below belong to this pass only.
        chat.clear();
        receive(answer);
        EXPECT_TRUE(bot.connection.loginTimeoutTimer().isRunning());
        // LoginTimeout later the timer fires exactly once and the bot falls back to waiting for a
        // retry.
        clock.advance(10000);
        EXPECT_EQ(std::ranges::count(chatLines(),
                                     "Bot: No answer to the logon from chat.test:6112 within 10000 ms."),
                  1);
        EXPECT_EQ(bot.connection.state(), Connection::State::WaitingToRetry);
    }
    bot.connection.Bot_Connect();
    clock.advance(100);
    server().acceptConnect();
    // Auth info and a successful logon arrive in one read; the accepted logon must leave the timer
    // stopped.
    receive(AuthInfoReply(1) + LogonReply(0));
    EXPECT_FALSE(bot.connection.loginTimeoutTimer().isRunning()) << "a logon decides it";
}

// An answer the bot does not know is a failed logon that says its code; the bot tries again after
// the back-off, so a bot left alone recovers once the server lets it in.
TEST_F(LogonTest, AnUnknownOrShortLogonResultFailsTheLogonAndTheBotTriesAgain) {
    // Each case pairs an answer that follows the auth info with the error line it must produce.
    const std::pair<std::string, std::string> cases[] = {
        {LogonReply(6), "Error: The logon of \"bot1\" failed: the server answered with result 6."},
        {LogonReply(0xFFFFFFFF), "Error: The logon of \"bot1\" failed: the server answered with result -1."},
        {Packet('\x3A', std::string(2, '\0')),
         "Error: The logon of \"bot1\" failed: the server's answer holds no result."},
        // A bare header waits for the next packet's first byte, as every packet does.
        {Packet('\x3A', "") + Packet('\x25', Dword(0)),
         "Error: The logon of \"bot1\" failed: the server's answer holds no result."},
    };
    // Each pass reconnects, fails with one case, then logs on through the retry, so the next pass
    // starts clean.
    for (const auto& [answer, line] : cases) {
        SCOPED_TRACE(line);
        bot.connection.Bot_Connect();
        clock.advance(100);
        server().acceptConnect();
        clearAway();
        // The auth-info reply comes first, so the answer arrives where the logon result is
        // expected.
        receive(AuthInfoReply(1) + answer);
        const auto lines = chatLines();
        ASSERT_GE(lines.size(), 3u);
        // The error is the third line from the end, because the retry announcement and the
        // back-off line follow it.
        EXPECT_EQ(lines.end()[-3], line);
        EXPECT_EQ(lines.end()[-2], "Bot: Connecting to: chat.test:6112.");
        EXPECT_EQ(lines.end()[-1], "Bot: Next attempt in 1 s.");
        // A failed logon leaves no name, and the caption shows Disconnected.
        EXPECT_EQ(bot.chat.CurrentName(), "");
        EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
        const std::size_t dials = server().dials.size();
        // 1100 ms covers the 1 s back-off announced above and the 100 ms Delay; exactly one more
        // dial must follow.
        clock.advance(1100);
        EXPECT_EQ(server().dials.size(), dials + 1);
        server().acceptConnect();
        receive(AuthInfoReply(1) + LogonReply(0));
        EXPECT_EQ(bot.connection.state(), Connection::State::LoggedOn);
        // Resets the name the success set, so the next pass can expect an empty name again.
        bot.chat.loggedOnAs("");
    }
}

// Trying again would only be refused again, and servers ban an address that keeps trying.
TEST_F(LogonTest, ARefusedLogonSaysWhichKeyToCheckAndStopsReconnecting) {
    // Result 1 points at the account and result 2 at the password; each line names the key in
    // config.bot to check.
    const std::pair<std::uint32_t, std::vector<std::string>> cases[] = {
        {1,
         {"Bot: Recv SID_LOGONRESPONS2.", "Error: Account does not exist.",
          "Bot: The server refused the logon of \"bot1\"; check Username= in section [Profile] of "
          "config.bot, "
          "then Reconnect."}},
        {2,
         {"Bot: Recv SID_LOGONRESPONS2.", "Error: Invalid password.",
          "Bot: The server refused the logon of \"bot1\"; check Password= in section [Profile] of "
          "config.bot, "
          "then Reconnect."}},
    };
    for (const auto& [status, lines] : cases) {
        bot.connection.Bot_Connect();
        sockets.made[0]->acceptConnect();
        clearAway();
        receive(LogonReply(status));
        EXPECT_EQ(chatLines(), lines) << status;
        // Idle rather than WaitingToRetry: no back-off is scheduled.
        EXPECT_EQ(bot.connection.state(), Connection::State::Idle);
        EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Logon refused.");
        const std::size_t dials = sockets.made[0]->dials.size();
        // Two minutes is far past any back-off seen above, and still no dial may appear.
        clock.advance(120000);
        EXPECT_EQ(sockets.made[0]->dials.size(), dials) << "no dialing until Reconnect";
    }
}

TEST_F(LogonTest, LoggedOnSetsTheNameAndStartsIdleAndCensus) {
    clearAway();
    // IdleDelay 3 lets the logon start the idle timer; Channels 1 together with the profile
    // section gives the census its list.
    config.IdleDelay = 3;
    config.Channels = 1;
    profile.write("config.bot", "[Channels Log]\r\nChannels=1\r\nChannel1=lobby\r\n");
    // Set to 5 so the check below proves that the logon resets it to 0.
    bot.census.CensusIndex = 5;
    receive(LogonReply(0));
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"Bot: Recv SID_LOGONRESPONS2.", "Bot: Logged on."}));
    EXPECT_EQ(bot.connection.state(), Connection::State::LoggedOn);
    EXPECT_EQ(bot.chat.CurrentName(), "bot1");
    EXPECT_TRUE(bot.window.idleTimer->isRunning());
    EXPECT_TRUE(bot.census.timer().isRunning());
    EXPECT_EQ(bot.census.CensusIndex, 0);
    EXPECT_EQ(bot.census.ChannelLogList, std::vector<std::string>{"lobby"});
}

TEST_F(LogonTest, WithoutAnIdleDelayTheLogonLeavesIdleOff) {
    // Started beforehand, so the check proves the logon stops it when IdleDelay is left unset.
    bot.window.idleTimer->start();
    receive(LogonReply(0));
    EXPECT_EQ(bot.chat.CurrentName(), "bot1");
    EXPECT_FALSE(bot.window.idleTimer->isRunning());
    EXPECT_FALSE(bot.census.timer().isRunning());
}

TEST_F(LogonTest, PingAndUnknownPacketsChangeNothing) {
    clearAway();
    // A ping (0x25), an empty 0x00 and an unknown 0x59 in one read: none of them is answered or
    // printed.
    receive(Packet('\x25', Dword(1234)) + Packet('\x00', "") + Packet('\x59', ""));
    EXPECT_TRUE(server().sent.empty());
    EXPECT_TRUE(chat.paneLines().empty());
}

TEST_F(LogonTest, ChatEventsReachTheEventProcessor) {
    clearAway();
    // Gives the bot its name first, as a logon would.
    bot.chat.loggedOnAs("bot1");
    receive(ChatEventPacket(0x07, 0, 0, "", "Op Test"));
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Joined channel: Op Test"});
    EXPECT_EQ(bot.chat.channel().CurrentChannel(), "Op Test");
    // A 0x0F packet whose body is too short for a chat event adds no line.
    receive(Packet('\x0F', "short"));
    EXPECT_EQ(chatLines().size(), 1u);
}

// A join from a kick or ban notice must never reach a socket that is not up.
class JoinNotConnected : public BotFixture,
                         public ::testing::WithParamInterface<std::function<void(FakeSocket&)>> {};

// Each parameter leaves the socket in a state other than Connected; the ASSERT guards that premise
// before the rejoin is tried.
TEST_P(JoinNotConnected, IsNotSent) {
    config.Binary = true;
    bot.connection.Bot_Connect();
    FakeSocket& socket = *sockets.made[0];
    GetParam()(socket);
    ASSERT_NE(socket.state(), Socket::Connected);
    // Clears what the connect sent, so only the rejoin could show up.
    socket.sent.clear();
    bot.connection.SendChat(requests::Rejoin{"Op Test"});
    EXPECT_TRUE(socket.sent.empty());
}

// Never dialled further, still connecting, connected then failed, and connected then closed by the
// peer.
INSTANTIATE_TEST_SUITE_P(States, JoinNotConnected,
                         ::testing::Values([](FakeSocket&) {},
                                           [](FakeSocket& s) { s.connectTo("127.0.0.1", 6112); },
                                           [](FakeSocket& s) {
                                               s.acceptConnect();
                                               s.fail();
                                           },
                                           [](FakeSocket& s) {
                                               s.acceptConnect();
                                               s.peerClose();
                                           }));

// A friend-added message: marker, 16-bit length, account, two status bytes, product, location.
std::string FriendAddedMessage(const std::string& account, const std::string& product,
                               const std::string& location) {
    // Worked size for Alice/STAR/Lobby: 6 + 2 + 4 + 5 + 1 = 18 bytes of body.
    const std::string body = account + '\0' + "\x01\x02" + product + location + '\0';
    // The length also counts the 4 header bytes: 18 + 4 = 22.
    const std::size_t length = body.size() + 4;
    // The length goes low byte first, then high byte.
    return std::string("\xFF\x67") + static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) + body;
}

class FriendNotice : public BotFixture {
protected:
    void SetUp() override { connect(false); }
};

TEST_F(FriendNotice, IsShownInLineOrderOnceItsLineIsWhole) {
    const std::string alice = FriendAddedMessage("Alice", "STAR", "Lobby");
    // The notice is cut after 7 bytes (header plus "Ali"), so it can show only once the second
    // read completes its line.
    receive("1005 TALK Joe 0000 \"hi\"\r\n" + alice.substr(0, 7));
    receive(alice.substr(7) + "\r\n");
    // Shown after Joe's line, in the order the lines arrived.
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"Joe: hi", "Bot: Alice using STAR in channel Lobby."}));
    EXPECT_EQ(chat.paneLines().back().runs.back().color, ColorStatus);
}

TEST_F(FriendNotice, IsNotShownWithoutALocationOrAWholeMessage) {
    // An empty location: the message is whole, yet nothing is shown.
    receive(FriendAddedMessage("Alice", "STAR", "") + "\r\n");
    // The header claims 0x10 bytes, but "Alice" and the line end give fewer, so the message is not
    // whole.
    receive(std::string("\xFF\x67\x10\x00", 4) + "Alice\r\n");
    EXPECT_TRUE(chatLines().empty());
}

// A member cannot make the bot print a line of its own.
TEST_F(FriendNotice, AMembersTextHoldingTheMarkerIsJustText) {
    // The whole notice sits inside Joe's quoted text, on a line that starts as a talk line.
    receive("1005 TALK Joe 0000 \"" + FriendAddedMessage("Eve", "STAR", "Fake") + "\"\r\n");
    const auto lines = chatLines();
    ASSERT_EQ(lines.size(), 1u);
    // The line must start with Joe's name and carry no bot prefix anywhere.
    EXPECT_EQ(lines[0].rfind("Joe: ", 0), 0u);
    EXPECT_EQ(lines[0].find("Bot: "), std::string::npos);
}

}  // namespace
}  // namespace morva::testing
