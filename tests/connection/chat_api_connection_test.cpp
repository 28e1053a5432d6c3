// The connection on the bot API's session, over a fake socket that delivers one whole message per
// data event: what the session says becomes the connection's lines, states, events and sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/connection_lines.h"
#include "connection/connection.h"
#include "connection/connection_listener.h"
#include "output/add_chat.h"
#include "sessions/chat_api_session.h"
#include "settings/settings.h"
#include "support/connection_doubles.h"

namespace morva::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Json = nlohmann::json;

// Builds a JSON reply carrying the command and request_id. The status object {area, code} is added
// only when one is given, and a reply without it counts as success in these tests.
std::string Response(const std::string& command, std::uint64_t id, std::optional<ApiStatus> status = {}) {
    Json message{{"command", command}, {"request_id", id}};
    if (status) message["status"] = {{"area", status->area}, {"code", status->code}};
    return message.dump();
}

// Wraps a payload as "Botapichat.<name>EventRequest"; for example, Event("Connect", ...) has the
// command "Botapichat.ConnectEventRequest".
std::string Event(const std::string& name, const Json& payload) {
    return Json{{"command", "Botapichat." + name + "EventRequest"}, {"payload", payload}}.dump();
}

// The flags default to an empty JSON array. logOn passes {"Moderator"} for the bot itself.
std::string UserUpdate(std::uint64_t id, const std::string& name, const Json& flags = Json::array()) {
    return Event("UserUpdate", {{"user_id", id}, {"toon_name", name}, {"flag", flags}});
}

// The chat events the connection hands on: "1010 Ann psst".
class RecordingListener : public ConnectionListener {
public:
    // Renders the event as id, name and text, using "-" when there is no name. For example, "1007
    // - Op Test" is a nameless event whose text is the channel.
    void chatEvent(const ChatEvent& e) override {
        heard.push_back(std::to_string(static_cast<long>(e.id)) + " " + std::string(e.name.value_or("-")) +
                        " " + std::string(e.text));
    }
    std::vector<std::string> heard;
};

const std::string Url = "wss://chat.test/v1/rpc/chat";
// The line expected first on each dial while the API is enabled.
const std::string Ignored =
    "Bot: Speaking the official bot API ([Chat API] Enabled=True): Server, Port, Socks, Username and "
    "Password are not used.";
const std::string Dialing = "Bot: Connecting to: " + Url + ".";

class ChatApiConnection : public ::testing::Test, protected ConnectionDoubles {
protected:
    // Enables the API path with a key, an address and a CA file, and attaches the listener before
    // any test dials.
    ChatApiConnection() {
        settings.editConfig().ChatApiEnabled = true;
        settings.editConfig().ApiKey = "the key";
        settings.editConfig().ApiUrl = Url;
        settings.editConfig().CaFile = "/profile/ca.pem";
        connection.setListener(listener);
    }
    // The far end of the bot API's socket of messages, made at its first dial.
    FakeSocket& server() const { return *sockets.made.back(); }

    void connect() {
        connection.Bot_Connect();
        // Completes the socket's opening, after which the connection sends its authenticate
        // request.
        server().acceptConnect();
    }
    // Logged on as [B]bot, the channel's moderator, in "Op Test" with Ann (id 7) there.
    void logOn() {
        connect();
        // Request ids 1 and 2 answer the authenticate request and the chat-connect request, in the
        // order they were sent.
        server().receive(Response("Botapiauth.AuthenticateResponse", 1));
        server().receive(Response("Botapichat.ConnectResponse", 2));
        server().receive(UserUpdate(1, "[B]bot", {"Moderator"}));
        server().receive(Event("Connect", {{"channel", "Op Test"}}));
        // Ann gets user id 7, which the whisper test below expects to see in the payload.
        server().receive(UserUpdate(7, "Ann"));
        // Leaves each test only the output that follows the logon.
        clearAway();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const std::string& line : chat.lines()) texts.push_back(WithoutStamp(line));
        return texts;
    }
    std::vector<Json> sentJson() const {
        std::vector<Json> sent;
        // Parsing with exceptions off turns bytes that are not JSON into a discarded value instead
        // of throwing.
        for (const std::string& bytes : server().sent) sent.push_back(Json::parse(bytes, nullptr, false));
        return sent;
    }
    void clearAway() {
        chat.clear();
        heard.clear();
        listener.heard.clear();
        // Clearing the sent list lets a test index its own first request at 0.
        server().sent.clear();
    }

    RecordingListener listener;
    Connection connection{clock, sockets, sockets, clock, settings, events};
};

TEST_F(ChatApiConnection, TheLogonShowsItsStepsAndNamesTheBotAsTheServerDoes) {
    connect();
    // On connect, only the authenticate request goes out.
    ASSERT_EQ(sentJson().size(), 1u);
    EXPECT_EQ(sentJson()[0]["command"], "Botapiauth.AuthenticateRequest");
    EXPECT_EQ(lines(), (std::vector<std::string>{Ignored, Dialing, "Bot: (0) Connected!",
                                                 "Bot: Sending the API key..."}));
    EXPECT_EQ(heard.back(), CoreEvent(events::LogonSent{}));
    clearAway();

    server().receive(Response("Botapiauth.AuthenticateResponse", 1));
    ASSERT_EQ(sentJson().size(), 1u);
    EXPECT_EQ(sentJson()[0]["command"], "Botapichat.ConnectRequest");
    server().receive(Response("Botapichat.ConnectResponse", 2));
    // After ConnectResponse the link is Connected, but it becomes LoggedOn only once the bot's
    // user update and the Connect event have arrived.
    EXPECT_EQ(connection.state(), LinkState::Connected);
    server().receive(UserUpdate(1, "[B]bot", {"Moderator"}));
    server().receive(Event("Connect", {{"channel", "Op Test"}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Bot: API key accepted; entering the chat...",
                                                 "Bot: Logged on as: [B]bot"}));
    EXPECT_EQ(connection.state(), LinkState::LoggedOn);
    EXPECT_FALSE(connection.loginTimeoutTimer().isRunning());
    EXPECT_THAT(heard, Contains(CoreEvent(events::LoggedOn{"[B]bot", true})));
    // The listener hears the channel as a nameless event 1007 and the bot as event 1001 with empty
    // text.
    EXPECT_THAT(listener.heard, ElementsAre("1007 - Op Test", "1001 [B]bot "));
}

// A refused key waits for the operator; what says nothing against the key is tried again.
// One address is opened, with the certificates of CaFile, whatever config.bot says of sockets; the
// race's TCP sockets stay closed.
TEST_F(ChatApiConnection, OneAddressIsOpenedWithItsCertificatesAndNoTcpSocketDials) {
    settings.editConfig().Socks = 3;
    connection.Bot_LoadSockets();
    // Socks=3 is reported as a single socket, because the API path opens one address.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Bot: Using 1 socket(s) for connection."}));
    connection.Bot_Connect();
    ASSERT_EQ(sockets.made.size(), 4u) << "three sockets of the race and the API's";
    ASSERT_EQ(sockets.madeForMessages.size(), 1u);
    ASSERT_EQ(sockets.madeForMessages[0]->opened.size(), 1u);
    EXPECT_EQ(sockets.madeForMessages[0]->opened[0].url, Url);
    EXPECT_EQ(sockets.madeForMessages[0]->opened[0].caFile, "/profile/ca.pem");
    // Every socket made for the race, that is all but the last, has no dials.
    for (std::size_t i = 0; i + 1 < sockets.made.size(); ++i) EXPECT_TRUE(sockets.made[i]->dials.empty());
    // Advancing to just short of the dial timeout opens nothing more.
    clock.advance(Connection::DialTimeoutMs - 1);
    EXPECT_EQ(sockets.madeForMessages[0]->opened.size(), 1u) << "the other sockets' timers do not dial";
    server().fail(0, "The host name did not match any of the valid hosts for this certificate");
    EXPECT_THAT(lines(),
                Contains("Bot: (0) Could not connect to " + Url +
                         ": The host name did not match any of the valid hosts for this certificate."));
    // A certificate failure is reported with the address and the reason, then a retry is awaited.
    EXPECT_EQ(connection.state(), LinkState::WaitingToRetry);
}

TEST_F(ChatApiConnection, WithoutAnAddressOrAKeyNothingIsOpened) {
    // A missing address or a missing key each give the Ignored line plus a line naming the setting
    // to fix. The link stays Idle, and only the one socket already made exists.
    const struct {
        std::string url, key, line;
    } cases[] = {
        {"", "the key",
         "Bot: Not connecting, no address: set Url= in section [Chat API] of config.bot, then Reconnect."},
        {Url, "",
         "Bot: Not connecting, no API key: set ApiKey= in section [Chat API] of config.bot, then Reconnect."},
    };
    for (const auto& c : cases) {
        settings.editConfig().ApiUrl = c.url;
        settings.editConfig().ApiKey = c.key;
        clearAway();
        connection.Bot_Connect();
        EXPECT_EQ(lines(), (std::vector<std::string>{Ignored, c.line}));
        EXPECT_EQ(connection.state(), LinkState::Idle);
        EXPECT_EQ(sockets.made.size(), 1u) << "nothing dialed";
    }
}

// A reload while the bot waits to try again switches the next dial between the API and the server.
TEST_F(ChatApiConnection, AReloadBetweenConnectionsSwitchesTheNextDial) {
    connection.Bot_Connect();
    server().fail(0, "refused");
    settings.editConfig().ChatApiEnabled = false;
    connection.ConfigReloaded();
    clock.advance(1000);
    // With the API disabled, the retry dials the server address on the plain socket, and the API's
    // socket stays closed.
    EXPECT_THAT(sockets.made.at(0)->dials, ElementsAre("chat.test:6112"));
    EXPECT_EQ(sockets.made.at(1)->state(), Socket::Closed);
    sockets.made.at(0)->fail();
    settings.editConfig().ChatApiEnabled = true;
    connection.ConfigReloaded();
    clock.advance(2000);
    // Re-enabled, the retry reuses the first API socket. Its dials hold the first attempt and this
    // one, and no third socket is made.
    EXPECT_THAT(sockets.made.at(1)->dials, ElementsAre(Url + ":0", Url + ":0"));
    EXPECT_EQ(sockets.made.size(), 2u) << "the link is made once";
}

TEST_F(ChatApiConnection, EachLogonResultIsHandledAsTheOtherProtocolsOnes) {
    const struct {
        const char* what;
        std::vector<std::string> answers;
        std::vector<std::string> lines;
        LinkState state;
    } cases[] = {
        {"a refused key",
         {Response("Botapiauth.AuthenticateResponse", 1, BadRequest)},
         {"Error: The server refused the API key.",
          "Bot: The server refused the API key; check ApiKey= in section [Chat API] of config.bot, then "
          "Reconnect."},
         LinkState::Idle},
        {"a rate limit on the key",
         {Response("Botapiauth.AuthenticateResponse", 1, HitRateLimit)},
         {"Error: The logon failed: the server answered with status 6/8 (hit rate limit).", Dialing,
          "Bot: Next attempt in 1 s."},
         LinkState::WaitingToRetry},
        {"the chat refused",
         {Response("Botapiauth.AuthenticateResponse", 1),
          Response("Botapichat.ConnectResponse", 2, ApiStatus{9, 4})},
         {"Bot: API key accepted; entering the chat...",
          "Error: The logon failed: the server answered with status 9/4 (error).", Dialing,
          "Bot: Next attempt in 1 s."},
         LinkState::WaitingToRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Disconnecting first makes each case dial from a clean state.
        connection.Bot_Disconnect();
        connect();
        clearAway();
        for (const std::string& answer : c.answers) server().receive(answer);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(connection.state(), c.state);
    }
}

TEST_F(ChatApiConnection, TakenOutOfTheChatTheBotConnectsAnew) {
    logOn();
    // A Disconnect event closes the socket, ends the session as Lost and schedules a new
    // connection.
    server().receive(Event("Disconnect", Json::object()));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Bot: The server took the bot out of the chat; the connection is made anew.",
                           Dialing, "Bot: Next attempt in 1 s."}));
    EXPECT_EQ(server().state(), Socket::Closed);
    EXPECT_THAT(heard, Contains(CoreEvent(events::SessionEnded{SessionEnd::Lost})));
    EXPECT_EQ(connection.state(), LinkState::WaitingToRetry);
}

// What the API cannot do, what it refused and what the bot could not read are one line each.
TEST_F(ChatApiConnection, RefusalsFailuresAndBadMessagesAreOneLineEach) {
    logOn();
    // The API cannot send a raw /join, and it cannot whisper to Joe, who is not in the channel.
    // Both are refused before anything is sent, leaving the Say as the only JSON sent.
    EXPECT_FALSE(connection.SendChat(requests::Raw{"/join Elsewhere"}));
    EXPECT_FALSE(connection.SendChat(requests::Raw{"/w Joe hi"}));
    EXPECT_TRUE(connection.SendChat(requests::Say{"hello"}));
    // Request id 3 is the first send after the logon's ids 1 and 2.
    server().receive(Response("Botapichat.SendMessageResponse", 3, NotConnectedToChat));
    // The reported text shows the two control bytes as "?" and is cut to 80 bytes: 11 for
    // {"command":, plus 2 and 67.
    server().receive(std::string("{\"command\":\x01\x02") + std::string(200, 'z'));
    EXPECT_EQ(
        lines(),
        (std::vector<std::string>{
            "Bot: The official chat API does not offer that; nothing was sent. (/join Elsewhere)",
            "Bot: Joe is not in the channel, and the official chat API reaches only its members; nothing was "
            "sent.",
            "Bot: The server refused Botapichat.SendMessageRequest \"hello\": 8/1 (not connected to chat).",
            "Bot: The server sent a message that was ignored (not JSON): {\"command\":??" +
                std::string(67, 'z')}));
    EXPECT_EQ(sentJson().size(), 1u);
    // None of these errors drops the logon.
    EXPECT_EQ(connection.state(), LinkState::LoggedOn);
}

TEST_F(ChatApiConnection, AWhisperTheServerCarriedOutIsHandedOnAsItsEcho) {
    logOn();
    ASSERT_TRUE(connection.SendChat(requests::Whisper{"ann", "psst"}));
    // The lower-case "ann" is matched to Ann, and the payload carries her user id, 7, not her
    // name.
    EXPECT_EQ(sentJson().at(0)["payload"], (Json{{"user_id", 7}, {"message", "psst"}}));
    server().receive(Response("Botapichat.SendWhisperResponse", 3));
    // The echo uses the server's spelling "Ann", not the "ann" that was typed.
    EXPECT_THAT(listener.heard, ElementsAre("1010 Ann psst")) << "named as the server spells the name";
}

// A rate limit slows the send queue down and sends the refused request once more when the slowed
// window allows, ahead of the lines typed since; a second refusal of it gives it up.
TEST_F(ChatApiConnection, ARateLimitSlowsTheQueueAndSendsTheRequestOnceMore) {
    logOn();
    ASSERT_TRUE(connection.SendChat(requests::Say{"hello"}));
    const std::string first = server().sent.at(0);
    server().receive(Response("Botapichat.SendMessageResponse", 3, HitRateLimit));
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Bot: The server's rate limit refused Botapichat.SendMessageRequest "
                                        "\"hello\"; it is sent once more, and the send queue slows down."}));

    ASSERT_TRUE(connection.SendChat(requests::Say{"next"}));
    // At 1999 ms nothing more has gone out, not even the refused request.
    clock.advance(1999);
    EXPECT_EQ(server().sent.size(), 1u) << "the server's window is full: nothing goes at once";
    clock.advance(1);
    // At 2000 ms the refused request is sent again, byte for byte, ahead of "next".
    EXPECT_EQ(server().sent, (std::vector<std::string>{first, first}));
    clock.advance(1999);
    EXPECT_EQ(server().sent.size(), 2u) << "a queue without a limit of its own lets one line out per 2 s now";
    clock.advance(1);
    // "next" follows a further 2 s later, at 4000 ms.
    EXPECT_EQ(server().sent.size(), 3u);

    chat.clear();
    // A second refusal of the same request id 3 gives it up: nothing is re-sent and the sent count
    // stays 3.
    server().receive(Response("Botapichat.SendMessageResponse", 3, HitRateLimit));
    EXPECT_EQ(server().sent.size(), 3u);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Bot: The server's rate limit refused Botapichat.SendMessageRequest "
                                        "\"hello\" again; it was not sent."}));
}

}  // namespace
}  // namespace morva::testing
