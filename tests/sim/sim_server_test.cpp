// The simulated server against the bot's real sessions of both protocols.
#include "sim/sim_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sessions/binary_session.h"
#include "sessions/overloaded.h"
#include "sessions/text_session.h"
#include "testserver/chat_event.h"

namespace morva::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Protocol Protocols[] = {Protocol::Binary, Protocol::Text};

const char* NameOf(Protocol protocol) {
    return protocol == Protocol::Binary ? "binary" : "text";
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
                return e.wrong == Credential::Account ? "refused account" : "refused password";
            },
            [](const LogonFailed& e) -> std::optional<std::string> {
                return e.result ? "failed " + std::to_string(*e.result) : "failed";
            },
            [](const BrokenStream&) -> std::optional<std::string> { return "broken"; },
            [](const auto&) -> std::optional<std::string> { return std::nullopt; },
        },
        output);
}

std::unique_ptr<Session> MakeSession(Protocol protocol) {
    if (protocol == Protocol::Binary) return std::make_unique<BinarySession>();
    return std::make_unique<TextSession>();
}

// The bot's session of one protocol on one end, the simulated server on the other. Bytes go across
// whole, or in pieces of at most `piece` bytes each read before the next arrives.
class Link {
public:
    explicit Link(Protocol protocol, SimServer::Options options = {{}, "Home", {"Ann"}},
                  std::size_t piece = std::numeric_limits<std::size_t>::max())
        : server(std::move(options)), session_(MakeSession(protocol)), piece_(piece) {
        session_->start({protocol, "sim.test", 6112, "bot1", "Secret", "Home", "chat"});
    }

    // Carries bytes both ways until neither end has more to say; what the session said meanwhile.
    std::vector<std::string> settle() {
        std::vector<std::string> said;
        drain(said);
        while (!server.outbox().empty()) {
            const std::string bytes = std::exchange(server.outbox(), {});
            for (std::size_t at = 0; at < bytes.size(); at += piece_) {
                session_->feed(std::string_view(bytes).substr(at, piece_));
                drain(said);
            }
        }
        return said;
    }

    // The bot asks the server for a request, and what the session says to the answer.
    std::vector<std::string> ask(const ChatRequest& request) {
        toServer(std::get<Outgoing>(session_->bytesOf(request)).bytes);
        return settle();
    }

    SimServer server;

private:
    void drain(std::vector<std::string>& said) {
        while (const auto output = session_->next()) {
            if (const auto* send = std::get_if<SendNow>(&*output)) toServer(send->bytes);
            if (auto text = Describe(*output)) said.push_back(std::move(*text));
        }
    }

    void toServer(std::string_view bytes) {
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
// among the members it sees.
TEST(SimServerInput, AnyLinesAndPacketsFromTheBot) {
    const std::vector<std::string> words = {"/kick", "/ban",       "/unban",   "/join", "/j",  "/w", "/me",
                                            "/who",  "/designate", "/resign",  "/f",    "a",   "r",  "Ann",
                                            "bot1",  "Home",       "The Void", "",      "x y", "/"};
    std::mt19937 random(29);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (const Protocol protocol : Protocols) {
        SCOPED_TRACE(NameOf(protocol));
        Link link(protocol);
        link.settle();
        for (int round = 0; round < 400; ++round) {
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
            if (link.server.botInChannel()) {
                ASSERT_EQ(link.server.members().front(), link.server.botName()) << line;
            }
        }
        EXPECT_FALSE(link.server.deaf());
    }
}

}  // namespace
}  // namespace morva::sim
