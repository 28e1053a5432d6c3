/*
 * Drives the test server's chat API end to end. Each test starts a TestServerProcess with
 * command-line options and talks to it over WebSockets through ApiPeer, or over a raw TCP socket
 * where the frames themselves matter. The tests cover the order of logon messages, demo members'
 * events, key checks, answers to unreadable requests, moderation between two bots, per-bot rate
 * limits, TLS certificates, refused startup options, the served path and pings. Waits go through
 * RunUntil, so a silent server fails on a time limit instead of hanging.
 */
#include <gtest/gtest.h>

#include <QSslConfiguration>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "api_peer.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

using nlohmann::json;

// Turns the certificates directory into a string so paths can be joined with it.
const std::string Certs = MORVA_TEST_CERTS;

// Collects the command of each message in order, null for a message without one, so the whole
// sequence compares at once.
json CommandsOf(const std::vector<json>& messages) {
    json commands = json::array();
    for (const json& message : messages) commands.push_back(Field(message, "command"));
    return commands;
}

TEST(ApiServer, LogonComesInTheDocumentedOrder) {
    // The demo's members are there and keep still.
    TestServerProcess server({"--chat-api", "--demo", "--demo-pace", "600000"});
    ApiPeer bot(server.port());
    ASSERT_TRUE(bot.opens());
    // Sent as raw text that spells the id key requestId, and connect follows without waiting for
    // this answer.
    bot.sendText(R"({"command":"Botapiauth.AuthenticateRequest","requestId":7,"payload":{"api_key":"any"}})");
    bot.request("Botapichat.ConnectRequest");
    // Nine messages: two responses, the bot's own update, the connect event and five member
    // updates.
    ASSERT_TRUE(RunUntil([&] { return bot.messages().size() >= 9; }));

    const std::vector<json>& got = bot.messages();
    using Names = std::vector<std::string>;
    const std::string update = "Botapichat.UserUpdateEventRequest";
    EXPECT_EQ(CommandsOf(got),
              json::array({"Botapiauth.AuthenticateResponse", "Botapichat.ConnectResponse", update,
                           "Botapichat.ConnectEventRequest", update, update, update, update, update}));
    EXPECT_EQ(Field(got[0], "request_id"), 7) << "the reply spells request_id";
    EXPECT_EQ(Field(got[0], "status"), Status(0, 0));
    EXPECT_EQ(PayloadField(got[2], "toon_name"), "[B]demo") << "the bot itself comes first";
    EXPECT_EQ(PayloadField(got[3], "channel"), "Morva Demo");
    Names members;
    // Indices 4 to 8 are the five demo members.
    for (std::size_t i = 4; i < 9; ++i) members.push_back(PayloadField(got[i], "toon_name"));
    EXPECT_EQ(members, (Names{"Ashlynn", "Brakka", "Corvin", "Delphine", "Ezio"}));
    EXPECT_EQ(PayloadField(got[4], "flag"), json::array({"Moderator"}));
    EXPECT_EQ(PayloadField(got[4], "attribute"), json::parse(R"([{"key":"ProgramId","value":"W3XP"}])"));
}

TEST(ApiServer, DemoMembersActOverTheApiEvents) {
    // A pace of 50 rather than 600000, so the demo's talk, whisper, emote and leave all arrive
    // within the waits.
    TestServerProcess server({"--chat-api", "--demo", "--demo-pace", "50"});
    ApiPeer bot(server.port());
    ASSERT_TRUE(bot.logOn("any"));
    const json talk =
        bot.waitForMessage("Channel", "Evening all! Tonight's patch notes: https://example.org/patch-notes");
    // The speaker is checked by matching user_id against the id taken from the member updates.
    EXPECT_EQ(PayloadField(talk, "user_id"), bot.idOf("Brakka"));
    const json whisper = bot.waitForMessage(
        "Whisper", "Hi there, welcome to Morva Demo! The ladder is at http://www.example.com/ladder");
    EXPECT_EQ(PayloadField(whisper, "user_id"), bot.idOf("Corvin"));
    EXPECT_FALSE(bot.waitForMessage("Emote", "waves at everyone").is_null());
    // Ezio's id is read while he is still listed, before waiting for his leave.
    const std::uint32_t ezio = bot.idOf("Ezio");
    EXPECT_FALSE(bot.waitFor([&](const json& m) {
                        return IsCommand(m, "Botapichat.UserLeaveEventRequest") &&
                               PayloadField(m, "user_id") == ezio;
                    })
                     .is_null());
}

TEST(ApiServer, RefusesAWrongKeyAndEverythingBeforeAKey) {
    // Sets one key, good-key, for the account Alpha. The high rate limit keeps the many requests
    // here from being refused for rate.
    TestServerProcess server({"--chat-api", "--api-key", "good-key:Alpha", "--rate-limit", "100/1000"});
    ApiPeer bot(server.port());
    ASSERT_TRUE(bot.opens());
    // Before authentication every request gets status 8/1, whether it is connect or chat.
    EXPECT_EQ(bot.ask("Botapichat.ConnectRequest")["status"], Status(8, 1));
    EXPECT_EQ(bot.ask("Botapichat.SendMessageRequest", {{"message", "hi"}})["status"], Status(8, 1));
    EXPECT_EQ(bot.ask("Botapiauth.AuthenticateRequest", {{"api_key", "wrong-key"}})["status"], Status(8, 1));
    EXPECT_EQ(bot.ask("Botapichat.ConnectRequest")["status"], Status(8, 1)) << "a refused key opens nothing";
    // Four answers and no events: none of the refused requests set anything going.
    EXPECT_EQ(bot.messages().size(), 4u) << "nothing but the answers";

    ASSERT_TRUE(bot.logOn("good-key"));
    EXPECT_NE(bot.idOf("[B]alpha"), 0u) << "[B] and the account in lower case";
}

TEST(ApiServer, AnswersWhatItCannotReadWithBadRequestAndGoesOn) {
    // Without --api-key, logging on with the key "any" is accepted.
    TestServerProcess server({"--chat-api", "--rate-limit", "100/1000"});
    ApiPeer bot(server.port());
    ASSERT_TRUE(bot.logOn("any"));
    struct Case {
        const char* text;
        const char* command;  // of the answer
        int requestId;        // 0: the answer has none
    };
    // Unreadable text and non-objects get a bare "Response" command. Otherwise the answer's
    // command is the request's with Request turned into Response. A request_id comes back only
    // when it was a number, so the string "1" gives none. Every case expects status 8/2, including
    // a bad payload, an unknown or out-of-range user id, an empty message and a second connect or
    // authenticate.
    const Case cases[] = {
        {"not json", "Response", 0},
        {"[1, 2]", "Response", 0},
        {R"({"command":"Botapichat.SendMessageRequest","payload":{"message":"no id"}})",
         "Botapichat.SendMessageResponse", 0},
        {R"({"command":"Botapichat.SendMessageRequest","request_id":"1","payload":{"message":"x"}})",
         "Botapichat.SendMessageResponse", 0},
        {R"({"command":"Botapichat.NoSuchRequest","request_id":11,"payload":{}})",
         "Botapichat.NoSuchResponse", 11},
        {R"({"command":"Botapichat.SendMessageRequest","request_id":12,"payload":[]})",
         "Botapichat.SendMessageResponse", 12},
        {R"({"command":"Botapichat.SendMessageRequest","request_id":13,"payload":{"message":5}})",
         "Botapichat.SendMessageResponse", 13},
        {R"({"command":"Botapichat.SendMessageRequest","request_id":14,"payload":{"message":""}})",
         "Botapichat.SendMessageResponse", 14},
        {R"({"command":"Botapichat.SendWhisperRequest","request_id":15,"payload":{"message":"x","user_id":999}})",
         "Botapichat.SendWhisperResponse", 15},
        {R"({"command":"Botapichat.SendWhisperRequest","request_id":16,"payload":{"message":"x","user_id":"1a"}})",
         "Botapichat.SendWhisperResponse", 16},
        {R"({"command":"Botapichat.KickUserRequest","request_id":17,"payload":{"user_id":-1}})",
         "Botapichat.KickUserResponse", 17},
        {R"({"command":"Botapichat.BanUserRequest","request_id":18,"payload":{"user_id":99999999999999999999}})",
         "Botapichat.BanUserResponse", 18},
        {R"({"command":"Botapichat.UnbanUserRequest","request_id":19,"payload":{}})",
         "Botapichat.UnbanUserResponse", 19},
        {R"({"command":"Botapichat.ConnectRequest","request_id":20})", "Botapichat.ConnectResponse", 20},
        {R"({"command":"Botapiauth.AuthenticateRequest","request_id":21,"payload":{"api_key":"any"}})",
         "Botapiauth.AuthenticateResponse", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The answer is the first message after those already held. RunUntil fails the case if
        // none comes.
        const std::size_t before = bot.messages().size();
        bot.sendText(c.text);
        ASSERT_TRUE(RunUntil([&] { return bot.messages().size() > before; }));
        const json& answer = bot.messages()[before];
        EXPECT_EQ(Field(answer, "command"), c.command);
        EXPECT_EQ(Field(answer, "status"), Status(8, 2));
        EXPECT_EQ(Field(answer, "request_id"), c.requestId ? json(c.requestId) : json());
    }
    // After all the bad requests, the connection still sends normally.
    EXPECT_EQ(bot.ask("Botapichat.SendMessageRequest", {{"message", "still here"}})["status"], Status(0, 0));
}

// Two bots of their own accounts in one channel; the first in is its moderator.
class TwoBots : public ::testing::Test {
protected:
    // alpha logs on first and so becomes moderator. SetUp waits until alpha has seen beta, so each
    // test starts with both bots present.
    void SetUp() override {
        ASSERT_TRUE(alpha.logOn("key-a"));
        ASSERT_TRUE(beta.logOn("key-b"));
        ASSERT_FALSE(
            alpha.waitFor([](const json& m) { return PayloadField(m, "toon_name") == "[B]beta"; }).is_null());
    }
    // Each bot's id is read from the other bot's messages, using the latest update that names it.
    std::uint32_t alphaId() const { return beta.idOf("[B]alpha"); }
    std::uint32_t betaId() const { return alpha.idOf("[B]beta"); }
    static bool LeaveOf(const json& m, std::uint32_t id) {
        return IsCommand(m, "Botapichat.UserLeaveEventRequest") && PayloadField(m, "user_id") == id;
    }

    // key-a is for account Alpha and key-b for BETA. They show up as [B]alpha and [B]beta.
    TestServerProcess server{
        {"--chat-api", "--api-key", "key-a:Alpha", "--api-key", "key-b:BETA", "--rate-limit", "100/1000"}};
    // Declared after server, so the peers are built once its port is known.
    ApiPeer alpha{server.port()};
    ApiPeer beta{server.port()};
};

TEST_F(TwoBots, SeeEachOtherTalkAndWhisper) {
    const json alphaSeen =
        beta.waitFor([](const json& m) { return PayloadField(m, "toon_name") == "[B]alpha"; });
    EXPECT_EQ(PayloadField(alphaSeen, "flag"), json::array({"Moderator"}));
    ASSERT_EQ(alpha.ask("Botapichat.SendMessageRequest", {{"message", "hello beta"}})["status"],
              Status(0, 0));
    // Channel talk reaches beta carrying alpha's id.
    EXPECT_EQ(PayloadField(beta.waitForMessage("Channel", "hello beta"), "user_id"), alphaId());
    ASSERT_EQ(beta.ask("Botapichat.SendEmoteRequest", {{"message", "waves"}})["status"], Status(0, 0));
    EXPECT_EQ(PayloadField(alpha.waitForMessage("Emote", "waves"), "user_id"), betaId());
    EXPECT_FALSE(beta.waitForMessage("Emote", "waves").is_null()) << "an emote goes to all";
    EXPECT_FALSE(alpha.has([](const json& m) { return PayloadField(m, "message") == "hello beta"; }))
        << "talk is not echoed to its speaker";

    // user_id is sent here as a decimal string, and the whisper is accepted.
    const json whisper = {{"message", "psst"}, {"user_id", std::to_string(betaId())}};
    ASSERT_EQ(alpha.ask("Botapichat.SendWhisperRequest", whisper)["status"], Status(0, 0));
    EXPECT_EQ(PayloadField(beta.waitForMessage("Whisper", "psst"), "user_id"), alphaId());

    ASSERT_EQ(beta.ask("Botapichat.DisconnectRequest")["status"], Status(0, 0));
    // beta's id is read before waiting for its leave event.
    const std::uint32_t gone = betaId();
    EXPECT_FALSE(alpha.waitFor([&](const json& m) { return LeaveOf(m, gone); }).is_null());
    // After disconnecting, sending gets 8/1, the same status refused requests got before any key.
    EXPECT_EQ(beta.ask("Botapichat.SendMessageRequest", {{"message", "x"}})["status"], Status(8, 1));
    EXPECT_FALSE(alpha.has([](const json& m) { return PayloadField(m, "type") == "Whisper"; }))
        << "a whisper is not echoed: its response says it went";
}

TEST_F(TwoBots, AModeratorKicksAndBansAndOnlyAModerator) {
    // beta is not the moderator, so its kick is refused with 8/2.
    EXPECT_EQ(beta.ask("Botapichat.KickUserRequest", {{"user_id", alphaId()}})["status"], Status(8, 2));

    ASSERT_EQ(alpha.ask("Botapichat.KickUserRequest", {{"user_id", betaId()}})["status"], Status(0, 0));
    const std::string kicked = "[B]beta was kicked out of the channel by [B]alpha.";
    EXPECT_FALSE(alpha.waitForMessage("ServerInfo", kicked).is_null());
    EXPECT_FALSE(beta.waitForMessage("ServerInfo", kicked).is_null());
    // beta's id is kept from before the kick, because a reconnect brings a new one.
    const std::uint32_t firstBeta = betaId();
    EXPECT_FALSE(alpha.waitFor([&](const json& m) { return LeaveOf(m, firstBeta); }).is_null());
    EXPECT_FALSE(beta.waitFor([](const json& m) { return IsCommand(m, "Botapichat.DisconnectEventRequest"); })
                     .is_null());
    ASSERT_EQ(beta.ask("Botapichat.ConnectRequest")["status"], Status(0, 0)) << "a kicked bot may come back";

    // Waits until alpha sees beta under a new id, since idOf returns the latest.
    ASSERT_TRUE(RunUntil([&] { return betaId() != firstBeta; }));
    ASSERT_EQ(alpha.ask("Botapichat.BanUserRequest", {{"user_id", betaId()}})["status"], Status(0, 0));
    EXPECT_FALSE(alpha.waitForMessage("ServerInfo", "[B]beta was banned by [B]alpha.").is_null());
    // While beta is banned, its connect is refused with 8/2.
    EXPECT_EQ(beta.ask("Botapichat.ConnectRequest")["status"], Status(8, 2)) << "a banned bot may not";

    // The unban names the user by toon_name, not by user_id.
    ASSERT_EQ(alpha.ask("Botapichat.UnbanUserRequest", {{"toon_name", "[B]beta"}})["status"], Status(0, 0));
    EXPECT_FALSE(alpha.waitForMessage("ServerInfo", "[B]beta was unbanned by [B]alpha.").is_null());
    EXPECT_EQ(beta.ask("Botapichat.ConnectRequest")["status"], Status(0, 0));
}

TEST_F(TwoBots, TheModeratorHandsItsStatusOver) {
    ASSERT_EQ(alpha.ask("Botapichat.SendSetModeratorRequest", {{"user_id", betaId()}})["status"],
              Status(0, 0));
    // Both bots must see the change: alpha with no flags and beta as Moderator.
    for (ApiPeer* peer : {&alpha, &beta}) {
        const auto flagsOf = [&](std::uint32_t id, const json& flags) {
            return !peer->waitFor([&](const json& m) {
                            return IsCommand(m, "Botapichat.UserUpdateEventRequest") &&
                                   PayloadField(m, "user_id") == id && PayloadField(m, "flag") == flags;
                        })
                        .is_null();
        };
        EXPECT_TRUE(flagsOf(alphaId(), json::array()));
        EXPECT_TRUE(flagsOf(betaId(), json::array({"Moderator"})));
    }
    // After the handover, only beta may kick.
    EXPECT_EQ(alpha.ask("Botapichat.KickUserRequest", {{"user_id", betaId()}})["status"], Status(8, 2));
    EXPECT_EQ(beta.ask("Botapichat.KickUserRequest", {{"user_id", alphaId()}})["status"], Status(0, 0));
}

TEST(ApiServer, ARequestBeyondTheRateLimitIsRefusedWithoutEffect) {
    // Long enough a window that every request of the test falls in it.
    TestServerProcess server({"--chat-api", "--rate-limit", "3/600000"});
    ApiPeer alpha(server.port()), beta(server.port());
    ASSERT_TRUE(alpha.logOn("any"));
    ASSERT_TRUE(beta.logOn("any"));
    // Three requests per window for each bot, and each logOn uses two (authenticate and connect).
    // So alpha's "one" is its third request and passes, and "two" is its fourth and gets 6/8.
    // beta's "three" and "four" follow the same count.
    EXPECT_EQ(alpha.ask("Botapichat.SendMessageRequest", {{"message", "one"}})["status"], Status(0, 0));
    EXPECT_EQ(alpha.ask("Botapichat.SendMessageRequest", {{"message", "two"}})["status"], Status(6, 8));
    // Each bot has its own limit. Whatever the refused request had sent beta went before this answer.
    EXPECT_EQ(beta.ask("Botapichat.SendEmoteRequest", {{"message", "three"}})["status"], Status(0, 0));
    // beta saw "one" but never "two", so the refused message was not delivered.
    EXPECT_FALSE(beta.has([](const json& m) { return PayloadField(m, "message") == "two"; }));
    EXPECT_TRUE(beta.has([](const json& m) { return PayloadField(m, "message") == "one"; }));
    EXPECT_EQ(beta.ask("Botapichat.SendEmoteRequest", {{"message", "four"}})["status"], Status(6, 8));
}

TEST(ApiServer, SpeaksWssWithTheTestCertificates) {
    struct Case {
        const char* certificate;
        bool trustTestCa;
        bool opens;
    };
    // Only the server certificate with the test CA trusted opens. An untrusted CA or a certificate
    // for another name fails.
    const Case cases[] = {
        {"server", true, true},
        {"server", false, false},     // an unknown CA
        {"wrong-name", true, false},  // a name other than 127.0.0.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + (c.trustTestCa ? ", trusting the test CA" : ""));
        const std::string pem = Certs + "/" + c.certificate;
        // The certificate and key files are named <name>.pem and <name>-key.pem in the
        // certificates directory.
        TestServerProcess server({"--chat-api", "--tls-cert", pem + ".pem", "--tls-key", pem + "-key.pem"});
        ApiPeer bot(server.port(), "/v1/rpc/chat",
                    c.trustTestCa ? TrustingTheTestCa() : QSslConfiguration::defaultConfiguration());
        EXPECT_EQ(bot.opens(), c.opens);
        // logOn runs only when the socket opened, so a failed peer does not sit through the waits.
        EXPECT_EQ(c.opens && bot.logOn("any"), c.opens);
        // A failed handshake leaves no messages at all.
        EXPECT_EQ(bot.messages().empty(), !c.opens);
    }
}

TEST(ApiServer, WillNotStartOnBadOptionsOrCertificates) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::string pem = Certs + "/server.pem";
    // Exit status 1 is for certificate files that cannot be used. Exit status 2 is for bad
    // options: a lone --tls-cert, --api-key without --chat-api, a key without :name, and a zero
    // rate.
    const Case cases[] = {
        {{"--chat-api", "--tls-cert", Certs + "/missing.pem", "--tls-key", pem}, 1},
        {{"--chat-api", "--tls-cert", pem, "--tls-key", pem}, 1},  // a certificate where the key belongs
        {{"--chat-api", "--tls-cert", pem}, 2},
        {{"--api-key", "key:name"}, 2},  // without --chat-api
        {{"--chat-api", "--api-key", "no-name"}, 2},
        {{"--chat-api", "--rate-limit", "0/1000"}, 2},
    };
    for (const Case& c : cases) {
        // The server runs as a plain child process, not a TestServerProcess, so only its exit
        // status is read.
        std::vector<std::string> argv = {MORVA_TESTSERVER_PATH, "--port", "1"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The last argument names the case in failure output.
        SCOPED_TRACE(argv.back());
        ChildProcess server(argv);
        EXPECT_EQ(server.waitForExit(), c.status);
    }
}

TEST(ApiServer, ServesOnlyItsPath) {
    TestServerProcess server({"--chat-api"});
    // A connection on any other path is ended without a single message.
    ApiPeer stray(server.port(), "/elsewhere");
    ASSERT_TRUE(RunUntil([&] { return stray.ended(); }));
    EXPECT_TRUE(stray.messages().empty());
}

// The bytes the server sends on a WebSocket that opens and says nothing, after its handshake.
class SilentSocket {
public:
    // Writes the upgrade request by hand on a plain TCP socket, so the bytes after the handshake
    // can be read unparsed.
    explicit SilentSocket(int port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead,
                         [this] { received_ += socket_.readAll().toStdString(); });
        socket_.connectToHost("127.0.0.1", static_cast<quint16>(port));
        socket_.write(
            "GET /v1/rpc/chat HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    }
    // The handshake reply ends at the first blank line. frames() is everything after it, and empty
    // until then.
    bool upgraded() const { return received_.find("\r\n\r\n") != std::string::npos; }
    std::string frames() const { return upgraded() ? received_.substr(received_.find("\r\n\r\n") + 4) : ""; }

private:
    QtApp app_;
    QTcpSocket socket_;
    std::string received_;
};

// Holds one two-byte frame. The array's trailing null is not part of it, hence
// std::string(PingFrame, 2).
constexpr char PingFrame[] = "\x89\x00";

TEST(ApiServer, PingsEveryInterval) {
    TestServerProcess server({"--chat-api", "--ping-interval", "50"});
    SilentSocket socket(server.port());
    // Four bytes are two pings back to back, with nothing else between them, at a 50 ms interval.
    ASSERT_TRUE(RunUntil([&] { return socket.frames().size() >= 4; }));
    EXPECT_EQ(socket.frames().substr(0, 4), std::string(PingFrame, 2) + std::string(PingFrame, 2));
}

TEST(ApiServer, WithoutPingsFallsSilentOnceTheBotIsInTheChat) {
    TestServerProcess server({"--chat-api", "--no-pings", "--ping-interval", "50"});
    // The raw socket opens first and says nothing, so it shows whether any ping is sent at all.
    SilentSocket socket(server.port());
    ApiPeer bot(server.port());
    ASSERT_TRUE(bot.logOn("any")) << "the logon is answered";
    const std::size_t heard = bot.messages().size();
    // Uses request, not ask, because no answer is awaited and the test checks that none arrives.
    bot.request("Botapichat.SendMessageRequest", {{"message", "anyone?"}});
    RunFor(300);  // six ping intervals
    // Not even the send's response comes once the bot is in the chat.
    EXPECT_EQ(bot.messages().size(), heard);
    EXPECT_EQ(bot.socket().state(), QAbstractSocket::ConnectedState) << "silent, not closed";
    EXPECT_TRUE(socket.upgraded());
    EXPECT_EQ(socket.frames(), "") << "no pings";
}

}  // namespace
}  // namespace morva::testing
