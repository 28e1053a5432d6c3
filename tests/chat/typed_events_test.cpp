// The core's typed events, recorded by an observer: the same channel history gives the same events
// whichever protocol carried it, and a session's events come in the order things happened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "chat/input_line.h"
#include "events/core_event.h"
#include "moderation/commands.h"
#include "sessions/overloaded.h"
#include "support/bot_fixture.h"
#include "support/packets.h"

namespace morva::events {

// How a recorded event reads in a failure message.
std::string Describe(const CoreEvent& event) {
    // Renders the raw bits in decimal, so UserFlags{0x12} reads " flags 18" in a failure message.
    const auto flags = [](const UserFlags& f) { return " flags " + std::to_string(f.bits); };
    // Every branch returns std::string; the branches with only a literal wrap it in std::string so
    // the lambdas agree on one return type.
    return std::visit(
        Overloaded{
            [](const events::LinkChanged& e) {
                // Enum values print as their underlying integers, so a mismatch in link state,
                // session end or similar shows as a number to look up in the enum.
                return "LinkChanged " + std::to_string(static_cast<int>(e.state));
            },
            [](const events::LogonSent&) { return std::string("LogonSent"); },
            [](const events::LoggedOn& e) {
                // The text protocol's logon is expected with namedByServer true, so " (named)"
                // tells the two protocols' LoggedOn events apart.
                return "LoggedOn " + e.name + (e.namedByServer ? " (named)" : "");
            },
            [](const events::SessionEnded& e) {
                return "SessionEnded " + std::to_string(static_cast<int>(e.why));
            },
            [](const events::ChannelJoined& e) { return "ChannelJoined " + e.channel.spelling(); },
            [](const events::ChannelRefused& e) { return "ChannelRefused " + e.reason; },
            [&](const events::MemberShown& e) {
                return "MemberShown " + e.name + flags(e.flags) + " " + e.product.tag() + " " +
                       std::to_string(e.ping);
            },
            [&](const events::MemberJoined& e) {
                return "MemberJoined " + e.name + flags(e.flags) + " " + e.product.tag() + " " +
                       std::to_string(e.ping);
            },
            [](const events::MemberLeft& e) { return "MemberLeft " + e.name; },
            [&](const events::MemberUpdated& e) { return "MemberUpdated " + e.name + flags(e.flags); },
            [](const events::OperatorStatus& e) {
                return std::string("OperatorStatus ") + (e.held ? "held" : "lost");
            },
            [&](const events::Talked& e) { return "Talked " + e.name + ": " + e.text + flags(e.flags); },
            [](const events::Emoted& e) { return "Emoted " + e.name + ": " + e.text; },
            [](const events::WhisperIn& e) { return "WhisperIn " + e.name + ": " + e.text; },
            [](const events::WhisperOut& e) {
                return "WhisperOut " + e.name + ": " + e.text + (e.toFriends ? " (friends)" : "");
            },
            [](const events::Broadcast& e) { return "Broadcast " + e.text; },
            [](const events::ServerInfo& e) {
                return "ServerInfo " + e.text + (e.captured ? " (captured)" : "");
            },
            [](const events::ServerError& e) { return "ServerError " + e.text; },
            [](const events::Kicked& e) { return "Kicked " + e.whom + " by " + e.by; },
            [](const events::Banned& e) { return "Banned " + e.whom + " by " + e.by; },
            [](const events::LineSent& e) { return "LineSent " + e.text; },
            [](const events::RequestRefused& e) { return "RequestRefused " + ChatLine(e.request); },
            [](const events::QueueLength& e) { return "QueueLength " + std::to_string(e.waiting); },
            [](const events::LocalAnswer& e) { return "LocalAnswer " + e.text; },
            [](const events::ChatPaneCleared&) { return std::string("ChatPaneCleared"); },
            [](const ConnectionNotice& e) { return "ConnectionNotice " + std::to_string(e.index()); },
        },
        event);
}

// For each kind of event, here where the test framework's lookup finds it.
template <class Event>
requires std::is_constructible_v<CoreEvent, const Event&> &&(!std::is_same_v<Event, CoreEvent>)std::ostream&
operator<<(std::ostream& out, const Event& event) {
    // Each event kind is turned into a CoreEvent temporary to reach Describe; the constraint keeps
    // CoreEvent itself out, and the namespace lets argument-dependent lookup find this for gmock's
    // printing.
    return out << Describe(event);
}

}  // namespace morva::events

namespace morva::testing {
namespace {

using ::testing::ElementsAreArray;

// One step of a channel's history as each protocol carries it.
struct Step {
    // Sent with "\r\n" appended; its number is 1000 plus the binary id read in decimal, as 0x17
    // gives 1023.
    std::string line;  // the text protocol's event line
    // Passed to ChatEventPacket with flags, ping, name and text, in that order.
    std::uint32_t id;  // the binary event
    std::uint32_t flags;
    std::int32_t ping;
    std::string name, text;
};

// Reverses the product and adds five zero fields: "STAR" gives "RATS 0 0 0 0 0".
std::string Statistics(const std::string& product) {
    return std::string(product.rbegin(), product.rend()) + " 0 0 0 0 0";
}

// Each row is one server event in both encodings; the text line writes flags as four hex digits,
// so 0x12 appears as 0012.
const Step History[] = {
    {R"(1007 CHANNEL "Home")", 0x07, 0, 0, "", "Home"},
    {"1001 USER MorvaBot 0012 [STAR] 10", 0x01, 0x12, 10, "MorvaBot", Statistics("STAR")},
    {"1001 USER Joe 0010 [STAR] 32", 0x01, 0x10, 32, "Joe", Statistics("STAR")},
    {"1002 JOIN Jim 0000 [SEXP] 40", 0x02, 0x00, 40, "Jim", Statistics("SEXP")},
    {R"(1005 TALK Joe 0010 "hi there")", 0x05, 0x10, 0, "Joe", "hi there"},
    {R"(1023 EMOTE Jim 0000 "waves")", 0x17, 0x00, 0, "Jim", "waves"},
    {R"(1004 WHISPER Joe 0010 "psst")", 0x04, 0x10, 0, "Joe", "psst"},
    {R"(1010 WHISPER Joe 0010 "hello")", 0x0A, 0x10, 0, "Joe", "hello"},
    {"1009 USER MorvaBot 0010", 0x09, 0x10, 0, "MorvaBot", ""},
    {"1003 LEAVE Jim 0000", 0x03, 0x00, 0, "Jim", ""},
    {R"(1018 INFO "Joe was kicked out of the channel by Boss.")", 0x12, 0, 0, "",
     "Joe was kicked out of the channel by Boss."},
    {R"(1018 INFO "Jim was banned by Boss.")", 0x12, 0, 0, "", "Jim was banned by Boss."},
    {R"(1019 ERROR "That user is not logged on.")", 0x13, 0, 0, "", "That user is not logged on."},
};

// The 13 steps give 17 events: the bot's own row with flags 0x12 is followed by OperatorStatus
// held and its update to 0x10 by lost, while Joe's 0x10 gives none; each kick or ban line yields
// Kicked or Banned before its ServerInfo.
const std::vector<CoreEvent> HistoryEvents = {
    events::ChannelJoined{"Home"},
    events::MemberShown{"MorvaBot", UserFlags{0x12}, ProductCode("STAR"), 10},
    events::OperatorStatus{true},
    events::MemberShown{"Joe", UserFlags{0x10}, ProductCode("STAR"), 32},
    events::MemberJoined{"Jim", UserFlags{0x00}, ProductCode("SEXP"), 40},
    events::Talked{"Joe", "hi there", UserFlags{0x10}},
    events::Emoted{"Jim", "waves"},
    events::WhisperIn{"Joe", "psst"},
    events::WhisperOut{"Joe", "hello", false},
    events::MemberUpdated{"MorvaBot", UserFlags{0x10}},
    events::OperatorStatus{false},
    events::MemberLeft{"Jim"},
    events::Kicked{"Joe", "Boss"},
    events::ServerInfo{"Joe was kicked out of the channel by Boss.", false},
    events::Banned{"Jim", "Boss"},
    events::ServerInfo{"Jim was banned by Boss.", false},
    events::ServerError{"That user is not logged on."},
};

// A bot named MorvaBot whose events are recorded from the moment it is asked to connect: the
// connection's notices apart from the rest.
class TypedEvents : public BotFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The observer is installed in the constructor, so every event from the first connect on is
    // caught; connection notices go to their own list, so each test compares one stream without
    // the other.
    TypedEvents() {
        config.Username = "MorvaBot";
        config.Channel = "Home";
        config.LoginTimeout = 0;
        bot.events.observe([this](const CoreEvent& event) {
            if (const auto* notice = std::get_if<ConnectionNotice>(&event)) {
                notices.push_back(*notice);
            } else {
                recorded.push_back(event);
            }
        });
    }

    // The test parameter, true for the binary protocol; the instantiation names it.
    bool binary() const { return GetParam(); }

    // Must precede play: it picks the protocol, dials, accepts the first socket and feeds that
    // protocol's logon answer.
    void logOn() {
        config.Binary = binary();
        bot.connection.Bot_Connect();
        sockets.made[0]->acceptConnect();
        // The text protocol is logged on by the server's NAME line, which is why its LoggedOn
        // event carries namedByServer.
        receive(binary() ? LogonReply(0) : "2010 NAME MorvaBot\r\n");
    }

    // Builds the same step as a SID_CHATEVENT packet or as a text line, by the parameter.
    void play(const Step& step) {
        receive(binary() ? ChatEventPacket(step.id, step.flags, step.ping, step.name, step.text)
                         : step.line + "\r\n");
    }

    std::vector<CoreEvent> recorded;
    std::vector<ConnectionNotice> notices;
};

// Logon events are cleared, so only the channel history's events are compared, and in order.
TEST_P(TypedEvents, AChannelHistoryGivesTheSameEventsOnEitherProtocol) {
    logOn();
    recorded.clear();
    for (const Step& step : History) play(step);
    EXPECT_THAT(recorded, ElementsAreArray(HistoryEvents));
}

// From the dial to the operator's disconnect: the logon, the channel, a typed line leaving the queue.
TEST_P(TypedEvents, ASessionsEventsComeInTheOrderThingsHappened) {
    // Nothing is cleared here: the expected list runs from the dial to the disconnect.
    logOn();
    play(History[0]);
    SendUserLine(bot.chat, requests::Raw{"good morning"});
    bot.connection.Bot_Disconnect();

    std::vector<CoreEvent> expected = {events::LinkChanged{LinkState::Racing},
                                       events::LinkChanged{LinkState::Connected}};
    // Only the text protocol reports LogonSent between connecting and logging on.
    if (!binary()) expected.push_back(events::LogonSent{});
    for (const CoreEvent& event : std::vector<CoreEvent>{
             events::LinkChanged{LinkState::LoggedOn}, events::LoggedOn{"MorvaBot", !binary()},
             events::ChannelJoined{"Home"}, events::LineSent{"good morning"},
             events::LinkChanged{LinkState::Idle}, events::SessionEnded{SessionEnd::Disconnected}})
        expected.push_back(event);
    EXPECT_THAT(recorded, ElementsAreArray(expected));
}

// What the operator's command answers is an event too, which the panes show.
TEST_P(TypedEvents, AnOperatorsCommandAnswersWithAnEvent) {
    // Cleared after logon so the command's answer is the only event left.
    logOn();
    recorded.clear();
    // The command is answered locally: one LocalAnswer and no LineSent.
    LocalCommand(bot.chat, "/protect on");
    EXPECT_THAT(
        recorded,
        ElementsAreArray(std::vector<CoreEvent>{events::LocalAnswer{"Bot: Channel protection enabled."}}));
    // The same text reaches the chat pane, so the pane is fed from the event.
    EXPECT_EQ(lastChatLine(), "Bot: Channel protection enabled.");
}

// A dial that fails, a back-off, a logon the server never answers: what the connection tells of it
// comes as values (the address, the socket, the waits, the steps of each protocol's logon), in order.
TEST_P(TypedEvents, AFailingRaceTellsItsNoticesAsValuesInOrder) {
    // Set before Bot_Connect, which starts the dial with these settings.
    config.Binary = binary();
    config.LoginTimeout = 5000;
    const notices::ServerAddress server{"chat.test", 6112};
    bot.connection.Bot_Connect();
    // The first dial is refused; the waits below drive the back-off and the logon timeout through
    // the test clock.
    sockets.made[0]->fail(10061, "Connection refused");
    clock.advance(1000);
    sockets.made[0]->acceptConnect();
    // Equals LoginTimeout, so the unanswered logon is reported and a new dial begins.
    clock.advance(5000);

    // The second Dialing notice comes before the BackingOff{1000} that delays it.
    std::vector<ConnectionNotice> expected = {
        notices::Dialing{server},
        notices::DialFailed{0, server, notices::SocketError{"Connection refused"}},
        notices::Dialing{server},
        notices::BackingOff{1000},
        notices::SocketConnected{0},
    };
    // Each logon step names the channel from the config, "Home".
    const auto step = [](LogonStep s) { return notices::LogonProgress{s, "Home"}; };
    // Before the timeout the binary logon gets one step, the text logon two.
    if (binary()) {
        expected.push_back(step(LogonStep::SendingAuthInfo));
    } else {
        expected.push_back(step(LogonStep::SendingAccount));
        expected.push_back(step(LogonStep::JoiningChannel));
    }
    // The back-off doubles after the unanswered logon, 1000 ms to 2000 ms, which the chat pane
    // shows as 2 s.
    for (const ConnectionNotice& notice : std::vector<ConnectionNotice>{
             notices::LogonUnanswered{server, 5000}, notices::Dialing{server}, notices::BackingOff{2000}})
        expected.push_back(notice);
    EXPECT_THAT(notices, ElementsAreArray(expected));
    EXPECT_EQ(lastChatLine(), "Bot: Next attempt in 2 s.");
}

// Runs each test once per protocol, false then true.
INSTANTIATE_TEST_SUITE_P(BothProtocols, TypedEvents, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the instances Text and Binary rather than 0 and 1.
                             return info.param ? "Binary" : "Text";
                         });

}  // namespace
}  // namespace morva::testing
