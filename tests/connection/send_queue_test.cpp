/*
 * Tests the flood-limited send queue in three settings: the unit cost of a line, the queue inside
 * a connected bot, and the queue on its own on a virtual clock while a server slows it down.
 * SendQueueTest allows 4 units per 6 s and connects over text. Its say() pushes raw lines that go
 * at once until the window is used up, then wait for the window to reopen. WaitingLines starts
 * with those 4 units spent, so every further line waits and ordering, echoing, the 50-line cap and
 * clearing can be watched. SlowedQueue drives a SendQueue directly through slowDown() and retry(),
 * recording when each line's callback runs.
 */
#include "connection/send_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bot/main_window.h"
#include "chat/bot_line.h"
#include "chat/information_line.h"
#include "chat/input_line.h"
#include "connection/connection.h"
#include "output/palette.h"
#include "sessions/text_session.h"
#include "support/bot_fixture.h"

namespace morva::testing {
namespace {

TEST(FloodUnits, OneUnitPerStartedFortyBytes) {
    // A line costs one unit per started 40 bytes, and at least one unit even when empty.
    const std::pair<std::string, int> cases[] = {{"", 1},
                                                 {"hi", 1},
                                                 {std::string(40, 'x'), 1},
                                                 {std::string(41, 'x'), 2},
                                                 {std::string(120, 'x'), 3},
                                                 {std::string(40, 'x') + "\r\n", 1}};
    for (const auto& [line, units] : cases) EXPECT_EQ(FloodUnits(line), units) << line.size();
}

class SendQueueTest : public BotFixture {
protected:
    void SetUp() override {
        // Four units per six seconds; every timing below follows from these two numbers.
        config.FloodLines = 4;
        config.FloodSeconds = 6;
        connect(false);
    }
    FakeSocket& server() { return *sockets.made[0]; }
    // Raw lines reach the server as given, with CRLF added, as sent() shows.
    void say(const std::string& text) { bot.connection.SendChat(requests::Raw{text}); }
};

TEST_F(SendQueueTest, LinesBeyondTheLimitWaitForTheWindowInOrder) {
    // Six one-unit lines: four fill the window and two wait.
    for (int i = 1; i <= 6; ++i) say("line " + std::to_string(i));
    EXPECT_EQ(sent().size(), 4u);
    clock.advance(5999);
    EXPECT_EQ(sent().size(), 4u);
    // The window reopens exactly 6000 ms after the first four left.
    clock.advance(1);
    ASSERT_EQ(sent().size(), 6u);
    EXPECT_EQ(sent()[4], "line 5\r\n");
    EXPECT_EQ(sent()[5], "line 6\r\n");
    // Nothing else waits, so a minute later there are still six.
    clock.advance(60000);
    EXPECT_EQ(sent().size(), 6u);
}

TEST_F(SendQueueTest, LongLinesCostMoreUnits) {
    // 100 bytes make three started 40-byte units; with "b" the window is full, so "c" waits.
    say(std::string(100, 'a'));  // 3 units
    say("b");
    say("c");
    EXPECT_EQ(sent().size(), 2u);
    clock.advance(6000);
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(SendQueueTest, ALineBiggerThanTheLimitGoesAloneOnceTheWindowIsEmpty) {
    say("first");
    // A line dearer than the whole limit could never fit, so it waits only until nothing sent
    // remains in the window, then goes alone.
    say(std::string(200, 'x'));  // 5 units against a limit of 4
    say("after");
    EXPECT_EQ(sent().size(), 1u);
    // At 6000 "first" leaves the window and the big line goes; "after" waits until that line's own
    // window ends at 12000.
    clock.advance(6000);
    EXPECT_EQ(sent().size(), 2u);
    clock.advance(5999);
    EXPECT_EQ(sent().size(), 2u);
    clock.advance(1);
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(SendQueueTest, ZeroLinesSendsEverythingAtOnce) {
    // Zero lines switches the limit off.
    config.FloodLines = 0;
    for (int i = 0; i < 12; ++i) say("kick " + std::to_string(i));
    EXPECT_EQ(sent().size(), 12u);
}

TEST_F(SendQueueTest, ALostConnectionDropsTheWaitingLinesAndSaysHowMany) {
    for (int i = 0; i < 7; ++i) say("x");
    // Seven pushed, four sent, three waiting; losing the connection drops those three and says so.
    server().peerClose();
    const auto lines = chatLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Bot: 3 queued line(s) dropped with the connection."),
              lines.end());
    // After reconnecting, the dropped lines never go, however long the clock runs.
    connect(false);
    clock.advance(60000);
    EXPECT_TRUE(sent().empty());
    say("fresh");
    EXPECT_EQ(sent().size(), 1u) << "a new connection starts with an empty window";
}

TEST_F(SendQueueTest, TypedLinesAreEchoedAtOnceWhileTheirSendWaits) {
    bot.chat.loggedOnAs("bot1");
    for (int i = 0; i < 4; ++i) say("x");
    // The typed line is echoed at once, although the window is full.
    SendUserLine(bot.chat, requests::Raw{"hello"});
    EXPECT_EQ(lastChatLine(), "bot1: hello");
    EXPECT_EQ(sent().size(), 4u);
    clock.advance(6000);
    EXPECT_EQ(sent().back(), "hello\r\n");
}

TEST_F(SendQueueTest, TheTextLogonAndItsKeepAlivesBypassTheQueue) {
    // LoginTimeout 0 keeps the time-out out of the way; Delay 100 is waited out before accepting.
    config.Delay = 100;
    config.LoginTimeout = 0;
    bot.connection.Bot_Connect();
    clock.advance(100);
    server().acceptConnect();
    for (int i = 0; i < 4; ++i) say("x");
    server().sent.clear();
    say("waits");
    // One logon tick later only the keep-alive CRLF has gone, while "waits" is still queued.
    clock.advance(TextSession::LogonTickMs);
    EXPECT_EQ(sent(), std::vector<std::string>{"\r\n"});
}

TEST_F(SendQueueTest, ALineTellsWhenItLeavesTheQueue) {
    std::vector<std::size_t> sentWhenLeft;
    // Each callback records how many lines had gone when it ran: the first four at once, the rest
    // when the window reopens.
    for (int i = 0; i < 6; ++i)
        bot.connection.SendChat(requests::Raw{"x"}, LineFrom::Bot,
                                [&] { sentWhenLeft.push_back(sent().size()); });
    EXPECT_EQ(sentWhenLeft, (std::vector<std::size_t>{1, 2, 3, 4}));
    clock.advance(6000);
    EXPECT_EQ(sentWhenLeft, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
}

// A kick loop must not make the bot flood the server: each rejoin waits its turn like any line.
TEST_F(SendQueueTest, TheRejoinAfterAKickWaitsForTheFloodLimitInBothProtocols) {
    // The same scenario over text and over binary; each pass reconnects.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        connect(binary);
        bot.chat.loggedOnAs("bot1");
        bot.chat.channel().enter("Home");
        // The four units are spent first, so every rejoin must wait.
        for (int i = 0; i < 4; ++i) say("x");
        server().sent.clear();
        // Six kick notices naming the bot, each leading to a rejoin.
        for (int i = 0; i < 6; ++i) InformationLine(bot.chat, "bot1 was kicked out of the channel by alice.");
        EXPECT_TRUE(sent().empty());
        clock.advance(6000);
        ASSERT_EQ(sent().size(), 4u);
        // Binary sends a 13-byte join packet (4-byte header, a dword, then "Home" and its
        // terminator); text sends a /join line.
        EXPECT_EQ(sent()[0],
                  binary ? std::string("\xFF\x0C\x0D\x00\x02\x00\x00\x00Home\x00", 13) : "/join Home\r\n");
        clock.advance(6000);
        // The last two rejoins take the next window.
        EXPECT_EQ(sent().size(), 6u);
    }
}

// The window of 4 units is used up, so that what comes next waits.
class WaitingLines : public SendQueueTest {
protected:
    void SetUp() override {
        SendQueueTest::SetUp();
        bot.chat.loggedOnAs("bot1");
        for (int i = 0; i < 4; ++i) say("x");
        server().sent.clear();
        chat.clear();
    }
    // Returns whether the queue took the line.
    bool botSays(const ChatRequest& request) { return SendBotLine(bot.chat, request); }
    bool botSays(const std::string& text) { return botSays(requests::Say{text}); }
    // Counts the queue-full warnings shown, to check that each burst is told once.
    std::size_t errorsSaid() const {
        const auto lines = chatLines();
        return static_cast<std::size_t>(std::ranges::count_if(
            lines, [](const std::string& line) { return line.starts_with("Bot: The send queue is full"); }));
    }
};

// Typed lines jump ahead of the bot's own waiting lines but keep their order among themselves.
TEST_F(WaitingLines, TypedLinesGoBeforeTheLinesTheBotQueuedOnItsOwn) {
    botSays("bot 1");
    botSays("bot 2");
    SendUserLine(bot.chat, requests::Raw{"typed 1"});
    botSays("bot 3");
    SendUserLine(bot.chat, requests::Raw{"typed 2"});
    clock.advance(6000);
    // The reopened window takes four lines: both typed lines, then the bot's two oldest.
    EXPECT_EQ(sent(), (std::vector<std::string>{"typed 1\r\n", "typed 2\r\n", "bot 1\r\n", "bot 2\r\n"}));
    clock.advance(6000);
    EXPECT_EQ(sent().back(), "bot 3\r\n");
}

TEST_F(WaitingLines, TheBotsOwnLinesAreShownOnceWhenTheyLeaveTheQueueAndTypedLinesOnceWhenTyped) {
    botSays("hello all");
    botSays(requests::Whisper{"Joe", "You are on the list."});
    botSays(requests::Emote{"waves"});
    // The kick is sent but, unlike the other three, never shown.
    botSays(requests::Kick{"Joe", "bye"});
    SendUserLine(bot.chat, requests::Raw{"typed"});
    EXPECT_EQ(chatLines(), std::vector<std::string>{"bot1: typed"}) << "nothing of the bot's is shown yet";
    clock.advance(6000);
    clock.advance(6000);
    // Four lines go in the first window and the fifth in the second.
    EXPECT_EQ(sent().size(), 5u);
    EXPECT_EQ(chatLines(),
              (std::vector<std::string>{"bot1: typed", "bot1: hello all", "bot1: /w Joe You are on the list.",
                                        "bot1: /me waves"}));
    const auto runs = chat.runs();
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[runs.size() - 2].first, ColorOwnName);
}

TEST_F(WaitingLines, TheIdleMessageWaitsBehindTypedLinesAndIsShownAsItLeaves) {
    config.IdleDelay = 1;
    config.IdleMessage = "hi";
    // One idle minute with IdleDelay 1 queues the idle message as a bot line.
    IdleMinute(bot);
    SendUserLine(bot.chat, requests::Raw{"typed"});
    EXPECT_EQ(chatLines(), std::vector<std::string>{"bot1: typed"});
    clock.advance(6000);
    const std::string idle = " && hi && Morva Chat v1.1 by Quorin [Binary Edition].";
    // The typed line leaves first, although it was queued after the idle message.
    EXPECT_EQ(sent(), (std::vector<std::string>{"typed\r\n", idle + "\r\n"}));
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"bot1: typed", "bot1: " + idle}));
}

TEST_F(WaitingLines, AtMostFiftyLinesWaitAndEachBurstPastThatIsToldOnce) {
    std::size_t refused = 0;
    // 50 lines fill the cap and the other 20 are refused.
    for (int i = 0; i < 70; ++i) refused += botSays("line " + std::to_string(i)) ? 0 : 1;
    EXPECT_EQ(bot.connection.queued(), SendQueue::MaxWaiting);
    EXPECT_EQ(refused, 20u);
    // Twenty refusals give a single warning.
    EXPECT_EQ(errorsSaid(), 1u);
    EXPECT_EQ(lastChatLine(),
              "Bot: The send queue is full (50 lines waiting); lines are refused while it stays full.");
    // Lines leave and others take their place: still the same burst, and a typed line is refused too,
    // without an echo of a line that will not go.
    clock.advance(6000);
    // Four lines left at 6000, so four of these ten fit and six are refused within the same burst,
    // without a new warning.
    for (int i = 0; i < 10; ++i) botSays("more");
    // A typed line is refused too and, since it will not go, it is not echoed.
    SendUserLine(bot.chat, requests::Raw{"typed"});
    EXPECT_EQ(errorsSaid(), 1u);
    EXPECT_EQ(std::ranges::count(chatLines(), std::string("bot1: typed")), 0);
    // Once the queue has emptied, the next burst is told again.
    clock.advance(100000);
    EXPECT_EQ(bot.connection.queued(), 0u);
    // These four go at once into the fresh window, so all 51 that follow wait: 50 fit, and one
    // refusal starts a new burst and a second warning.
    for (int i = 0; i < 4; ++i) botSays("x");
    for (int i = 0; i < 51; ++i) botSays("again");
    EXPECT_EQ(errorsSaid(), 2u);
}

// A long line split for the server goes whole or not at all: half a sentence would say something else.
TEST_F(WaitingLines, ALongLineGoesWholeOrNotAtAllWhenTheQueueIsNearlyFull) {
    // A MaxLine of 10 makes the sentences below split into several pieces.
    bot.settings.editConfig().MaxLine = 10;
    // 48 waiting lines leave room for two more.
    for (int i = 0; i < 48; ++i) botSays("line");
    EXPECT_FALSE(botSays("one two three four five six")) << "three pieces, room for two";
    SendUserLine(bot.chat, requests::Raw{"five six seven eight"});
    // Neither long line took any room, and neither was echoed.
    EXPECT_EQ(bot.connection.queued(), 48u);
    EXPECT_EQ(
        std::ranges::count_if(chatLines(), [](const std::string& line) { return line.starts_with("bot1:"); }),
        0);
    EXPECT_EQ(errorsSaid(), 1u);
    // Two pieces fill the queue to exactly 50.
    EXPECT_TRUE(botSays("nine ten eleven")) << "two pieces fit";
    EXPECT_EQ(bot.connection.queued(), 50u);
}

TEST_F(WaitingLines, ALineOfMorePiecesThanTheQueueHoldsIsRefusedAndSaysWhy) {
    bot.settings.editConfig().MaxLine = 10;
    std::string text;
    // Any two words joined by a space exceed 10 bytes ("word0 word1" is 11), so each of the 60
    // words is its own piece.
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    SendUserLine(bot.chat, requests::Raw{text});
    // Nothing is queued, not even the first 50 pieces.
    EXPECT_EQ(bot.connection.queued(), 0u);
    EXPECT_EQ(lastChatLine(),
              "Bot: A line of 60 pieces is longer than the send queue holds (50 lines); it was not sent.");
}

TEST_F(WaitingLines, ClearingTheQueueSaysHowManyLinesWentAndNoneOfThemIsSent) {
    for (int i = 0; i < 7; ++i) botSays("line");
    bot.connection.ClearQueue();
    // All seven waited, since the window was already spent.
    EXPECT_EQ(lastChatLine(), "Bot: Send queue cleared: 7 line(s) will not be sent.");
    EXPECT_EQ(bot.connection.state(), Connection::State::LoggedOn) << "the connection stays";
    // The lines sent before still count: the next one waits for the window as before.
    botSays("after");
    // The four lines from SetUp still fill the window, so "after" waits.
    clock.advance(5999);
    EXPECT_TRUE(sent().empty());
    clock.advance(60000);
    EXPECT_EQ(sent(), std::vector<std::string>{"after\r\n"});
}

TEST_F(WaitingLines, TheQueueTellsItsLengthAsItChanges) {
    std::vector<std::size_t> lengths;
    bot.events.observe([&](const CoreEvent& event) {
        if (const auto* length = std::get_if<events::QueueLength>(&event)) lengths.push_back(length->waiting);
    });
    botSays("a");
    botSays("b");
    clock.advance(6000);
    for (const char* line : {"c", "d", "e"}) botSays(line);
    bot.connection.ClearQueue();
    // a and b wait (1, 2) and leave at 6000 (1, 0); c and d go at once without an event, e waits
    // (1), and clearing empties the queue (0).
    EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 1, 0, 1, 0}));
    // Singular and plural wording.
    EXPECT_EQ(QueueStatusText(1), "Send queue: 1 line waiting");
    EXPECT_EQ(QueueStatusText(3), "Send queue: 3 lines waiting");
}

// The queue alone on the virtual clock: how a server's rate limit slows it down.
class SlowedQueue : public ::testing::Test {
protected:
    // Lines named by their position; each records the time it went.
    void push(int count) {
        // Each callback records the virtual time at which its line leaves.
        for (int i = 0; i < count; ++i)
            queue.push("x", LineFrom::Bot, [this] { sentAtMs.push_back(clock.monotonicMs()); });
    }
    void slowDown(int times) {
        for (int i = 0; i < times; ++i) queue.slowDown();
    }

    VirtualClock clock;
    BotConfig config;
    EventBus events;
    // The queue sees later changes to config, since the tests set the limits after it is built.
    SendQueue queue{clock, clock, config, events};
    std::vector<long long> sentAtMs;
};

// Each refusal comes a window after the one before, so it answers a line sent since; after the last,
// nothing leaves for a whole window.
TEST_F(SlowedQueue, EachRefusalDoublesTheWindowUntilTheSlowDownEnds) {
    // For n refusals, each one window after the last, the first line waits the final window of
    // 1000·2^n ms.
    const struct {
        int slowDowns;
        long long firstLineAtMs, windowMs;
    } cases[] = {{0, 0, 1000}, {1, 2000, 2000}, {2, 4000, 4000}, {3, 8000, 8000}, {4, 16000, 16000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slowDowns);
        config.FloodLines = 2;
        config.FloodSeconds = 1;
        // A fresh queue per case; the clock keeps running across cases, and the 120 s advance at
        // the end of each pass outlasts the minute a slow-down lasts.
        SendQueue fresh(clock, clock, config, events);
        sentAtMs.clear();
        // The first refusal comes at once; each later one comes one current window after the one
        // before, and the window doubles each time.
        for (long long window = 1000, i = 0; i < c.slowDowns; ++i) {
            if (i > 0) clock.advance(window);
            fresh.slowDown();
            window *= 2;
        }
        const long long start = clock.monotonicMs();
        for (int i = 0; i < 3; ++i)
            fresh.push("x", LineFrom::Bot,
                       [this, start] { sentAtMs.push_back(clock.monotonicMs() - start); });
        // Two lines go at firstLineAtMs, and the third goes one window later.
        clock.advance(120000);
        EXPECT_EQ(sentAtMs,
                  (std::vector<long long>{c.firstLineAtMs, c.firstLineAtMs, c.firstLineAtMs + c.windowMs}));
    }
}

// Lines that left together are refused together; more refusals within the window of the last one
// answer lines sent before it.
TEST_F(SlowedQueue, TheRefusalsOfOneBurstDoubleTheWindowOnce) {
    config.FloodLines = 0;
    // Eight refusals at the same moment answer one burst, so the window is doubled only once, to 2
    // s.
    slowDown(8);
    push(2);
    clock.advance(1999);
    // A refusal within the last window does not double it again but restarts the wait: lines go at
    // 1999 + 2000 = 3999 and at 5999.
    slowDown(1);
    clock.advance(10000);
    EXPECT_EQ(sentAtMs, (std::vector<long long>{3999, 5999})) << "one unit per 2 s, from the last refusal";
    // At 11999, a window after the last refusal, the window doubles to 4 s: 15999 and 19999.
    slowDown(1);  // a refusal of a line sent since: four times the window
    push(2);
    clock.advance(20000);
    EXPECT_EQ(sentAtMs, (std::vector<long long>{3999, 5999, 15999, 19999}));
}

TEST_F(SlowedQueue, TheWindowIsBackToNormalAMinuteAfterTheLastRefusal) {
    config.FloodLines = 2;
    config.FloodSeconds = 1;
    // The refusal at 0 doubles the 1 s window to 2 s.
    slowDown(1);
    clock.advance(30000);
    // At 30000 the window becomes 4 s, until 90000.
    slowDown(1);  // four times the window, for a minute from now
    push(3);
    clock.advance(59000);
    // Two lines go at 34000, 4 s after the refusal, and the third a window later, at 38000.
    EXPECT_EQ(sentAtMs, (std::vector<long long>{34000, 34000, 38000}));
    push(3);  // the third would wait four seconds, but the slow-down ends in one
    clock.advance(1000);
    // Two go at once at 89000; the third goes at 90000, when the slow-down ends.
    EXPECT_EQ(sentAtMs, (std::vector<long long>{34000, 34000, 38000, 89000, 89000, 90000}));
    sentAtMs.clear();
    clock.advance(5000);
    // At 95000, five seconds after the end, a refusal starts over at 2 s: 97000, 97000, 99000.
    slowDown(1);  // the first refusal of a new slow-down doubles the normal window
    push(3);
    clock.advance(60000);
    EXPECT_EQ(sentAtMs, (std::vector<long long>{97000, 97000, 99000}));
}

// Without a limit of its own a slowed queue lets one line out per doubled second; what still waits
// when the slow-down ends goes at once.
TEST_F(SlowedQueue, AQueueWithoutALimitPacesItsLinesWhileSlowed) {
    config.FloodLines = 0;
    // With FloodLines 0, nothing waits.
    push(3);
    EXPECT_EQ(sentAtMs, (std::vector<long long>{0, 0, 0}));
    sentAtMs.clear();
    slowDown(1);
    // One line per 2 s: the first at 2000, the second at 4000.
    push(40);
    clock.advance(4000);
    EXPECT_EQ(sentAtMs, (std::vector<long long>{2000, 4000}));
    clock.advance(56000);
    EXPECT_EQ(sentAtMs.size(), 40u);
    // The lines still waiting when the slow-down ends at 60000 all go at that moment.
    EXPECT_EQ(sentAtMs.back(), 60000);
    push(1);
    EXPECT_EQ(sentAtMs.back(), 60000) << "no limit again";
}

TEST_F(SlowedQueue, RefusedLinesGoAgainInTheirOrderAheadOfTheWaitingLinesWhileThereIsRoom) {
    // Two lines per second: a and b go at once, while typed and c wait, typed ahead of c.
    config.FloodLines = 2;
    config.FloodSeconds = 1;
    std::vector<std::string> order;
    const auto line = [&](const std::string& name) { return [&order, name] { order.push_back(name); }; };
    queue.push("a", LineFrom::Bot, line("a"));
    queue.push("b", LineFrom::Bot, line("b"));
    queue.push("c", LineFrom::Bot, line("c"));
    queue.push("typed", LineFrom::Operator, line("typed"));
    queue.slowDown();
    // retry puts a refused line back and reports whether there was room for it.
    EXPECT_TRUE(queue.retry("a", line("a again")));
    queue.slowDown();
    EXPECT_TRUE(queue.retry("b", line("b again")));
    clock.advance(10000);
    // The retries go ahead of the waiting lines and in their own order, and the typed line still
    // precedes c.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a again", "b again", "typed", "c"}));

    // Fills the queue until push refuses.
    while (queue.push("x", LineFrom::Bot, [] {})) {
    }
    // A full queue has no room for a retry, and its callback never runs.
    EXPECT_FALSE(queue.retry("a", line("lost")));
    clock.advance(1000000);
    // The filler lines record nothing, so "c" staying last shows that "lost" never went.
    EXPECT_EQ(order.back(), "c");
}

}  // namespace
}  // namespace morva::testing
