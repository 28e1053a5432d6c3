// The connection drives a protocol it has never heard of, one of whole messages, through the Session
// interface alone: what the session says becomes the connection's lines, states and events.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "chat/connection_lines.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"
#include "support/connection_doubles.h"

namespace morva::testing {
namespace {

// A protocol of whole messages: each message the server sends gives the outputs the test set for
// it; a request goes as "kind:line" and is refused past ten bytes.
class MessageSession : public Session {
public:
    // Outputs queued on each start, replacing anything left over.
    std::vector<SessionOutput> onStart;
    // The outputs each fed message adds; a message without an entry adds nothing.
    std::map<std::string, std::vector<SessionOutput>> replies;
    // Every message fed, in order, for the assertions.
    std::vector<std::string> fed;
    // The parameters of every start, for the assertions.
    std::vector<ConnectionParameters> started;

    void start(const ConnectionParameters& parameters) override {
        started.push_back(parameters);
        // Assigning rather than appending means a restart drops any outputs not yet taken.
        pending_.assign(onStart.begin(), onStart.end());
    }
    void feed(std::string_view message) override {
        fed.emplace_back(message);
        const auto reply = replies.find(std::string(message));
        if (reply != replies.end())
            pending_.insert(pending_.end(), reply->second.begin(), reply->second.end());
    }
    // Hands out the outputs one at a time, in order, until none remain.
    std::optional<SessionOutput> next() override {
        if (pending_.empty()) return std::nullopt;
        SessionOutput output = pending_.front();
        pending_.pop_front();
        return output;
    }
    void reset() override { pending_.clear(); }
    // Always 0.
    std::size_t unhandled() const override { return 0; }
    std::variant<Outgoing, Refusal> bytesOf(const ChatRequest& request) const override {
        const std::string line = SingleLine(request);
        // Worked: Whisper{"Joe", "a long text"} reads "/w Joe a long text", 18 bytes, so it is
        // refused; "/join Home" is exactly 10 bytes and passes.
        if (line.size() > 10) return Refusal::TooLongForPacket;
        const bool rejoin = std::holds_alternative<requests::Rejoin>(request);
        // A rejoin carries the SendingJoin step, which the connection turns into its "Sending
        // SID_JOINCHANNEL..." line.
        return Outgoing{(rejoin ? "rejoin:" : "line:") + line,
                        rejoin ? std::optional(LogonStep::SendingJoin) : std::nullopt};
    }

private:
    std::deque<SessionOutput> pending_;
};

// A shown line reduced to its first run's colour and its whole text.
struct Line {
    Rgb color;
    std::string text;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << line.text;
}

// A chat event that reports the logon under the bot's name, in place of a logon output from the
// session itself.
ChatEvent NamingTheBot() {
    ChatEvent event;
    event.id = EventId::LoggedOn;
    event.name = "bot1";
    return event;
}

class SessionInterface : public ::testing::Test, protected ConnectionDoubles {
protected:
    SessionInterface() {
        settings.editConfig().Username = "bot1";
        settings.editConfig().Channel = "Home";
        // The logon the session starts with: announce the join, send "logon", then report the
        // logon sent along with the join.
        session->onStart = {LogonStep::JoiningChannel, SendNow{"logon"}, LogonSentWithJoin{}};
    }

    // Connects and accepts at once, which runs the session's onStart outputs.
    void connect() {
        connection.Bot_Connect();
        server().acceptConnect();
    }
    std::vector<Line> lines() const {
        std::vector<Line> result;
        for (const PaneLine& line : chat.paneLines()) {
            std::string text;
            for (const morva::Run& run : line.runs) text += run.text;
            // Every pane line is taken to have at least one run.
            result.push_back({line.runs.front().color, text});
        }
        return result;
    }
    void clearAway() {
        chat.clear();
        heard.clear();
        server().sent.clear();
    }

    // The session the connection makes; the test keeps a view of it.
    std::unique_ptr<MessageSession> made = std::make_unique<MessageSession>();
    // A plain view only; once the factory hands the session over, the connection owns it.
    MessageSession* session = made.get();
    // The factory moves made out, so it works once; a test that connects again must first put a
    // fresh session in made.
    Connection connection{
        clock,  sockets, sockets,
        clock,  settings,
        events, [this](const ConnectionParameters&) {
            return std::unique_ptr<Session>(std::move(made)); }};
};

TEST_F(SessionInterface, TheSessionsLogonBecomesTheConnectionsLinesAndEvents) {
    session->replies["welcome"] = {LogonStep::AuthInfoReceived, LogonAccepted{"bot1"}};
    connect();
    ASSERT_EQ(session->started.size(), 1u);
    EXPECT_EQ(session->started[0].Server, "chat.test");
    EXPECT_EQ(session->started[0].Channel, "Home");
    // Only SendNow reaches the socket; the steps become lines.
    EXPECT_EQ(server().sent, std::vector<std::string>{"logon"});
    EXPECT_EQ(lines(), (std::vector<Line>{{ColorGrey, "Bot: Connecting to: chat.test:6112."},
                                          {ColorStatus, "Bot: (0) Connected!"},
                                          {ColorGrey, "Bot: Joining channel: Home."}}));
    // LogonSentWithJoin ends the start with a LogonSent event.
    EXPECT_EQ(heard.back(), CoreEvent(events::LogonSent{}));
    clearAway();
    server().receive("welcome");
    EXPECT_EQ(session->fed, std::vector<std::string>{"welcome"});
    EXPECT_EQ(lines(), (std::vector<Line>{{ColorStatus, "Bot: Recv SID_AUTH_INFO."},
                                          {ColorStatus, "Bot: Logged on."}}));
    // LogonAccepted raises the link change before the LoggedOn event and stops the time-out.
    EXPECT_EQ(heard, (std::vector<CoreEvent>{events::LinkChanged{LinkState::LoggedOn},
                                             events::LoggedOn{"bot1", false}}));
    EXPECT_EQ(connection.state(), LinkState::LoggedOn);
    EXPECT_FALSE(connection.loginTimeoutTimer().isRunning());
}

// Each way a logon can end, said by the session in the same words for every protocol.
TEST_F(SessionInterface, EachLogonResultIsHandledTheSameWhateverTheProtocol) {
    const struct {
        const char* what;
        SessionOutput result;
        std::vector<std::string> lines;
        LinkState state;
    } cases[] = {
        {"a chat event that names the bot", NamingTheBot(), {}, LinkState::LoggedOn},
        {"a wrong password",
         LogonRefused{Credential::Password},
         {"Error: Invalid password.",
          "Bot: The server refused the logon of \"bot1\"; check Password= in section [Profile] of "
          "config.bot, then Reconnect."},
         LinkState::Idle},
        {"no such account",
         LogonRefused{Credential::Account},
         {"Error: Account does not exist.",
          "Bot: The server refused the logon of \"bot1\"; check Username= in section [Profile] of "
          "config.bot, then Reconnect."},
         LinkState::Idle},
        {"an answer without a result",
         LogonFailed{},
         {"Error: The logon of \"bot1\" failed: the server's answer holds no result.",
          "Bot: Connecting to: chat.test:6112.", "Bot: Next attempt in 1 s."},
         LinkState::WaitingToRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Disconnects first, then gives the factory a fresh session, since the last one was moved
        // into the connection.
        connection.Bot_Disconnect();
        made = std::make_unique<MessageSession>();
        session = made.get();
        session->replies["answer"] = {c.result};
        connect();
        clearAway();
        server().receive("answer");
        std::vector<std::string> texts;
        for (const Line& line : lines()) texts.push_back(line.text);
        // Refusals end in Idle, LogonFailed schedules a retry, and the logged-on event prints
        // nothing.
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(connection.state(), c.state);
    }
}

TEST_F(SessionInterface, WhatTheSessionAsksToRepeatGoesUntilItsTimeIsUp) {
    session->onStart = {SendRepeatedly{"key", 100, 250}};
    // LoginTimeout 0 keeps the time-out from ending the logon first.
    settings.editConfig().LoginTimeout = 0;
    connect();
    clock.advance(1000);
    // After a second, only two copies have gone and the tick timer has stopped.
    EXPECT_EQ(server().sent, (std::vector<std::string>{"key", "key"}));
    EXPECT_FALSE(connection.loginTickTimer().isRunning());
}

TEST_F(SessionInterface, ARequestGoesAsTheSessionPutsItOrComesBackRefused) {
    session->replies["welcome"] = {LogonAccepted{"bot1"}};
    connect();
    server().receive("welcome");
    clearAway();
    // "/join Home" is 10 bytes, within the session's limit, and its step adds the join line.
    EXPECT_TRUE(connection.SendChat(requests::Rejoin{"Home"}));
    EXPECT_EQ(server().sent, std::vector<std::string>{"rejoin:/join Home"});
    EXPECT_EQ(lines(), (std::vector<Line>{{ColorGrey, "Bot: Sending SID_JOINCHANNEL..."}}));
    clearAway();
    const ChatRequest tooLong = requests::Whisper{"Joe", "a long text"};
    EXPECT_FALSE(connection.SendChat(tooLong));
    EXPECT_TRUE(server().sent.empty());
    // The refusal is shown with the request's size and raised as a RequestRefused event, and
    // nothing is sent.
    EXPECT_EQ(
        lines(),
        (std::vector<Line>{
            {ColorError, "Bot: A chat line of 18 bytes is too long for one packet; it was not sent."}}));
    EXPECT_EQ(heard, (std::vector<CoreEvent>{events::RequestRefused{tooLong, Refusal::TooLongForPacket}}));
}

}  // namespace
}  // namespace morva::testing
