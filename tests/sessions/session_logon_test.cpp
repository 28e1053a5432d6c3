// Both protocols driven through the Session interface alone, as the connection drives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sessions/binary_packets.h"
#include "sessions/binary_session.h"
#include "sessions/double_hash.h"
#include "sessions/session_samples.h"
#include "sessions/text_session.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Only the protocol varies between calls. The account "bot1", password "Secret" and channel "Op
// Test" show up in the expected logon bytes, and "star" is what BinaryPackets::authInfo receives.
ConnectionParameters Parameters(Protocol protocol) {
    return {protocol, "chat.test", 6112, "bot1", "Secret", "Op Test", "star"};
}

// The second dword is the server token that the logon proof must hash. The other fields are zeros
// followed by a zero-terminated name.
std::string AuthInfoPacket(std::uint32_t token) {
    return Packet(0x50, Dword(0) + Dword(token) + Dword(0) + std::string(8, '\0') + "ver.mpq" + '\0');
}

// The proof (from the lower-cased password) and the join that answer a server's SID_AUTH_INFO.
std::vector<std::string> ProofAndJoin(std::uint32_t token) {
    // Each send is preceded by the step it belongs to. The join carries the channel from
    // Parameters, with the same leading dword 2 as a binary Rejoin.
    return {"step sending logon proof",
            "send " + Packet(0x3A, Dword(0) + Dword(token) + DoubleHash("secret", token) + "bot1" + '\0'),
            "step sending join", "send " + Packet(0x0C, Dword(2) + "Op Test" + '\0')};
}

// Joins two expectation lists, so a case can put its own step lines in front of the shared
// proof-and-join lines.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST(BinarySessionLogon, GoesFromTheProtocolByteToTheServersChatEvents) {
    BinarySession session;
    session.start(Parameters(Protocol::Binary));
    // The session first sends the single byte 0x01, then announces and sends auth info.
    EXPECT_THAT(Drain(session), ElementsAre("send \x01", "step sending auth info",
                                            "send " + BinaryPackets::authInfo("star")));
    // The token 0xDEADBEEF from the answer must reappear in the proof.
    EXPECT_EQ(Feed(session, AuthInfoPacket(0xDEADBEEF)),
              Then({"step auth info received"}, ProofAndJoin(0xDEADBEEF)));
    // One feed holds both the logon reply and a chat event, and both yield outputs in arrival
    // order.
    EXPECT_THAT(Feed(session, Packet(0x3A, Dword(0)) + ChatEventPacket(0x07, 0, 0, "bot1", "Op Test")),
                ElementsAre("step logon reply received", "accepted bot1", "1007 ping=0 text=Op Test"));
    // Every byte fed was understood, so nothing is counted as unhandled.
    EXPECT_EQ(session.unhandled(), 0u);
}

// Each case starts a new session and drains its opening outputs, so only the answer's outputs are
// compared. A passing 0x51 leads to a proof with token 0, since no 0x50 arrived. The result
// 0xFFFFFFFF prints as -1. A reply too short for its dword fails without a result. A header length
// of 2, below the 4-byte header, breaks the stream.
TEST(BinarySessionLogon, EachAnswerOfTheServerComesOutTyped) {
    const struct {
        const char* what;
        std::string answer;
        std::vector<std::string> outputs;
    } cases[] = {
        {"auth check passed", Packet(0x51, Dword(0)), Then({"step auth info received"}, ProofAndJoin(0))},
        {"auth check failed",
         Packet(0x51, Dword(0x101)),
         {"step auth info received", "step auth info failed"}},
        {"no such account", Packet(0x3A, Dword(1)), {"step logon reply received", "refused account"}},
        {"wrong password", Packet(0x3A, Dword(2)), {"step logon reply received", "refused password"}},
        {"a result the bot does not know", Packet(0x3A, Dword(6)), {"step logon reply received", "failed 6"}},
        {"a negative result", Packet(0x3A, Dword(0xFFFFFFFF)), {"step logon reply received", "failed -1"}},
        {"an answer cut short",
         Packet(0x3A, "\x02\x00"s),
         {"step logon reply received", "failed without a result"}},
        {"a length no packet has", "\xFF\x0F\x02\x00\x00"s, {"broken 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BinarySession session;
        session.start(Parameters(Protocol::Binary));
        Drain(session);
        EXPECT_EQ(Feed(session, c.answer), c.outputs);
    }
}

TEST(TextSessionLogon, SendsItsLogonInOneGoAndKeyPressesUntilTheServerAnswers) {
    TextSession session;
    session.start(Parameters(Protocol::Text));
    // Control bytes 0x03 0x04, account, password and join go out in one send. CRLF is then
    // repeated every 50 for up to 10000, as the test name says, until the server answers.
    EXPECT_THAT(Drain(session), ElementsAre("step sending account", "step joining channel",
                                            "send \x03\x04"
                                            "bot1\r\nSecret\r\n/join Op Test\r\n",
                                            "repeat \r\n every 50 for 10000", "logon sent with join"));
    // A run past TextLines::MaxPendingLine with no line end is reported as overlong rather than
    // kept waiting for its end.
    EXPECT_THAT(Feed(session, "2010 NAME bot1\r\n" + FriendAddedMessage("Al", "STAR", "Home") + "\r\n" +
                                  std::string(TextLines::MaxPendingLine + 1, 'x')),
                ElementsAre("2010 name=bot1 ping=0 text=", "friend Al STAR Home", "overlong"));
}

// A new connection on the same session hears nothing of the old one: not its half-read data, not its
// outputs not yet taken, not its server's token.
TEST(Sessions, StartingAgainForgetsTheOldConnection) {
    // Each leftover ends in cut data: a binary header stopped after three bytes, or a half text
    // line. The binary leftover also delivers token 7, and the proof that follows must still use
    // 0.
    const struct {
        const char* what;
        std::function<std::unique_ptr<Session>()> make;
        Protocol protocol;
        std::string leftOver, next;
        std::vector<std::string> nextGives;
    } cases[] = {
        {"binary", [] { return std::make_unique<BinarySession>(); }, Protocol::Binary,
         AuthInfoPacket(7) + "\xFF\x0F\x40", Packet(0x51, Dword(0)),
         Then({"step auth info received"}, ProofAndJoin(0))},
        {"text",
         [] { return std::make_unique<TextSession>(); },
         Protocol::Text,
         "1003 LEAVE Ann\r\n1003 LEAVE Cy\r\n1005 TA",
         "1003 LEAVE Bob\r\n",
         {"1003 name=Bob ping=0 text="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto session = c.make();
        session->start(Parameters(c.protocol));
        const std::vector<std::string> startOutputs = Drain(*session);
        session->feed(c.leftOver);
        // Only one output is taken, so others stay queued, and the restart must drop them as well.
        ASSERT_TRUE(session->next().has_value());
        session->start(Parameters(c.protocol));
        EXPECT_EQ(session->unhandled(), 0u);
        // A restart repeats exactly the first start's outputs, with nothing left from the old
        // connection in front of them.
        EXPECT_EQ(Drain(*session), startOutputs);
        EXPECT_EQ(Feed(*session, c.next), c.nextGives);
        session->feed(c.leftOver);
        // reset drops the same kind of leftover without starting again, so it queues no outputs at
        // all.
        session->reset();
        EXPECT_EQ(session->unhandled(), 0u);
        EXPECT_THAT(Drain(*session), IsEmpty());
    }
}

}  // namespace
}  // namespace morva::testing
