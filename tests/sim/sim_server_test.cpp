// The simulated server against the bot's real sessions of every protocol.
#include "sim/sim_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sessions/binary_session.h"
#include "sessions/chat_api_session.h"
#include "sessions/overloaded.h"
#include "sessions/text_session.h"
#include "testserver/chat_event.h"

namespace morva::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Protocol Protocols[] = {Protocol::Binary, Protocol::Text};

const char* NameOf(Protocol protocol) {
    if (protocol == Protocol::ChatApi) return "api";
    return protocol == Protocol::Binary ? "binary" : "text";
}

std::string StatusText(ApiStatus status) {
    return std::to_string(status.area) + "/" + std::to_string(status.code);
}

// An event as one short line with the fields that tell events apart in both protocols: the flags only
// where the member list takes them from. The text protocol's logon line reads as the binary logon.
std::string Describe(const ChatEvent& e) {
    const std::string name = e.name ? std::string(*e.name) : "";
    if (e.id == EventId::LoggedOn) return "logged on " + name;
    std::string text = std::to_string(static_cast<long>(e.id));
    if (e.name) text += " " + name;
    if (e.flags && (e.id == EventId::ShowUser || e.id == EventId::Join || e.id == EventId::UserFlags)) {
        char flags[16];
        std::snprintf(flags, sizeof flags, " %04X", e.flags->bits);
        text += flags;
    }
    if (e.product) text += " " + e.product->code();
    if (!e.text.empty()) text += " \"" + std::string(e.text) + "\"";
    return text;
}

// What the session says that the operator would see; its logon steps and key presses are left out.
std::optional<std::string> Describe(const SessionOutput& output) {
    return std::visit(
        Overloaded{
            [](const ChatEvent& e) -> std::optional<std::string> { return Describe(e); },
            [](const LogonAccepted& e) -> std::optional<std::string> { return "logged on " + e.name; },
            [](const LogonRefused& e) -> std::optional<std::string> {
                if (e.wrong == Credential::ApiKey) return "refused key";
                return e.wrong == Credential::Account ? "refused account" : "refused password";
            },
            [](const LogonFailed& e) -> std::optional<std::string> {
                if (e.status) return "failed " + StatusText(*e.status);
                return e.result ? "failed " + std::to_string(*e.result) : "failed";
            },
            [](const BrokenStream&) -> std::optional<std::string> { return "broken"; },
            [](const RemovedFromChat&) -> std::optional<std::string> { return "removed from chat"; },
            [](const RequestFailed& e) -> std::optional<std::string> {
                return "refused \"" + e.line + "\" " + StatusText(e.status);
            },
            [](const RateLimited& e) -> std::optional<std::string> {
                return "rate limited \"" + e.line + "\"";
            },
            [](const BadMessage& e) -> std::optional<std::string> { return "bad message: " + e.what; },
            [](const auto&) -> std::optional<std::string> { return std::nullopt; },
        },
        output);
}

std::unique_ptr<Session> MakeSession(Protocol protocol) {
    if (protocol == Protocol::Binary) return std::make_unique<BinarySession>();
    if (protocol == Protocol::ChatApi) return std::make_unique<ChatApiSession>();
    return std::make_unique<TextSession>();
}

ConnectionParameters SessionParameters(Protocol protocol, std::string_view key) {
    return {protocol, "sim.test", 6112, "bot1", "Secret", "Home", "chat", std::string(key)};
}

// The bot's session of one protocol on one end, the simulated server on the other. Bytes go across
// whole, or in pieces of at most `piece` bytes each read before the next arrives; the bot API's
// messages go whole, one a read, at the Link's time.
class Link {
public:
    explicit Link(Protocol protocol, SimServer::Options options = {{}, "Home", {"Ann"}},
                  std::size_t piece = std::numeric_limits<std::size_t>::max(),
                  std::string_view key = SimServer::ApiKey)
        : server(WithApi(std::move(options), protocol)), session_(MakeSession(protocol)), piece_(piece) {
        session_->start(SessionParameters(protocol, key));
    }

    // Carries bytes both ways until neither end has more to say; what the session said meanwhile.
    std::vector<std::string> settle() {
        std::vector<std::string> said;
        drain(said);
        while (!server.outbox().empty()) {
            const std::string bytes = std::exchange(server.outbox(), {});
            for (std::size_t at = 0; at < bytes.size();) {
                const std::size_t end = server.api() ? std::min(bytes.find('\n', at), bytes.size())
                                                     : at + std::min(piece_, bytes.size() - at);
                session_->timeIs(nowMs);
                session_->feed(std::string_view(bytes).substr(at, end - at));
                drain(said);
                at = end + (server.api() ? 1 : 0);
            }
        }
        return said;
    }

    // The bot asks the server for a request, and what the session says to the answer; "not sent"
    // when the session refuses it.
    std::vector<std::string> ask(const ChatRequest& request) {
        if (!send(request)) return {"not sent"};
        return settle();
    }
    // Only the asking: whether the session sent the request.
    bool send(const ChatRequest& request) {
        const auto outgoing = session_->bytesOf(request);
        if (!std::holds_alternative<Outgoing>(outgoing)) return false;
        toServer(std::get<Outgoing>(outgoing).bytes);
        return true;
    }

    SimServer server;
    long long nowMs = 0;

private:
    static SimServer::Options WithApi(SimServer::Options options, Protocol protocol) {
        options.api = protocol == Protocol::ChatApi;
        return options;
    }

    void drain(std::vector<std::string>& said) {
        while (const auto output = session_->next()) {
            if (const auto* send = std::get_if<SendNow>(&*output)) toServer(send->bytes);
            if (auto text = Describe(*output)) said.push_back(std::move(*text));
        }
    }

    void toServer(std::string_view bytes) {
        server.timeIs(nowMs);
        if (server.api()) return server.fromBot(bytes);
        for (std::size_t at = 0; at < bytes.size(); at += piece_) server.fromBot(bytes.substr(at, piece_));
    }

    std::unique_ptr<Session> session_;
    std::size_t piece_;
};

const std::vector<std::string> EnteredHome = {"logged on bot1", "1007 \"Home\"", "1001 bot1 0000 CHAT",
                                              "1001 Ann 0000 STAR"};

TEST(SimServerLogon, AnswersTheLogonAsToldInBothProtocols) {
    const std::vector<std::string> textRefusal = {"1019 \"Incorrect username/password.\""};
    const struct {
        LogonAnswer answer;
        std::vector<std::string> binary, text;
    } cases[] = {
        {LogonAnswer::Accept, EnteredHome, EnteredHome},
        {LogonAnswer::WrongAccount, {"refused account"}, textRefusal},
        {LogonAnswer::WrongPassword, {"refused password"}, textRefusal},
        {LogonAnswer::UnknownResult, {"failed 6"}, {"1019 \"This account has been closed.\""}},
        {LogonAnswer::Silent, {}, {}},
    };
    for (const auto& c : cases) {
        for (const Protocol protocol : Protocols) {
            SCOPED_TRACE(std::string(NameOf(protocol)) + " answer " +
                         std::to_string(static_cast<int>(c.answer)));
            Link link(protocol, {c.answer, "Home", {"Ann"}});
            EXPECT_EQ(link.settle(), protocol == Protocol::Binary ? c.binary : c.text);
            const bool accepted = c.answer == LogonAnswer::Accept;
            const std::vector<std::string> members = {"bot1", "Ann"}, joins = {"/join Home"}, none;
            EXPECT_TRUE(link.server.protocolKnown());
            EXPECT_EQ(link.server.binary(), protocol == Protocol::Binary);
            EXPECT_EQ(link.server.loggedOn(), accepted);
            EXPECT_EQ(link.server.botName(), accepted ? "bot1" : "");
            EXPECT_EQ(link.server.botInChannel(), accepted);
            EXPECT_EQ(link.server.members(), accepted ? members : none);
            EXPECT_EQ(link.server.requests(), accepted ? joins : none);
        }
    }
}

TEST(SimServerChannel, MembersAndFlagsReachTheBotAsEvents) {
    for (const Protocol protocol : Protocols) {
        SCOPED_TRACE(NameOf(protocol));
        Link link(protocol);
        link.settle();
        SimServer& server = link.server;
        EXPECT_TRUE(server.memberJoins("Joe", 0x10, "SEXP"));
        EXPECT_TRUE(server.memberTalks("Joe", "hi all"));
        EXPECT_TRUE(server.memberEmotes("joe", "waves"));
        EXPECT_TRUE(server.whisperToBot("Zed", "psst"));
        EXPECT_TRUE(server.setFlags("bot1", 0x02));
        EXPECT_TRUE(server.memberLeaves("Joe"));
        EXPECT_THAT(link.settle(),
                    ElementsAre("1002 Joe 0010 SEXP", "1005 Joe \"hi all\"", "1023 Joe \"waves\"",
                                "1004 Zed \"psst\"", "1009 bot1 0002", "1003 Joe"));
        EXPECT_EQ(server.members(), (std::vector<std::string>{"bot1", "Ann"}));
        EXPECT_TRUE(server.botIsOperator());
    }
}

// Happenings that cannot happen change nothing and tell the bot nothing.
TEST(SimServerChannel, RefusesWhatCannotHappen) {
    Link silent(Protocol::Binary, {LogonAnswer::Silent, "Home", {"Ann"}});
    silent.settle();
    Link inHome(Protocol::Binary);
    inHome.settle();
    for (SimServer* server : {&silent.server, &inHome.server}) {
        SCOPED_TRACE(server->loggedOn() ? "logged on" : "not logged on");
        EXPECT_FALSE(server->memberJoins("ann", 0, "STAR"));
        EXPECT_FALSE(server->memberJoins("bot1", 0, "STAR"));
        EXPECT_FALSE(server->memberJoins("Two words", 0, "STAR"));
        EXPECT_FALSE(server->memberLeaves("Nobody"));
        EXPECT_FALSE(server->memberLeaves("bot1"));
        EXPECT_FALSE(server->memberTalks("Nobody", "hi"));
        EXPECT_FALSE(server->memberTalks("Ann", "two\r\nlines"));
        EXPECT_FALSE(server->setFlags("Nobody", 0x02));
        EXPECT_FALSE(server->kickBot("Nobody"));
        EXPECT_TRUE(server->outbox().empty());
    }
    EXPECT_FALSE(silent.server.whisperToBot("Ann", "hi"));
    EXPECT_FALSE(silent.server.setFlags("bot1", 0x02));
}

TEST(SimServerRequests, AnswersTheBotsRequestsAsServersDo) {
    const struct {
        ChatRequest request;
        std::vector<std::string> answer;
    } cases[] = {
        {requests::Say{"hello"}, {}},
        {requests::Emote{"waves"}, {"1023 bot1 \"waves\""}},
        {requests::Whisper{"ann", "hi"}, {"1010 Ann \"hi\""}},
        {requests::Whisper{"Nobody", "hi"}, {"1019 \"That user is not logged on.\""}},
        {requests::Join{"Lobby"}, {"1007 \"Lobby\"", "1001 bot1 0000 CHAT"}},
        {requests::Rejoin{"Lobby"}, {"1007 \"Lobby\"", "1001 bot1 0000 CHAT"}},
        {requests::Who{"Home"}, {"1018 \"Users in channel Home:\"", "1018 \"bot1, Ann\""}},
        {requests::Who{"Nowhere"}, {"1019 \"That channel does not exist.\""}},
        {requests::Ban{"Ann", "spam"}, {"1019 \"You are not a channel operator.\""}},
        {requests::Designate{"Ann"}, {"1019 \"You are not a channel operator.\""}},
        {requests::AddFriend{"Ann"}, {"1018 \"Added Ann to your friends list.\""}},
        {requests::Raw{"/nonsense here"}, {"1019 \"That is not a valid command.\""}},
    };
    for (const Protocol protocol : Protocols) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(NameOf(protocol)) + " " + ChatLine(c.request));
            Link link(protocol);
            link.settle();
            EXPECT_EQ(link.ask(c.request), c.answer);
            EXPECT_EQ(link.server.requests().back(), ChatLine(c.request));
        }
    }
}

// A closed channel is refused with its reason; the bot stays where it was, or in no channel at logon.
// The binary protocol's events of a refused join read as broadcasts, as the program has always read them.
TEST(SimServerChannel, RefusesJoinsOfAClosedChannel) {
    const struct {
        Closed closed;
        const char* number;
    } cases[] = {{Closed::Full, "1013"}, {Closed::Missing, "1014"}, {Closed::Restricted, "1015"}};
    for (const Protocol protocol : Protocols) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(NameOf(protocol)) + " " + c.number);
            const auto answer = [&](const char* channel) {
                return protocol == Protocol::Binary ? std::string("1006")
                                                    : std::string(c.number) + " \"" + channel + "\"";
            };
            Link link(protocol);
            link.settle();
            link.server.close("lobby", c.closed);
            EXPECT_THAT(link.ask(requests::Join{"LOBBY"}), ElementsAre(answer("LOBBY")));
            EXPECT_EQ(link.server.channel(), "Home");
            Link closedAtLogon(protocol, {{}, "Home", {}, Wording::Classic, {{"home", c.closed}}});
            EXPECT_THAT(closedAtLogon.settle(), ElementsAre("logged on bot1", answer("Home")));
            EXPECT_FALSE(closedAtLogon.server.botInChannel());
        }
    }
}

TEST(SimServerRequests, KicksOnlyForAnOperator) {
    const struct {
        bool operatorStatus;
        std::vector<std::string> answer, members;
    } cases[] = {
        {false, {"1019 \"You are not a channel operator.\""}, {"bot1", "Ann"}},
        {true, {"1018 \"Ann was kicked out of the channel by bot1 (spam).\"", "1003 Ann"}, {"bot1"}},
    };
    for (const Protocol protocol : Protocols) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(NameOf(protocol)) + (c.operatorStatus ? " operator" : " member"));
            Link link(protocol);
            link.settle();
            if (c.operatorStatus) link.server.setFlags("bot1", 0x02);
            link.settle();
            EXPECT_EQ(link.ask(requests::Kick{"Ann", "spam"}), c.answer);
            EXPECT_EQ(link.server.members(), c.members);
        }
    }
}

TEST(SimServerRequests, CommunityServersWordTheirNoticesTheirWay) {
    Link link(Protocol::Binary, {{}, "Home", {"Ann"}, Wording::Community});
    link.settle();
    link.server.setFlags("bot1", 0x02);
    link.settle();
    EXPECT_THAT(link.ask(requests::Who{"home"}), ElementsAre("1018 \"Users in channel Home: bot1 Ann\""));
    EXPECT_THAT(link.ask(requests::Ban{"Cy", "flood"}),
                ElementsAre("1018 \"Cy has been banned by bot1 (flood).\""));
    EXPECT_THAT(link.ask(requests::Kick{"Ann", ""}),
                ElementsAre("1018 \"Ann has been kicked by bot1.\"", "1003 Ann"));
    link.server.memberJoins("Ann", 0x02, "STAR");
    link.settle();
    link.server.kickBot("Ann");
    EXPECT_THAT(link.settle(), ElementsAre("1018 \"bot1 has been kicked by Ann.\"", "1007 \"The Void\"",
                                           "1001 bot1 0000 CHAT"));
}

// The operator's designated heir takes over when the bot resigns; a banned member stays out.
TEST(SimServerRequests, ResignHandsOperatorStatusToTheHeir) {
    Link link(Protocol::Text);
    link.settle();
    link.server.setFlags("bot1", 0x02);
    link.settle();
    EXPECT_THAT(link.ask(requests::Designate{"Ann"}),
                ElementsAre("1018 \"Ann is your new designated heir.\""));
    EXPECT_THAT(link.ask(requests::Resign{}), ElementsAre("1009 bot1 0000", "1009 Ann 0002"));
    EXPECT_FALSE(link.server.botIsOperator());
    link.server.setFlags("bot1", 0x02);
    link.settle();
    link.ask(requests::Ban{"Cy", ""});
    EXPECT_FALSE(link.server.memberJoins("cy", 0, "STAR"));
}

TEST(SimServerKicksTheBot, IntoTheVoidAndABanKeepsItOut) {
    for (const Protocol protocol : Protocols) {
        SCOPED_TRACE(NameOf(protocol));
        Link link(protocol);
        link.settle();
        ASSERT_TRUE(link.server.kickBot("Ann"));
        EXPECT_THAT(link.settle(), ElementsAre("1018 \"bot1 was kicked out of the channel by Ann.\"",
                                               "1007 \"The Void\"", "1001 bot1 0000 CHAT"));
        EXPECT_EQ(link.server.channel(), "The Void");
        EXPECT_FALSE(link.server.memberJoins("Joe", 0, "STAR"));
        EXPECT_EQ(link.ask(requests::Rejoin{"Home"}),
                  std::vector<std::string>(EnteredHome.begin() + 1, EnteredHome.end()));
        ASSERT_TRUE(link.server.banBot("Ann"));
        EXPECT_THAT(link.settle(), ElementsAre("1018 \"bot1 was banned by Ann.\"", "1007 \"The Void\"",
                                               "1001 bot1 0000 CHAT"));
        EXPECT_THAT(link.ask(requests::Rejoin{"Home"}),
                    ElementsAre("1019 \"You are banned from that channel.\""));
        EXPECT_EQ(link.server.members(), std::vector<std::string>{"bot1"});
    }
}

// However the bytes are cut on their way, both ends read the same: the logon and the chat dripped a
// byte at a time both ways, and the server's events cut in two at every byte.
TEST(SimServerSplits, EveryCutGivesTheSameEvents) {
    for (const Protocol protocol : Protocols) {
        SCOPED_TRACE(NameOf(protocol));
        Link whole(protocol), dripped(protocol, {{}, "Home", {"Ann"}}, 1);
        EXPECT_EQ(dripped.settle(), whole.settle());
        EXPECT_EQ(dripped.ask(requests::Emote{"waves"}), whole.ask(requests::Emote{"waves"}));

        SimServer& server = whole.server;
        server.memberJoins("Joe", 0x10, "SEXP");
        server.memberTalks("Joe", "hi");
        server.setFlags("bot1", 0x02);
        const std::string events = server.outbox();
        const std::vector<std::string> expected = whole.settle();
        ASSERT_EQ(expected.size(), 3u);
        for (std::size_t cut = 0; cut <= events.size(); ++cut) {
            const auto session = MakeSession(protocol);
            session->start({protocol, "sim.test", 6112, "bot1", "Secret", "Home", "chat"});
            while (session->next()) {
            }
            std::vector<std::string> said;
            for (const std::string_view piece :
                 {std::string_view(events).substr(0, cut), std::string_view(events).substr(cut)}) {
                session->feed(piece);
                while (const auto output = session->next())
                    if (auto text = Describe(*output)) said.push_back(*text);
            }
            ASSERT_EQ(said, expected) << "cut at " << cut;
        }
    }
}

// What no server reads on stops the reading: nothing after it is answered or asked.
TEST(SimServerInput, StopsReadingAtWhatNoServerReads) {
    SimServer unknown({});
    unknown.fromBot("\x07\x01");
    unknown.fromBot(std::string("\x01\xFF\x50\x04\x00", 5));
    EXPECT_FALSE(unknown.protocolKnown());
    EXPECT_TRUE(unknown.deaf());
    EXPECT_TRUE(unknown.outbox().empty());

    Link link(Protocol::Binary);
    link.settle();
    link.server.fromBot(std::string("\xFF\x0E\x02\x00", 4));
    EXPECT_TRUE(link.server.deaf());
    EXPECT_THAT(link.ask(requests::Emote{"waves"}), IsEmpty());
    EXPECT_EQ(link.server.requests(), std::vector<std::string>{"/join Home"});
}

// A text too long for one packet with the echo's fields is cut: the bot never meets a broken stream.
TEST(SimServerRequests, EchoesFitInAPacket) {
    Link link(Protocol::Binary);
    link.settle();
    const auto echo = link.ask(requests::Emote{std::string(BinaryPackets::MaxChatText - 4, 'x')});
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_TRUE(echo[0].starts_with("1023 bot1 \"xxx")) << echo[0].substr(0, 20);
}

// Lines made of the server's commands and names in any order, and packets of any kind with any body:
// the server neither crashes nor says what the bot's session cannot read, and the bot stays first
// among the members it sees. What the bot API's session makes of the lines is all the API offers; a
// second between lines keeps them inside its quota.
TEST(SimServerInput, AnyLinesAndPacketsFromTheBot) {
    const std::vector<std::string> words = {"/kick", "/ban",       "/unban",   "/join", "/j",  "/w", "/me",
                                            "/who",  "/designate", "/resign",  "/f",    "a",   "r",  "Ann",
                                            "bot1",  "Home",       "The Void", "",      "x y", "/"};
    std::mt19937 random(29);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (const Protocol protocol : {Protocol::Binary, Protocol::Text, Protocol::ChatApi}) {
        SCOPED_TRACE(NameOf(protocol));
        Link link(protocol);
        link.settle();
        for (int round = 0; round < 400; ++round) {
            link.nowMs += 1000;
            if (round % 50 == 0) link.server.setFlags(link.server.botName(), 0x02);
            std::string line = words[pick(words.size())];
            for (std::size_t n = pick(4); n > 0; --n) line += " " + words[pick(words.size())];
            std::vector<std::string> said = link.ask(requests::Raw{line});
            if (protocol == Protocol::Binary && round % 7 == 0) {
                std::string body(pick(12), '\0');
                for (char& c : body) c = static_cast<char>(random());
                link.server.fromBot(testserver::Packet(static_cast<std::uint8_t>(random()), body));
            }
            EXPECT_THAT(said, ::testing::Not(::testing::Contains("broken"))) << line;
            EXPECT_THAT(said, ::testing::Not(::testing::Contains(::testing::StartsWith("bad message"))))
                << line;
            if (link.server.botInChannel()) {
                ASSERT_EQ(link.server.members().front(), link.server.botName()) << line;
            }
        }
        EXPECT_FALSE(link.server.deaf());
        EXPECT_EQ(link.server.unoffered(), std::nullopt);
    }
}

// The bot API.

const std::vector<std::string> ApiEnteredHome = {"logged on [B]bot1", "1007 \"Home\"",
                                                 "1001 [B]bot1 0000 CHAT", "1001 Ann 0000 STAR"};

// The key is answered as told, and only the server's one key is taken. The bot enters the channel its
// key was registered in, though it is closed to joins, named before the channel is.
TEST(SimServerApi, AnswersTheKeyAsToldAndEntersItsChannel) {
    const struct {
        LogonAnswer answer;
        std::string_view key;
        std::vector<std::string> said;
    } cases[] = {
        {LogonAnswer::Accept, SimServer::ApiKey, ApiEnteredHome},
        {LogonAnswer::Accept, "another key", {"refused key"}},
        {LogonAnswer::WrongAccount, SimServer::ApiKey, {"refused key"}},
        {LogonAnswer::WrongPassword, SimServer::ApiKey, {"refused key"}},
        {LogonAnswer::UnknownResult, SimServer::ApiKey, {"failed 6/5"}},
        {LogonAnswer::Silent, SimServer::ApiKey, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " answer " + std::to_string(static_cast<int>(c.answer)));
        Link link(Protocol::ChatApi, {c.answer, "Home", {"Ann"}, Wording::Classic, {{"home", Closed::Full}}},
                  std::numeric_limits<std::size_t>::max(), c.key);
        EXPECT_EQ(link.settle(), c.said);
        const bool entered = c.said == ApiEnteredHome;
        const std::vector<std::string> members = {"[B]bot1", "Ann"}, none;
        EXPECT_TRUE(link.server.protocolKnown());
        EXPECT_TRUE(link.server.api());
        EXPECT_EQ(link.server.loggedOn(), entered);
        EXPECT_EQ(link.server.botName(), entered ? "[B]bot1" : "");
        EXPECT_EQ(link.server.members(), entered ? members : none);
        EXPECT_THAT(link.server.requests(), IsEmpty());
        EXPECT_EQ(link.server.unoffered(), std::nullopt);
    }
}

// Each happening reaches the bot as the API's event with the member's id; a kick or ban of the bot
// takes it out of the chat. A member who comes after the listing's pause has joined.
TEST(SimServerApi, TellsEachHappeningAsAnEvent) {
    const struct {
        const char* what;
        std::function<bool(SimServer&)> happen;
        std::vector<std::string> said;
        bool botStays;
    } cases[] = {
        {"join",
         [](SimServer& s) { return s.memberJoins("Joe", 0x04, "SEXP"); },
         {"1002 Joe 0004 SEXP"},
         true},
        {"leave", [](SimServer& s) { return s.memberLeaves("ann"); }, {"1003 Ann"}, true},
        {"talk", [](SimServer& s) { return s.memberTalks("Ann", "hi all"); }, {"1005 Ann \"hi all\""}, true},
        {"emote", [](SimServer& s) { return s.memberEmotes("Ann", "waves"); }, {"1023 Ann \"waves\""}, true},
        {"whisper", [](SimServer& s) { return s.whisperToBot("Ann", "psst"); }, {"1004 Ann \"psst\""}, true},
        {"flags", [](SimServer& s) { return s.setFlags("Ann", 0x02); }, {"1009 Ann 0002 STAR"}, true},
        {"the bot's flags",
         [](SimServer& s) { return s.setFlags("[B]bot1", 0x02); },
         {"1009 [B]bot1 0002 CHAT"},
         true},
        {"kick",
         [](SimServer& s) { return s.kickBot("Ann"); },
         {"1018 \"[B]bot1 was kicked out of the channel by Ann.\"", "removed from chat"},
         false},
        {"ban",
         [](SimServer& s) { return s.banBot("Ann"); },
         {"1018 \"[B]bot1 was banned by Ann.\"", "removed from chat"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Link link(Protocol::ChatApi);
        link.settle();
        link.nowMs = api::ChannelEvents::ListingPauseMs + 1;
        ASSERT_TRUE(c.happen(link.server));
        EXPECT_EQ(link.settle(), c.said);
        EXPECT_EQ(link.server.botInChannel(), c.botStays);
        EXPECT_FALSE(link.server.whisperToBot("Zed", "psst")) << "a stranger has no id in the channel";
    }
}

// A request is answered by its id before what it made happen, and recorded as a text line: by the
// names of the members its ids name, a kick or ban without the reason the API does not carry.
TEST(SimServerApi, AnswersAndRecordsEachRequest) {
    const std::vector<std::string> both = {"[B]bot1", "Ann"}, alone = {"[B]bot1"};
    const struct {
        ChatRequest request;
        bool operatorStatus;
        std::vector<std::string> said;
        std::string recorded;
        std::vector<std::string> members;
    } cases[] = {
        {requests::Say{"hello"}, false, {}, "hello", both},
        {requests::Emote{"waves"}, false, {"1023 [B]bot1 \"waves\""}, "/me waves", both},
        {requests::Whisper{"ann", "hi"}, false, {"1010 Ann \"hi\""}, "/w Ann hi", both},
        {requests::Kick{"Ann", "spam"}, false, {"refused \"/kick Ann spam\" 8/2"}, "/kick Ann", both},
        {requests::Kick{"ann", "spam"},
         true,
         {"1018 \"Ann was kicked out of the channel by [B]bot1.\"", "1003 Ann"},
         "/kick Ann",
         alone},
        {requests::Ban{"Ann", ""},
         true,
         {"1018 \"Ann was banned by [B]bot1.\"", "1003 Ann"},
         "/ban Ann",
         alone},
        {requests::Unban{"Cy"}, true, {"1018 \"Cy was unbanned by [B]bot1.\""}, "/unban Cy", both},
        {requests::Designate{"Ann"},
         true,
         {"1009 [B]bot1 0000 CHAT", "1009 Ann 0002 STAR"},
         "/designate Ann",
         both},
        {requests::Designate{"Ann"}, false, {"refused \"/designate Ann\" 8/2"}, "/designate Ann", both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ChatLine(c.request) + (c.operatorStatus ? " as operator" : ""));
        Link link(Protocol::ChatApi);
        link.settle();
        if (c.operatorStatus) link.server.setFlags("[B]bot1", 0x02);
        link.settle();
        EXPECT_EQ(link.ask(c.request), c.said);
        EXPECT_THAT(link.server.requests(), ElementsAre(c.recorded));
        EXPECT_EQ(link.server.members(), c.members);
        EXPECT_EQ(link.server.unoffered(), std::nullopt);
    }
}

// A request's answer goes before what the request made happen, as the API's servers answer.
TEST(SimServerApi, AnswersARequestBeforeTellingWhatItMadeHappen) {
    Link link(Protocol::ChatApi);
    link.settle();
    link.server.setFlags("[B]bot1", 0x02);
    link.settle();
    ASSERT_TRUE(link.send(requests::Kick{"Ann", ""}));
    std::vector<std::string> commands;
    std::istringstream told(link.server.outbox());
    for (std::string message; std::getline(told, message);)
        commands.push_back(nlohmann::json::parse(message)["command"]);
    EXPECT_THAT(commands, ElementsAre("Botapichat.KickUserResponse", "Botapichat.MessageEventRequest",
                                      "Botapichat.UserLeaveEventRequest"));
}

// The status of the one response in the outbox: "area/code".
std::string AnsweredStatus(const std::string& outbox) {
    const auto status = nlohmann::json::parse(outbox.substr(0, outbox.find('\n')))["status"];
    return std::to_string(status["area"].get<int>()) + "/" + std::to_string(status["code"].get<int>());
}

// What the API does not offer is answered "bad request", noted, and neither recorded nor carried out.
TEST(SimServerApi, NotesWhatTheApiDoesNotOffer) {
    const struct {
        std::string message, noted;
    } cases[] = {
        {R"({"command":"Botapichat.JoinChannelRequest","request_id":9,"payload":{"channel":"Lobby"}})",
         "Botapichat.JoinChannelRequest"},
        {R"({"command":"Botapichat.SendMessageRequest","request_id":9,"payload":{"message":" /who Home"}})",
         " /who Home"},
        {R"({"command":"Botapichat.SendEmoteRequest","payload":{}})",
         R"(a message that is no request: {"command":"Botapichat.SendEmoteRequest","payload":{}})"},
        {"/f a Ann", "a message that is no request: /f a Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Link link(Protocol::ChatApi);
        link.settle();
        link.server.fromBot(c.message);
        EXPECT_EQ(link.server.unoffered(), c.noted);
        EXPECT_EQ(AnsweredStatus(link.server.outbox()), "8/2");
        EXPECT_THAT(link.server.requests(), IsEmpty());
        EXPECT_EQ(link.server.channel(), "Home");
    }
}

// Past its quota the API answers "hit rate limit" and carries nothing out; the request is recorded all
// the same, as the bot sent it. A window later the quota is free again.
TEST(SimServerApi, AnswersHitRateLimitPastItsQuota) {
    Link link(Protocol::ChatApi);
    link.settle();
    link.server.setFlags("[B]bot1", 0x02);
    link.settle();
    for (int logon = 2, i = logon; i < SimServer::ApiQuota; ++i)
        EXPECT_THAT(link.ask(requests::Say{"hi"}), IsEmpty()) << "the key and the entry were two requests";
    EXPECT_THAT(link.ask(requests::Kick{"Ann", ""}), ElementsAre("rate limited \"/kick Ann \""));
    EXPECT_EQ(link.server.members(), (std::vector<std::string>{"[B]bot1", "Ann"}));
    EXPECT_EQ(link.server.requests().back(), "/kick Ann");
    link.nowMs = SimServer::ApiQuotaMs;
    EXPECT_THAT(link.ask(requests::Kick{"Ann", ""}),
                ElementsAre("1018 \"Ann was kicked out of the channel by [B]bot1.\"", "1003 Ann"));
}

// The bot's request goes once, and once more when the rate limit refused it: a message sent again
// otherwise, or a third time, is noted.
TEST(SimServerApi, NotesARequestSentAgainWithoutARateLimit) {
    const std::string talk =
        R"({"command":"Botapichat.SendMessageRequest","request_id":50,"payload":{"message":"hi"}})";
    Link answered(Protocol::ChatApi);
    answered.settle();
    answered.server.fromBot(talk);
    EXPECT_EQ(answered.server.sentAgain(), std::nullopt);
    answered.server.fromBot(talk);
    EXPECT_EQ(answered.server.sentAgain(), talk.substr(0, 80));

    Link limited(Protocol::ChatApi);
    limited.settle();
    for (int logon = 2, i = logon; i < SimServer::ApiQuota; ++i) limited.ask(requests::Say{"hi"});
    for (int time = 1; time <= 2; ++time) {
        limited.server.fromBot(talk);
        EXPECT_EQ(limited.server.sentAgain(), std::nullopt) << "refused for the rate limit, then once more";
    }
    limited.server.fromBot(talk);
    EXPECT_EQ(limited.server.sentAgain(), talk.substr(0, 80));
}

}  // namespace
}  // namespace morva::sim
