#include <gtest/gtest.h>

#include <QSslSocket>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api_peer.h"
#include "bot/startup.h"
#include "chat/input_line.h"
#include "sessions/chat_api_channel.h"
#include "settings/ini_text.h"
#include "stall_proxy.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

using nlohmann::json;

const std::string Certs = MORVA_TEST_CERTS;

// The accounts of the members the test plays; each logs on with the key "<name>-key".
const char* const PeerAccounts[] = {"Boss", "Pete", "Paula", "Pal", "Joe"};

std::string KeyOf(const std::string& account) {
    return account + "-key";
}

std::string ApiUrl(int port) {
    return "wss://127.0.0.1:" + std::to_string(port) + "/v1/rpc/chat";
}

// A key of config.bot.
struct Setting {
    std::string section, key, value;
};

// The member an account of the test server's keys becomes.
std::string MemberOf(const std::string& account) {
    std::string name = account;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "[B]" + name;
}

bool IsMessageEvent(const json& m) {
    return IsCommand(m, "Botapichat.MessageEventRequest");
}

bool IsDisconnectEvent(const json& m) {
    return IsCommand(m, "Botapichat.DisconnectEventRequest");
}

// The real bot logging on to the test server's bot API over TLS, which trusts the test CA; the other
// members of its channel are API peers of their own keys. [B]boss is the bot's master and [B]pal is
// on its safe list.
class ChatApiBot : public ::testing::Test {
protected:
    // The server of the bot API with the certificate of that name, the bot's key and every peer's.
    void serve(std::vector<std::string> extra = {"--rate-limit", "100/1000"},
               const std::string& certificate = "server") {
        const std::string pem = Certs + "/" + certificate;
        std::vector<std::string> args = {"--chat-api",     "--tls-cert", pem + ".pem",   "--tls-key",
                                         pem + "-key.pem", "--api-key",  "bot-key:Morva"};
        for (const char* account : PeerAccounts) {
            args.push_back("--api-key");
            args.push_back(KeyOf(account) + ":" + account);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        server.emplace(args);
    }

    // Writes the profile for the bot API at that port (the server's when 0) and starts the bot.
    void start(const std::vector<Setting>& changes = {}, int port = 0, MessageSocketTimings timings = {}) {
        if (port == 0) port = server->port();
        std::string config = WireConfig(port, false);
        std::vector<Setting> settings = {
            {"Chat API", "Enabled", "True"},
            {"Chat API", "ApiKey", "bot-key"},
            {"Chat API", "Url", ApiUrl(port)},
            {"Chat API", "CaFile", Certs + "/ca.pem"},
            {"Commands", "Master", "[B]boss"},
            // The server's rate limit is the only one, unless a test sets its own.
            {"Flood", "Lines", "0"},
        };
        settings.insert(settings.end(), changes.begin(), changes.end());
        for (const auto& [section, key, value] : settings) config = IniWrite(config, section, key, value);
        profile.write("config.bot", config);
        profile.write("acces.bot", "");
        profile.write("safelist.bot", "[B]pal\r\n");
        profile.write("filter.bot", "");
        bot_ = std::make_unique<WireBot>(profile, timings);
        StartBot(*bot());
    }
    // Starts the bot and waits until it is in the channel.
    void startLoggedOn(const std::vector<Setting>& changes = {}) {
        start(changes);
        ASSERT_TRUE(bot().waitForChat("Bot: Logged on as: [B]morva")) << bot().chat.text();
        ASSERT_TRUE(RunUntil([&] { return bot().members.count() >= 1; }));
    }
    WireBot& bot() { return *bot_; }

    // A member played by the test, logged on and in the channel.
    ApiPeer& join(const std::string& account) {
        auto& peer = peers[MemberOf(account)];
        peer = std::make_unique<ApiPeer>(server->port(), "/v1/rpc/chat", TrustingTheTestCa());
        EXPECT_TRUE(peer->logOn(KeyOf(account))) << account;
        return *peer;
    }
    // Waits until the bot lists a member of that name.
    bool botSees(const std::string& name) {
        return RunUntil([&] {
            for (int row = 1; row <= bot().members.count(); ++row)
                if (bot().members.row(row).name == name) return true;
            return false;
        });
    }
    void type(const std::string& line) { SendUserLine(bot()->chat, requests::Raw{line}); }
    // The operator's line reaches the peer: whatever the bot sent before it has been carried out.
    bool caughtUp(ApiPeer& peer, const std::string& marker) {
        type(marker);
        return !peer.waitForMessage("Channel", marker).is_null();
    }
    // The messages of a type that a peer heard from the bot, in order.
    std::vector<std::string> heardFromBot(const ApiPeer& peer, const std::string& type) const {
        std::vector<std::string> texts;
        const std::uint32_t botId = peer.idOf("[B]morva");
        for (const json& m : peer.messages())
            if (IsMessageEvent(m) && PayloadField(m, "type") == type && PayloadField(m, "user_id") == botId)
                texts.push_back(PayloadField(m, "message"));
        return texts;
    }
    bool chatContains(const std::string& text) const {
        return bot_->chat.text().find(text) != std::string::npos;
    }

    TempProfile profile;
    std::optional<TestServerProcess> server;
    std::map<std::string, std::unique_ptr<ApiPeer>> peers;

private:
    std::unique_ptr<WireBot> bot_;
};

TEST_F(ChatApiBot, LogsOnAsItsKeysAccountInTheChannelOfTheKey) {
    serve();
    join("Pete");
    join("Paula");
    startLoggedOn();
    EXPECT_TRUE(bot().waitForChat("Joined channel: Morva Bots")) << bot().chat.text();
    EXPECT_TRUE(
        bot().chatHas("Bot: Speaking the official bot API ([Chat API] Enabled=True): Server, Port, "
                      "Socks, Username and Password are not used."));
    EXPECT_TRUE(bot().chatHas("Bot: Connecting to: " + ApiUrl(server->port()) + "."));
    EXPECT_EQ(bot()->chat.CurrentName(), "[B]morva");
    ASSERT_TRUE(RunUntil([&] { return bot().members.count() == 3; })) << bot().members.count();
    std::vector<std::string> names;
    for (int row = 1; row <= 3; ++row) names.push_back(bot().members.row(row).name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"[B]morva", "[B]paula", "[B]pete"}));
    EXPECT_FALSE(chatContains("bot-key")) << "the key is never shown";
    EXPECT_NE(peers["[B]pete"]->idOf("[B]morva"), 0u) << "the members see the bot join";
}

TEST_F(ChatApiBot, TalkGoesBothWays) {
    serve();
    startLoggedOn();
    ApiPeer& pete = join("Pete");
    ASSERT_TRUE(botSees("[B]pete"));
    ASSERT_EQ(pete.ask("Botapichat.SendMessageRequest", {{"message", "hello bot"}})["status"], Status(0, 0));
    EXPECT_TRUE(bot().waitForChat("[B]pete: hello bot")) << bot().chat.text();
    ASSERT_EQ(pete.ask("Botapichat.SendEmoteRequest", {{"message", "waves"}})["status"], Status(0, 0));
    EXPECT_TRUE(bot().waitForChat("*[B]pete waves")) << bot().chat.text();

    const struct {
        const char* typed;
        const char* type;
        const char* text;
    } cases[] = {
        {"good to see you", "Channel", "good to see you"},
        {"/me nods", "Emote", "nods"},
        {"/emote smiles", "Emote", "smiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        const json heard = pete.waitForMessage(c.type, c.text);
        EXPECT_EQ(PayloadField(heard, "user_id"), pete.idOf("[B]morva"));
    }
    EXPECT_TRUE(bot().chatHas("[B]morva: good to see you")) << bot().chat.text();
}

TEST_F(ChatApiBot, WhispersReachOnlyMembersOfTheChannel) {
    serve();
    startLoggedOn();
    ApiPeer& pete = join("Pete");
    ASSERT_TRUE(botSees("[B]pete"));
    type("/w [B]pete psst");
    EXPECT_EQ(PayloadField(pete.waitForMessage("Whisper", "psst"), "user_id"), pete.idOf("[B]morva"));
    ASSERT_TRUE(RunUntil([&] { return !bot().whisperLines().empty(); })) << bot().chat.text();
    EXPECT_EQ(bot().whisperLines().back(), "Whisper to: [B]pete: psst");

    type("/w [B]nobody are you there?");
    EXPECT_TRUE(
        bot().waitForChat("Bot: [B]nobody is not in the channel, and the official chat API reaches "
                          "only its members; nothing was sent."))
        << bot().chat.text();
    ASSERT_TRUE(caughtUp(pete, "after the whisper"));
    EXPECT_FALSE(pete.has([](const json& m) { return PayloadField(m, "message") == "are you there?"; }));
}

// The master's command, whispered or said, and what the server did of it.
TEST_F(ChatApiBot, TheMastersCommandsKickAndBanByNameAndPatternSparingTheSafe) {
    const struct {
        bool whispered;
        const char* command;
        std::vector<std::string> removed;
        bool banned;
        const char* line;  // the bot's line for the first one removed
    } cases[] = {
        {true,
         "!kick [B]pete",
         {"[B]pete"},
         false,
         "Broadcast: [B]pete was kicked out of the channel by [B]morva."},
        {false, "!ban [B]paula", {"[B]paula"}, true, "Broadcast: [B]paula was banned by [B]morva."},
        {false,
         "!kick [B]p*",
         {"[B]pete", "[B]paula"},
         false,
         "Broadcast: [B]pete was kicked out of the channel by [B]morva."},
        {true, "!ban [B]p*", {"[B]pete", "[B]paula"}, true, "Broadcast: [B]pete was banned by [B]morva."},
        {true, "!ban [B]pal", {}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        peers.clear();
        serve();
        startLoggedOn();
        ASSERT_TRUE(RunUntil([&] { return bot().members.row(1).icon == 1; })) << "the bot moderates";
        ApiPeer& boss = join("Boss");
        for (const char* account : {"Pete", "Paula", "Pal"}) join(account);
        ASSERT_TRUE(botSees("[B]pal"));

        if (c.whispered) {
            const json whisper = {{"message", c.command}, {"user_id", boss.idOf("[B]morva")}};
            ASSERT_EQ(boss.ask("Botapichat.SendWhisperRequest", whisper)["status"], Status(0, 0));
        } else {
            ASSERT_EQ(boss.ask("Botapichat.SendMessageRequest", {{"message", c.command}})["status"],
                      Status(0, 0));
        }
        for (const std::string& member : c.removed) {
            ApiPeer& peer = *peers[member];
            EXPECT_FALSE(peer.waitFor(IsDisconnectEvent).is_null()) << member;
            const std::uint32_t id = boss.idOf(member);
            EXPECT_FALSE(boss.waitFor([&](const json& m) {
                                 return IsCommand(m, "Botapichat.UserLeaveEventRequest") &&
                                        PayloadField(m, "user_id") == id;
                             })
                             .is_null());
            const json back = peer.ask("Botapichat.ConnectRequest")["status"];
            EXPECT_EQ(back, c.banned ? Status(8, 2) : Status(0, 0))
                << member << ": a banned bot may not return";
        }
        if (!c.removed.empty()) {
            EXPECT_TRUE(bot().waitForChat(c.line)) << bot().chat.text();
        }
        ASSERT_TRUE(caughtUp(boss, "done"));
        EXPECT_FALSE(peers["[B]pal"]->has(IsDisconnectEvent)) << "the safe-listed member is spared";
        EXPECT_FALSE(peers["[B]boss"]->has(IsDisconnectEvent));
    }
}

TEST_F(ChatApiBot, ProtectionBansAJoiningMemberOnNoList) {
    serve();
    startLoggedOn({{"Profile", "ChannelProtect", "True"}});
    ASSERT_TRUE(RunUntil([&] { return bot().members.row(1).icon == 1; })) << "the bot moderates";
    // Only timing tells a join from the listing of those already there: members who come after a
    // pause in a quiet channel have joined. The safe-listed member joins too, and is spared.
    RunFor(static_cast<int>(api::ChannelEvents::ListingPauseMs) + 200);
    ApiPeer& pal = join("Pal");
    ApiPeer& joe = join("Joe");
    EXPECT_FALSE(joe.waitFor(IsDisconnectEvent).is_null());
    EXPECT_TRUE(bot().waitForChat("Broadcast: [B]joe was banned by [B]morva.")) << bot().chat.text();
    EXPECT_EQ(joe.ask("Botapichat.ConnectRequest")["status"], Status(8, 2)) << "banned, not kicked";
    ASSERT_TRUE(caughtUp(pal, "protected"));
    EXPECT_FALSE(pal.has(IsDisconnectEvent));
    EXPECT_EQ(bot()->chat.channel().BanCount(), 1);
}

TEST_F(ChatApiBot, ARefusedKeyNamesTheSettingAndStopsTrying) {
    serve();
    start({{"Chat API", "ApiKey", "stale-key"}});
    ASSERT_TRUE(
        bot().waitForChat("Bot: The server refused the API key; check ApiKey= in section [Chat API] "
                          "of config.bot, then Reconnect."))
        << bot().chat.text();
    EXPECT_EQ(bot()->connection.state(), Connection::State::Idle);
    EXPECT_FALSE(bot()->connection.backoffTimer().isRunning()) << "no new attempt is planned";
    EXPECT_FALSE(bot()->connection.loginTimeoutTimer().isRunning());
    const auto dials = [&] {
        const auto lines = bot().chatLines();
        return std::count(lines.begin(), lines.end(), "Bot: Connecting to: " + ApiUrl(server->port()) + ".");
    };
    EXPECT_EQ(dials(), 1);
    EXPECT_FALSE(chatContains("stale-key")) << "the key is never shown";
}

// The server takes two requests a second, and the bot's queue has no limit of its own: the operator's
// burst all arrives, in order.
TEST_F(ChatApiBot, ARateLimitedBurstArrivesWholeAndInOrder) {
    serve({"--rate-limit", "2/1000"});
    startLoggedOn();
    ApiPeer& pete = join("Pete");
    ASSERT_TRUE(botSees("[B]pete"));
    std::vector<std::string> burst;
    for (int i = 1; i <= 10; ++i) burst.push_back("line " + std::to_string(i));
    for (const std::string& line : burst) type(line);
    ASSERT_TRUE(RunUntil([&] { return heardFromBot(pete, "Channel").size() >= burst.size(); }, 40000))
        << bot().chat.text();
    EXPECT_EQ(heardFromBot(pete, "Channel"), burst);
    EXPECT_TRUE(
        chatContains("Bot: The server's rate limit refused Botapichat.SendMessageRequest \"line 3\"; "
                     "it is sent once more, and the send queue slows down."))
        << bot().chat.text();
    EXPECT_FALSE(chatContains("it was not sent")) << bot().chat.text();
}

TEST_F(ChatApiBot, ACertificateForAnotherNameIsRefusedBeforeAnythingIsSent) {
    serve({}, "wrong-name");
    // A member who takes any certificate, to see whether the bot comes in.
    QSslConfiguration anyCertificate = TrustingTheTestCa();
    anyCertificate.setPeerVerifyMode(QSslSocket::VerifyNone);
    ApiPeer witness(server->port(), "/v1/rpc/chat", anyCertificate);
    ASSERT_TRUE(witness.logOn(KeyOf("Pete")));
    start();
    const std::string refused = "Bot: (0) Could not connect to " + ApiUrl(server->port()) + ": ";
    ASSERT_TRUE(RunUntil([&] { return chatContains(refused); })) << bot().chat.text();
    EXPECT_TRUE(chatContains("The host name did not match any of the valid hosts for this certificate"))
        << bot().chat.text();
    EXPECT_FALSE(chatContains("Bot: Sending the API key")) << bot().chat.text();
    EXPECT_FALSE(witness.has([](const json& m) { return PayloadField(m, "toon_name") == "[B]morva"; }));
}

// Bot, stall proxy, server: after the logon the proxy forwards nothing more, pongs included.
TEST_F(ChatApiBot, AServerThatStopsAnsweringPingsIsLeftAndTriedAgain) {
    serve();
    StallProxy proxy(server->port());
    start({}, proxy.port(), MessageSocketTimings{100, 600});
    ASSERT_TRUE(bot().waitForChat("Bot: Logged on as: [B]morva")) << bot().chat.text();
    proxy.stall();
    EXPECT_TRUE(RunUntil([&] {
        const auto lines = bot().chatLines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Bot: The connection ended after ") &&
                   line.ends_with(" s: no message and no answer to a ping for 0.6 s.");
        });
    })) << bot().chat.text();
    const std::string dial = "Bot: Connecting to: " + ApiUrl(proxy.port()) + ".";
    EXPECT_TRUE(RunUntil(
        [&] {
            const auto lines = bot().chatLines();
            return std::count(lines.begin(), lines.end(), dial) == 2;
        },
        15000))
        << bot().chat.text();
}

}  // namespace
}  // namespace morva::testing
