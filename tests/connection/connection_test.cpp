#include "connection/connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "chat/input_line.h"
#include "output/palette.h"
#include "sessions/text_session.h"
#include "support/bot_fixture.h"
#include "support/bot_on_doubles.h"
#include "support/packets.h"

namespace morva::testing {
namespace {

class ConnectionTest : public BotFixture {
protected:
    // Writes every connection setting the tests rely on and then reloads the sockets, so the
    // socket count follows Socks. Settings changed afterwards, such as Server or BinaryClient, are
    // only read by a later Bot_Connect. LoginTimeout is 10000 ms unless a test overrides it.
    void configure(int socks, int delay, int stagger, bool binary = true) {
        config.Server = "chat.test";
        config.Port = 6112;
        config.Socks = static_cast<std::int16_t>(socks);
        config.Delay = static_cast<std::int16_t>(delay);
        config.Stagger = static_cast<std::int16_t>(stagger);
        config.Binary = binary;
        config.LoginTimeout = 10000;
        bot.connection.Bot_LoadSockets();
    }
    // Uses at(), so an index past the sockets made so far throws instead of reading stray memory.
    FakeSocket& socket(int i) { return *sockets.made.at(static_cast<std::size_t>(i)); }
    std::vector<std::size_t> dialCounts() {
        std::vector<std::size_t> counts;
        for (FakeSocket* s : sockets.made) counts.push_back(s->dials.size());
        return counts;
    }
    // The total number of dials over all sockets, used where only "no new dial" matters and not
    // which socket made it.
    std::size_t allDials() {
        const auto counts = dialCounts();
        return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
    }
    const Timer& raceTimer(int i) { return bot.connection.raceTimer(i); }
    Connection::State state() { return bot.connection.state(); }
    // Socket i wins the race and the server accepts the binary logon.
    void logOn(int i) {
        socket(i).acceptConnect();
        socket(i).receive(AuthInfoReply(7) + LogonReply(0));
    }
    // Steps the clock 10 ms at a time until socket i records one more dial, then returns the
    // clock's total elapsed time. The returned time is therefore a multiple of 10. The loop only
    // ends if a further dial is actually coming.
    long long waitForDial(int i) {
        const std::size_t dials = socket(i).dials.size();
        while (socket(i).dials.size() == dials) clock.advance(10);
        return clock.elapsedMs();
    }
};

// Three sockets come out of Socks 3, and the count is announced in chat.
TEST_F(ConnectionTest, LoadSocketsMakesSocksConnectionsAndSaysSo) {
    configure(3, 500, 250);
    EXPECT_EQ(bot.connection.socketCount(), 3);
    EXPECT_EQ(lastChatLine(), "Bot: Using 3 socket(s) for connection.");
}

// Socks 0 is still reported as 0 in chat, but one socket is made so there is something to dial.
TEST_F(ConnectionTest, ZeroSocksStillUsesSocketZero) {
    configure(0, 500, 250);
    EXPECT_EQ(bot.connection.socketCount(), 1);
    EXPECT_EQ(lastChatLine(), "Bot: Using 0 socket(s) for connection.");
}

// Asking for more than 16 sockets leaves 16 and gives one error-coloured line ahead of the usual
// count line.
TEST_F(ConnectionTest, SocksAboveSixteenOpensSixteenWithOneErrorLine) {
    configure(100, 500, 10);
    EXPECT_EQ(bot.connection.socketCount(), 16);
    EXPECT_EQ(sockets.made.size(), 16u);
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{"Bot: config.bot asks for 100 sockets; at most 16 are used.",
                                        "Bot: Using 16 socket(s) for connection."}));
    EXPECT_EQ(chat.paneLines().front().runs.front().color, ColorError);
    bot.connection.Bot_Connect();
    // With Delay 500 and Stagger 10, the last of the 16 sockets (index 15) dials at 500 + 15 × 10
    // = 650 ms. By then every socket has dialled exactly once.
    clock.advance(500 + 15 * 10);
    EXPECT_EQ(dialCounts(), std::vector<std::size_t>(16, 1));
}

TEST_F(ConnectionTest, RaceDialsEachSocketOnceAfterItsStaggeredWait) {
    configure(3, 500, 250);
    bot.connection.Bot_Connect();
    EXPECT_EQ(lastChatLine(), "Bot: Connecting to: chat.test:6112.");
    // One millisecond short of Delay, no socket has dialled yet.
    clock.advance(499);
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{0, 0, 0})) << "nothing is dialled before its timer";
    clock.advance(1);
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{1, 0, 0}));
    // At 1000 ms socket 1 (500 + 250) and socket 2 (500 + 2 × 250) have both dialled. The dial
    // string joins the server and port with a colon.
    clock.advance(500);
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(socket(0).dials[0], "chat.test:6112");
}

// The race timers start dials and never cut one short: a server whose lookup and handshake take
// longer than Delay is reached all the same.
TEST_F(ConnectionTest, ADialPendingLongerThanTheDelayIsNotCutShort) {
    configure(2, 500, 250);
    bot.connection.Bot_Connect();
    clock.advance(750);
    // Both sockets have dialled by 750 ms (at 500 and 750). Their close counts are recorded here
    // so any close made by the race itself would show.
    const int closes[2] = {socket(0).closes, socket(1).closes};
    // This stops at DialTimeoutMs − 1 in total, which is well before socket 0's dial at 500 ms
    // reaches its own time-out.
    clock.advance(Connection::DialTimeoutMs - 750 - 1);
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(socket(0).closes, closes[0]);
    EXPECT_EQ(socket(1).closes, closes[1]);
    EXPECT_EQ(chatLines().back(), "Bot: Connecting to: chat.test:6112.") << "nothing to say while dialing";
    socket(0).acceptConnect();
    EXPECT_EQ(state(), Connection::State::Connected);
    EXPECT_EQ(bot.connection.ActiveSocket(), 0);
}

// Each socket's dial times out on its own, and the race only gives up once the last one has.
TEST_F(ConnectionTest, ADialUnansweredForTenSecondsFailsAndTheRaceEndsWhenAllHave) {
    configure(2, 500, 250);
    bot.connection.Bot_Connect();
    chat.clear();
    // Socket 0 dialled at 500 ms, so it times out exactly now. Socket 1 dialled at 750 ms and is
    // still pending, so the race goes on.
    clock.advance(500 + Connection::DialTimeoutMs);
    EXPECT_EQ(
        chatLines(),
        (std::vector<std::string>{"Bot: (0) Could not connect to chat.test:6112: no answer within 10 s."}));
    EXPECT_EQ(state(), Connection::State::Racing);
    // 250 ms later socket 1's time-out also passes and the race ends in a 1 s backoff.
    clock.advance(250);
    EXPECT_EQ(state(), Connection::State::WaitingToRetry);
    EXPECT_EQ(chatLines().end()[-3], "Bot: (1) Could not connect to chat.test:6112: no answer within 10 s.");
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 1 s.");
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{1, 1}));
}

// When each socket dials, from the start of the race: a wait of 0 or less dials at once, and a wait
// past what a 16-bit timer held is kept.
TEST_F(ConnectionTest, EachSocketDialsAfterDelayPlusItsShareOfStagger) {
    // Expected dial time for socket i is max(0, Delay + i × Stagger). For example, Delay 500 with
    // Stagger −600 gives 500 for socket 0 and 500 − 600 = −100 for socket 1, which dials at once
    // at 0. Delay 32000 with Stagger 1000 gives socket 2 a wait of 34000 ms.
    const struct {
        int socks, delay, stagger;
        std::vector<long long> dialAt;
    } cases[] = {
        {3, 500, 250, {500, 750, 1000}},
        {2, 0, 300, {0, 300}},
        {2, -100, 10, {0, 0}},
        {2, 500, -600, {500, 0}},
        {3, 32000, 1000, {32000, 33000, 34000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Delay " << c.delay << ", Stagger " << c.stagger);
        // Each case builds its own bot, so no timer or socket carries over from an earlier case.
        BotOnDoubles fresh;
        BotConfig& settings = fresh.bot.settings.editConfig();
        settings.Socks = static_cast<std::int16_t>(c.socks);
        settings.Delay = static_cast<std::int16_t>(c.delay);
        settings.Stagger = static_cast<std::int16_t>(c.stagger);
        fresh.bot.connection.Bot_LoadSockets();
        fresh.bot.connection.Bot_Connect();
        // A value of −1 marks a socket not yet seen dialling. Only the first sighting is kept.
        std::vector<long long> dialAt(static_cast<std::size_t>(c.socks), -1);
        // Up to a second past the last dial, before the first dial's time-out could start another race.
        const long long until = *std::ranges::max_element(c.dialAt) + 1000;
        // Sampling every 10 ms records dial times to 10 ms steps, which is why every expected time
        // is a multiple of 10.
        for (; fresh.clock.elapsedMs() <= until; fresh.clock.advance(10)) {
            for (std::size_t i = 0; i < dialAt.size(); ++i)
                if (dialAt[i] < 0 && !fresh.sockets.made[i]->dials.empty())
                    dialAt[i] = fresh.clock.elapsedMs();
        }
        EXPECT_EQ(dialAt, c.dialAt);
        // Each socket dialled exactly once within the window, so no timer fired twice.
        for (const FakeSocket* socket : fresh.sockets.made) EXPECT_EQ(socket->dials.size(), 1u);
    }
}

// Accepting one socket ends the race. Every other socket is closed once, every race timer stops,
// and the logon time-out starts.
TEST_F(ConnectionTest, TheWinnerKeepsItsSocketAndTheRaceStops) {
    configure(3, 500, 250);
    bot.connection.Bot_Connect();
    clock.advance(1000);
    const int closesBefore[3] = {socket(0).closes, socket(1).closes, socket(2).closes};
    socket(1).acceptConnect();
    EXPECT_EQ(bot.connection.ActiveSocket(), 1);
    EXPECT_EQ(state(), Connection::State::Connected);
    EXPECT_EQ(socket(0).closes, closesBefore[0] + 1);
    EXPECT_EQ(socket(1).closes, closesBefore[1]);
    EXPECT_EQ(socket(2).closes, closesBefore[2] + 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(raceTimer(i).isRunning());
    EXPECT_TRUE(bot.connection.loginTimeoutTimer().isRunning());
    const auto dials = dialCounts();
    // Five seconds later no further dials have happened, so the stopped timers stay stopped.
    clock.advance(5000);
    EXPECT_EQ(dialCounts(), dials);
}

// A binary connect makes two writes: a single byte first, then a packet. Only the packet's first
// four bytes are compared, not its body.
TEST_F(ConnectionTest, BinaryConnectSendsProtocolByteAndAuthInfo) {
    configure(1, 100, 0);
    config.BinaryClient = "STAR";
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    ASSERT_EQ(socket(0).sent.size(), 2u);
    EXPECT_EQ(socket(0).sent[0], std::string(1, '\x01'));
    EXPECT_EQ(socket(0).sent[1].substr(0, 4), std::string("\xFF\x50\x3A\x00", 4));
    const auto lines = chatLines();
    EXPECT_EQ(lines[lines.size() - 2], "Bot: (0) Connected!");
    EXPECT_EQ(lines.back(), "Bot: Sending SID_AUTH_INFO...");
}

// A text connect sends the account, password and join command in one write. It then keeps writing
// empty lines on the logon tick until the server names the account.
TEST_F(ConnectionTest, TextConnectSendsTheLogonLinesAndKeepsSendingEmptyLinesUntilLoggedOn) {
    configure(1, 100, 0, false);
    config.Username = "bot1";
    config.Password = "pw";
    config.Channel = "Home";
    config.IdleDelay = 2;
    // The caption still shows the previous account and channel after the text logon is written,
    // because nothing has logged on yet.
    bot.chat.loggedOnAs("old");
    bot.chat.channel().enter("Prev");
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    ASSERT_EQ(socket(0).sent.size(), 1u);
    EXPECT_EQ(socket(0).sent[0],
              "\x03\x04"
              "bot1\r\npw\r\n/join Home\r\n");
    EXPECT_EQ(chatLines().back(), "Bot: Joining channel: Home.");
    EXPECT_TRUE(bot.window.idleTimer->isRunning());
    EXPECT_EQ(shell.captionText,
              "Morva Chat v1.0 by Quorin [Binary Edition]; Logged in as: old in channel Prev.");
    // After 150 ms, three empty-line writes have followed the logon write.
    clock.advance(150);
    EXPECT_EQ(socket(0).sent.size(), 4u);
    EXPECT_EQ(socket(0).sent[3], "\r\n");
    // The server's name line makes the state LoggedOn and stops both the tick timer and the logon
    // time-out. The next 500 ms therefore add no writes.
    socket(0).receive("2010 NAME bot1\r\n");
    EXPECT_EQ(state(), Connection::State::LoggedOn);
    EXPECT_FALSE(bot.connection.loginTickTimer().isRunning());
    EXPECT_FALSE(bot.connection.loginTimeoutTimer().isRunning());
    clock.advance(500);
    EXPECT_EQ(socket(0).sent.size(), 4u);
}

// Runs the same check twice, ending the session once by a peer close and once by a socket error.
// The teardown must be the same either way.
TEST_F(ConnectionTest, CloseAndErrorStopTheTimersClearTheMembersAndRaceAgain) {
    for (const bool byError : {false, true}) {
        configure(2, 500, 250);
        bot.connection.Bot_Connect();
        clock.advance(500);
        logOn(0);
        // Staying up for StableLogonMs makes the session count as having lasted, so the end below
        // races again with no backoff.
        clock.advance(Connection::StableLogonMs);
        // Starts the idle timer, the capture, a census and a channel user, so the teardown below
        // has something of each to stop or clear.
        bot.window.idleTimer->start();
        bot.chat.capture().open();
        bot.census.ChannelLogList = {"a"};
        bot.census.StartCensus();
        bot.chat.channel().AddUser("someone", UserFlags{}, ProductCode("CHAT"));
        if (byError) {
            socket(0).fail();
        } else {
            socket(0).peerClose();
        }
        EXPECT_FALSE(bot.window.idleTimer->isRunning());
        EXPECT_FALSE(bot.chat.capture().isOpen());
        EXPECT_FALSE(bot.census.timer().isRunning());
        EXPECT_FALSE(bot.connection.loginTimeoutTimer().isRunning());
        EXPECT_EQ(members.count(), 0);
        EXPECT_TRUE(bot.chat.channel().ChannelUsers().empty());
        EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
        // Right after the end, both race timers are running, so the new race is under way at once.
        EXPECT_EQ(lastChatLine(), "Bot: Connecting to: chat.test:6112.")
            << "a logon that worked reconnects at once";
        EXPECT_TRUE(raceTimer(0).isRunning());
        EXPECT_TRUE(raceTimer(1).isRunning());
    }
}

// The ways a connection can fail. The first three happen before any logon; the last two end a
// logged-on session.
enum class Fault { Refused, HostNotFound, NoAnswer, ClosedByTheServer, Reset };

struct FailureCase {
    // Also used as the parameterised test's name suffix.
    const char* name;
    Fault fault;
    std::string line;
};

class EveryConnectionFailure : public ConnectionTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override { configure(1, 500, 0); }
    // Waits for socket 0's first dial, then produces the fault. Each case returns the void result
    // of its last action.
    void happen(Fault fault) {
        waitForDial(0);
        switch (fault) {
            case Fault::Refused:
                return socket(0).fail(10061, "Connection refused");
            case Fault::HostNotFound:
                return socket(0).fail(2, "Host not found");
            case Fault::NoAnswer:
                return clock.advance(Connection::DialTimeoutMs);
            case Fault::ClosedByTheServer:
                // 134000 ms is 2 min 14 s, the duration quoted in the expected line.
                logOn(0);
                clock.advance(134000);
                return socket(0).peerClose();
            case Fault::Reset:
                logOn(0);
                clock.advance(5000);
                return socket(0).fail(1, "Connection reset by peer");
        }
    }
};

// Each failure must print its expected line exactly once, and only one line in the whole pane may
// start in the error colour.
TEST_P(EveryConnectionFailure, SaysWhyInOneErrorLine) {
    bot.connection.Bot_Connect();
    chat.clear();
    happen(GetParam().fault);
    const auto lines = chatLines();
    EXPECT_EQ(std::ranges::count(lines, GetParam().line), 1) << ::testing::PrintToString(lines);
    const auto errors = std::ranges::count_if(chat.paneLines(), [](const PaneLine& line) {
        return !line.runs.empty() && line.runs.front().color == ColorError;
    });
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EveryConnectionFailure,
    ::testing::Values(FailureCase{"Refused", Fault::Refused,
                                  "Bot: (0) Could not connect to chat.test:6112: Connection refused."},
                      FailureCase{"HostNotFound", Fault::HostNotFound,
                                  "Bot: (0) Could not connect to chat.test:6112: Host not found."},
                      FailureCase{"NoAnswer", Fault::NoAnswer,
                                  "Bot: (0) Could not connect to chat.test:6112: no answer within 10 s."},
                      FailureCase{"ClosedByTheServer", Fault::ClosedByTheServer,
                                  "Bot: The connection ended after 2 min 14 s: closed by the server."},
                      FailureCase{"Reset", Fault::Reset,
                                  "Bot: The connection ended after 5 s: Connection reset by peer."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, WithoutAServerOrAPortNothingIsDialled) {
    // Each case removes one required setting after configure. The connection must refuse to dial
    // and say which setting is missing.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[this] { config.Server.clear(); },
         "Bot: Not connecting, no server: set Server= in section [Profile] of config.bot, then Reconnect."},
        {[this] { config.Port = 0; },
         "Bot: Not connecting, no port: set Port= (1 to 65535) in section [Profile] of config.bot, then "
         "Reconnect."},
    };
    for (const auto& [unset, line] : cases) {
        configure(1, 100, 0);
        unset();
        chat.clear();
        bot.connection.Bot_Connect();
        // Two minutes pass with no dial, so no retry timer was armed either.
        clock.advance(120000);
        EXPECT_EQ(allDials(), 0u);
        EXPECT_EQ(state(), Connection::State::Idle);
        EXPECT_EQ(chatLines(), std::vector<std::string>{line});
    }
}

TEST_F(ConnectionTest, AfterDisconnectTheCaptionAndTheLabelSaySo) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    waitForDial(0);
    logOn(0);
    // A label set while connected must be replaced on disconnect.
    shell.setChannelLabel("Lobby [3]");
    bot.connection.Bot_Disconnect();
    EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
    EXPECT_EQ(shell.channelLabel, "Not connected");
}

// LoginTimeout 2000 closes a connection that has not logged on exactly 2000 ms after it connected.
// A new race then follows after a 1 s backoff.
TEST_F(ConnectionTest, ALoginTimeoutClosesTheConnectionAndRacesAfterABackoff) {
    configure(1, 100, 0);
    config.LoginTimeout = 2000;
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    const std::size_t dials = socket(0).dials.size();
    const int closes = socket(0).closes;
    clock.advance(1999);
    EXPECT_EQ(socket(0).closes, closes);
    clock.advance(1);
    EXPECT_EQ(socket(0).closes, closes + 1) << "the timed-out connection is closed at once";
    EXPECT_EQ(state(), Connection::State::WaitingToRetry);
    EXPECT_EQ(chatLines().end()[-3], "Bot: No answer to the logon from chat.test:6112 within 2000 ms.");
    EXPECT_EQ(chatLines().end()[-2], "Bot: Connecting to: chat.test:6112.");
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 1 s.");
    // A logon that arrives late on the closed connection is not taken.
    socket(0).receive(AuthInfoReply(1) + LogonReply(0));
    EXPECT_EQ(state(), Connection::State::WaitingToRetry);
    // The redial lands at backoff 1000 + Delay 100 = 1100 ms after the time-out.
    clock.advance(1099);
    EXPECT_EQ(socket(0).dials.size(), dials);
    clock.advance(1);
    EXPECT_EQ(socket(0).dials.size(), dials + 1);
}

// Each gap between dials is the backoff plus Delay 100. The backoff doubles from 1000 to 32000
// (32100), then stays at 60000 (60100) from the seventh gap on.
TEST_F(ConnectionTest, ARefusingServerIsDialledWithGrowingGapsUpToAMinute) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    std::vector<long long> dialTimes;
    for (int refusals = 0; refusals < 12; ++refusals) {
        dialTimes.push_back(waitForDial(0));
        socket(0).fail();
    }
    std::vector<long long> gaps;
    for (std::size_t i = 1; i < dialTimes.size(); ++i) gaps.push_back(dialTimes[i] - dialTimes[i - 1]);
    EXPECT_EQ(gaps, (std::vector<long long>{1100, 2100, 4100, 8100, 16100, 32100, 60100, 60100, 60100, 60100,
                                            60100}));
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 60 s.");
}

// Stagger 100 puts socket 0's dial at 100 ms and socket 1's at 200 ms. Socket 0 is refused before
// socket 1 has even dialled.
TEST_F(ConnectionTest, OneRefusedSocketDoesNotEndTheRaceOfTheOthers) {
    configure(2, 100, 100);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).fail();
    EXPECT_EQ(state(), Connection::State::Racing);
    EXPECT_FALSE(raceTimer(0).isRunning()) << "the refused socket waits for the next race";
    clock.advance(100);
    EXPECT_EQ(dialCounts(), (std::vector<std::size_t>{1, 1}));
    logOn(1);
    EXPECT_EQ(state(), Connection::State::LoggedOn);
    const int closes = socket(1).closes;
    // A minute later the session is still up and no dial has been added to the first two.
    clock.advance(60000);
    EXPECT_EQ(state(), Connection::State::LoggedOn);
    EXPECT_EQ(socket(1).closes, closes) << "the logged-on session is kept";
    EXPECT_EQ(allDials(), 2u);
    socket(1).receive(ChatEventPacket(0x05, 0, 0, "Joe", "still here"));
    EXPECT_EQ(lastChatLine(), "Joe: still here");
}

// With Stagger 100, both sockets have dialled by 200 ms. The race only ends once the second of
// them fails.
TEST_F(ConnectionTest, ARaceEndsWhenEverySocketOfItFailed) {
    configure(2, 100, 100);
    bot.connection.Bot_Connect();
    clock.advance(200);
    socket(1).fail();
    EXPECT_EQ(state(), Connection::State::Racing);
    socket(0).fail();
    EXPECT_EQ(state(), Connection::State::WaitingToRetry);
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 1 s.");
    EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
}

// A disconnect during the 1 s backoff cancels the retry: 10 s pass without a dial.
TEST_F(ConnectionTest, DisconnectDuringABackoffDialsNothing) {
    configure(2, 100, 100);
    bot.connection.Bot_Connect();
    clock.advance(200);
    socket(0).fail();
    socket(1).fail();
    ASSERT_EQ(lastChatLine(), "Bot: Next attempt in 1 s.");
    const std::size_t dials = allDials();
    bot.connection.Bot_Disconnect();
    EXPECT_EQ(state(), Connection::State::Idle);
    clock.advance(10000);
    EXPECT_EQ(allDials(), dials);
    // This line has no "Bot:" prefix, unlike the connection's other messages.
    EXPECT_EQ(lastChatLine(), "Disconnected from the server.");
}

// At 100 ms only socket 0 has dialled and socket 1's race timer is still pending. Disconnect must
// stop that timer too, or socket 1 would dial at 200 ms.
TEST_F(ConnectionTest, DisconnectWhileRacingStopsTheRace) {
    configure(2, 100, 100);
    bot.connection.Bot_Connect();
    clock.advance(100);
    const std::size_t dials = allDials();
    bot.connection.Bot_Disconnect();
    clock.advance(10000);
    EXPECT_EQ(allDials(), dials);
}

// A session that ends one second after its logon counts as a failure. The backoff read right after
// each end doubles from 1000 ms.
TEST_F(ConnectionTest, ASessionEndedSoonAfterItsLogonRaisesTheBackoff) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    std::vector<int> waits;
    for (int round = 0; round < 4; ++round) {
        waitForDial(0);
        logOn(0);
        clock.advance(1000);
        socket(0).peerClose();
        waits.push_back(bot.connection.backoffMs());
    }
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000, 4000, 8000}));
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 8 s.");
}

// Two refusals raise the backoff to 2000 ms. A session that lasted StableLogonMs then resets it to
// 0, so the next dial comes after Delay alone.
TEST_F(ConnectionTest, ALogonThatLastedResetsTheBackoffAndTheNextRaceIsImmediate) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).fail();
    waitForDial(0);
    socket(0).fail();
    EXPECT_EQ(bot.connection.backoffMs(), 2000);
    waitForDial(0);
    logOn(0);
    clock.advance(Connection::StableLogonMs);
    socket(0).peerClose();
    EXPECT_EQ(bot.connection.backoffMs(), 0);
    EXPECT_EQ(lastChatLine(), "Bot: Connecting to: chat.test:6112.");
    const std::size_t dials = socket(0).dials.size();
    clock.advance(100);
    EXPECT_EQ(socket(0).dials.size(), dials + 1);
}

// Bot_Connect while logged on closes the current socket and races at once, without first showing
// the disconnected caption.
TEST_F(ConnectionTest, ReconnectClosesTheSessionAndRacesAtOnce) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    clock.advance(100);
    logOn(0);
    const int closes = socket(0).closes;
    bot.connection.Bot_Connect();
    EXPECT_EQ(socket(0).closes, closes + 1);
    EXPECT_EQ(state(), Connection::State::Racing);
    EXPECT_EQ(lastChatLine(), "Bot: Connecting to: chat.test:6112.");
    EXPECT_NE(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
}

// Disconnect while only connected closes socket 0 once, clears the members, and ends with a red
// line. No socket dials again in the next 10 s.
TEST_F(ConnectionTest, DisconnectClosesTheConnectedSocketWithoutANewRace) {
    configure(2, 100, 100);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    bot.chat.channel().AddUser("someone", UserFlags{}, ProductCode("CHAT"));
    const int closes = socket(0).closes;
    bot.connection.Bot_Disconnect();
    EXPECT_EQ(socket(0).closes, closes + 1);
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(lastChatLine(), "Disconnected from the server.");
    EXPECT_EQ(chat.paneLines().back().runs.back().color, ColorRed);
    clock.advance(10000);
    for (FakeSocket* s : sockets.made) EXPECT_LE(s->dials.size(), 1u);
}

// The trailing CR LF is removed before the text is wrapped. The 7-byte packet holds a 4-byte
// header, "hi" and a closing NUL.
TEST_F(ConnectionTest, SendChatBinaryStripsLineEndsIntoAChatCommand) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    socket(0).receive(LoggedOnReply(true));
    socket(0).sent.clear();
    bot.connection.SendChat(requests::Raw{"hi\r\n"});
    ASSERT_EQ(socket(0).sent.size(), 1u);
    EXPECT_EQ(socket(0).sent[0], std::string("\xFF\x0E\x07\x00hi\x00", 7));
}

// By the same layout, 4 header bytes + 32762 text bytes + 1 NUL = 32767 bytes. One more text byte
// is refused, shown in chat and reported as a RequestRefused event.
TEST_F(ConnectionTest, SendChatRefusesALineTooLongForOnePacket) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    socket(0).receive(LoggedOnReply(true));
    socket(0).sent.clear();
    std::vector<CoreEvent> refusals;
    // Keeps only the refusal events, so other events raised by sending do not affect the
    // comparison.
    bot.events.observe([&refusals](const CoreEvent& event) {
        if (std::holds_alternative<events::RequestRefused>(event)) refusals.push_back(event);
    });
    EXPECT_TRUE(bot.connection.SendChat(requests::Raw{std::string(32762, 'x')}));
    EXPECT_EQ(socket(0).sent.size(), 1u) << "32762 bytes and the NUL fill the largest packet";
    EXPECT_FALSE(bot.connection.SendChat(requests::Raw{std::string(32763, 'x')}));
    EXPECT_EQ(socket(0).sent.size(), 1u);
    EXPECT_EQ(lastChatLine(), "Bot: A chat line of 32763 bytes is too long for one packet; it was not sent.");
    const CoreEvent refused =
        events::RequestRefused{requests::Raw{std::string(32763, 'x')}, Refusal::TooLongForPacket};
    EXPECT_EQ(refusals, std::vector<CoreEvent>{refused});
}

// Before Bot_Connect no socket is up, so SendChat returns false for any request kind and writes
// nothing.
TEST_F(ConnectionTest, NothingIsSentWhileNoConnectionIsUp) {
    configure(1, 100, 0, false);
    EXPECT_FALSE(bot.connection.SendChat(requests::Raw{"hello"}));
    EXPECT_FALSE(bot.connection.SendChat(requests::Rejoin{"Home"}));
    EXPECT_TRUE(socket(0).sent.empty());
}

// A server reads what comes before its answer to the logon as more of the logon: a line given then
// waits for the logon, and goes with the connection when the logon is refused.
TEST_F(ConnectionTest, ALineGivenBeforeTheLogonIsTakenWaitsForIt) {
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Delay 0 makes the dial happen inside Bot_Connect, so the socket can be accepted without
        // advancing the clock.
        configure(1, 0, 0, binary);
        bot.connection.Bot_Connect();
        socket(0).acceptConnect();
        // SendChat returns true while holding the line back; queued() shows it waiting.
        EXPECT_TRUE(bot.connection.SendChat(requests::Say{"early"}));
        EXPECT_EQ(socket(0).allSent().find("early"), std::string::npos);
        EXPECT_EQ(bot.connection.queued(), 1u);
        socket(0).receive(LoggedOnReply(binary));
        EXPECT_NE(socket(0).allSent().find("early"), std::string::npos);
        bot.connection.Bot_Disconnect();
        // Clearing the writes lets the refused-logon round below check only its own connection.
        socket(0).sent.clear();
    }
    // The loop left the profile in text mode, and this Bot_Connect picks up binary again without
    // configure.
    config.Binary = true;
    bot.connection.Bot_Connect();
    socket(0).acceptConnect();
    EXPECT_TRUE(bot.connection.SendChat(requests::Say{"early"}));
    // A logon reply of 2 is a refused logon here. The held line is dropped unsent and the queue is
    // emptied.
    socket(0).receive(AuthInfoReply(0x1234) + LogonReply(2));
    EXPECT_EQ(socket(0).allSent().find("early"), std::string::npos);
    EXPECT_EQ(bot.connection.queued(), 0u);
}

// Data that arrives while a packet is being handled must wait until everything already buffered
// has been handled.
TEST_F(ConnectionTest, DataThatArrivesWhileEarlierDataIsHandledWaitsItsTurn) {
    configure(1, 100, 0);
    config.Trigger = "!";
    config.Master = "Boss";
    bot.connection.Bot_Connect();
    clock.advance(100);
    logOn(0);
    bot.chat.loggedOnAs("bot1");
    chat.clear();
    // The trigger's answer goes out (and is shown) while the event is handled; the server answers at
    // once.
    bool answered = false;
    // The hook fires on the first write only, the trigger's answer, and feeds Joe's packet from
    // inside that write.
    socket(0).onSend = [&](const std::string&) {
        if (answered) return;
        answered = true;
        socket(0).receive(ChatEventPacket(0x05, 0, 0, "Joe", "second"));
    };
    socket(0).receive(ChatEventPacket(0x05, 0, 0, "Boss", "!say hi") +
                      ChatEventPacket(0x05, 0, 0, "Jim", "third"));
    // Jim's packet was already in the buffer, so it is handled before Joe's, which arrived during
    // handling.
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{"Boss: !say hi", "bot1: hi", "Jim: third", "Joe: second"}));
}

// A reload of config.bot never switches the protocol, the server or the account under a connection.
TEST_F(ConnectionTest, AConnectionKeepsTheSettingsItDialedWith) {
    configure(1, 100, 0);
    config.Username = "bot1";
    config.Password = "pw";
    config.Channel = "Home";
    config.BinaryClient = "STAR";
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    config.Binary = false;
    config.Server = "other.test";
    config.Username = "bot2";
    config.Password = "new";
    chat.clear();
    // Two reloads give a single notice.
    bot.connection.ConfigReloaded();
    bot.connection.ConfigReloaded();
    EXPECT_EQ(chatLines(),
              std::vector<std::string>{"Bot: The new connection settings (protocol, server, port, "
                                       "account) apply from the next connection; Reconnect to "
                                       "use them now."})
        << "said once";
    socket(0).sent.clear();
    socket(0).receive(AuthInfoReply(7) + LogonReply(0));
    // After the logon replies, the two writes are still binary packets. The first one ends with
    // the old account name and a NUL.
    ASSERT_EQ(socket(0).sent.size(), 2u);
    EXPECT_EQ(socket(0).sent[0].substr(1, 1), "\x3A");
    EXPECT_EQ(socket(0).sent[0].substr(socket(0).sent[0].size() - 5), std::string("bot1\0", 5));
    EXPECT_EQ(bot.chat.CurrentName(), "bot1");
    socket(0).receive(ChatEventPacket(0x05, 0, 0, "Joe", "still binary"));
    EXPECT_EQ(lastChatLine(), "Joe: still binary");
    socket(0).sent.clear();
    // A user line still goes out as the same binary chat packet as in the SendChat test.
    SendUserLine(bot.chat, requests::Raw{"hi"});
    EXPECT_EQ(socket(0).sent, std::vector<std::string>{std::string("\xFF\x0E\x07\x00hi\x00", 7)});

    // The next race takes the reloaded settings: the new server, then a text logon with the new
    // account.
    bot.connection.Bot_Connect();
    clock.advance(100);
    EXPECT_EQ(socket(0).dials.back(), "other.test:6112");
    socket(0).acceptConnect();
    EXPECT_EQ(socket(0).sent.back(),
              "\x03\x04"
              "bot2\r\nnew\r\n/join Home\r\n");
}

// In WaitingToRetry nothing is connected, so a reload prints nothing and the next dial goes to the
// new server.
TEST_F(ConnectionTest, BetweenConnectionsAReloadSaysNothingAndTheNextRaceTakesTheNewSettings) {
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).fail();
    ASSERT_EQ(state(), Connection::State::WaitingToRetry);
    config.Server = "other.test";
    chat.clear();
    bot.connection.ConfigReloaded();
    EXPECT_TRUE(chatLines().empty());
    waitForDial(0);
    EXPECT_EQ(socket(0).dials.back(), "other.test:6112");
}

TEST_F(ConnectionTest, TwoQuickEndsInARowSayAnotherLogonMayBeTakingOver) {
    const std::string line =
        "Bot: The server ended two sessions in a row within 30 s of their logon; another logon with the "
        "same account may be taking over.";
    configure(1, 100, 0);
    bot.connection.Bot_Connect();
    // Runs one session of the given length ending in a peer close. It returns how often the
    // takeover warning has appeared so far.
    const auto session = [&](long long lastsMs) {
        waitForDial(0);
        logOn(0);
        clock.advance(lastsMs);
        socket(0).peerClose();
        return std::ranges::count(chatLines(), line);
    };
    EXPECT_EQ(session(5000), 0);
    // A session that lasted StableLogonMs breaks the run, so the next short session is counted as
    // the first again.
    EXPECT_EQ(session(Connection::StableLogonMs), 0) << "a session that lasted breaks the run";
    EXPECT_EQ(session(5000), 0);
    // 29000 ms is still within 30 s, so this is the second quick end in a row and the warning
    // appears.
    EXPECT_EQ(session(29000), 1);
    EXPECT_EQ(session(5000), 1) << "said once for a run";
    const auto paneLines = chat.paneLines();
    const auto said = std::ranges::find_if(
        paneLines, [&](const PaneLine& l) { return !l.runs.empty() && l.runs.front().text == line; });
    ASSERT_NE(said, paneLines.end());
    EXPECT_EQ(said->runs.front().color, ColorError);
}

// With LoginTimeout 0 nothing else would ever stop them.
TEST_F(ConnectionTest, TheTextLogonsEmptyLinesStopAfterTenSecondsWithoutALogon) {
    configure(1, 100, 0, false);
    config.LoginTimeout = 0;
    bot.connection.Bot_Connect();
    clock.advance(100);
    socket(0).acceptConnect();
    // After LogonTicksForMs the tick timer has stopped on its own. The writes counted are the
    // single logon write plus the empty lines sent before the ticks ran out.
    clock.advance(TextSession::LogonTicksForMs);
    EXPECT_FALSE(bot.connection.loginTickTimer().isRunning());
    const std::size_t sent = socket(0).sent.size();
    EXPECT_EQ(sent, 1u + TextSession::LogonTicksForMs / TextSession::LogonTickMs - 1);
    clock.advance(60000);
    EXPECT_EQ(socket(0).sent.size(), sent);
    // Sixty more seconds add no writes, yet the connection stays Connected.
    EXPECT_EQ(state(), Connection::State::Connected) << "the connection itself is kept";
}

// Framing: what reaches the packet handler is seen through talk events, which each print a line.
class FramingTest : public ConnectionTest {
protected:
    // Each framing test starts with socket 0 connected on the binary protocol, not logged on, and
    // with the pane empty.
    void SetUp() override {
        configure(1, 100, 0);
        bot.connection.Bot_Connect();
        clock.advance(100);
        socket(0).acceptConnect();
        chat.clear();
    }
};

// Builds a talk event from Joe with fixed values in the other fields. Each such packet handled
// prints one "Joe: text" line.
std::string Talk(const std::string& text) {
    return ChatEventPacket(0x05, 0x10, 30, "Joe", text);
}

TEST_F(FramingTest, TwoPacketsInOneReadAreBothHandledInOrder) {
    socket(0).receive(Talk("one") + Talk("two"));
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"Joe: one", "Joe: two"}));
}

// The packet is split at bytes 3 and 6. Nothing is printed until the last part completes it.
TEST_F(FramingTest, APacketOverSeveralReadsIsHandledWhenWhole) {
    const std::string packet = Talk("two");
    socket(0).receive(packet.substr(0, 3));
    socket(0).receive(packet.substr(3, 3));
    EXPECT_TRUE(chat.paneLines().empty());
    socket(0).receive(packet.substr(6));
    EXPECT_EQ(chatLines().back(), "Joe: two");
}

// Only a later complete packet is checked: after this four-byte packet, the talk packet is still
// framed and printed.
TEST_F(FramingTest, AFourBytePacketWaitsForMoreData) {
    socket(0).receive(std::string("\xFF\x25\x04\x00", 4));
    socket(0).receive(Talk("two"));
    EXPECT_EQ(chatLines().back(), "Joe: two");
}

// Three length fields that framing must reject. Each round waits for a fresh dial and logs on past
// StableLogonMs, so the break is followed by an immediate race, which gives the second line.
TEST_F(FramingTest, ABadLengthBreaksTheConnectionWithOneLineAndANewRace) {
    for (const std::string& length :
         {std::string("\x02\x00", 2), std::string("\x00\x80", 2), std::string("\xFF\xFF", 2)}) {
        waitForDial(0);
        logOn(0);
        clock.advance(Connection::StableLogonMs);
        chat.clear();
        const int closes = socket(0).closes;
        // Ten filler bytes follow the header so the read is long enough to hold a whole header.
        socket(0).receive("\xFF\x0F" + length + std::string(10, 'x'));
        const auto lines = chatLines();
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("packet length"), std::string::npos);
        EXPECT_EQ(lines[1], "Bot: Connecting to: chat.test:6112.");
        EXPECT_EQ(socket(0).closes, closes + 1);
        EXPECT_EQ(shell.captionText, "Morva Chat v1.0 by Quorin [Binary Edition]; Disconnected.");
    }
}

// The five bytes of an unfinished packet are cut off by the close. A packet on the next connection
// must frame from its own first byte.
TEST_F(FramingTest, AHalfPacketOfADroppedConnectionDoesNotPoisonTheNext) {
    socket(0).receive(std::string("\xFF\x3A\x08\x00\x02", 5));
    socket(0).peerClose();
    waitForDial(0);
    socket(0).acceptConnect();
    chat.clear();
    socket(0).receive(Talk("two"));
    EXPECT_EQ(chatLines().back(), "Joe: two");
}

}  // namespace
}  // namespace morva::testing
