/*
 * Tests the binary session's framing and the packets it builds: bytes go in through feed, events
 * come out one at a time from next, and the static builders and logonResponse2 produce outgoing
 * packets. Local helpers turn each BinaryEvent into a short text, so whole streams compare as
 * lists of strings. Conversation and ConversationEvents give one stream with a known list of
 * events, which the framing tests split in every way. Other tests cover four things: a bad length,
 * which stops all output until reset; the server token that logonResponse2 mixes into its proof;
 * and the 32767-byte bound on packets, both when reading and when building.
 */
#include "sessions/binary_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessions/double_hash.h"
#include "sessions/overloaded.h"
#include "sessions/session_samples.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each BinaryEvent alternative a short text so whole event lists compare as strings. Chat
// events use the samples' Describe, so they read the same as in the chat API tests.
std::string Describe(const BinaryEvent& event) {
    // std::visit needs a callable for every alternative of BinaryEvent, so a new kind of event
    // will not compile here until it gets a text.
    return std::visit(Overloaded{
                          [](const AuthInfoReply& e) { return "auth info " + std::to_string(e.serverToken); },
                          [](const AuthCheckReply& e) { return "auth check " + std::to_string(e.result); },
                          [](const LogonReply& e) { return "logon " + std::to_string(e.result); },
                          [](const ChatEvent& e) { return testing::Describe(e); },
                          [](const BrokenStream& e) { return "broken " + std::to_string(e.length); },
                      },
                      event);
}

// Every event the session has now, each read before the next is asked for.
std::vector<std::string> Drain(BinarySession& session) {
    // The loop stops at the first empty result from next(). After a broken stream, that is every
    // call until reset.
    std::vector<std::string> events;
    while (const auto event = session.next()) events.push_back(Describe(*event));
    return events;
}

// Feeds one read and takes every event it completes. Bytes of an unfinished packet stay in the
// session for the next call.
std::vector<std::string> Feed(BinarySession& session, const std::string& bytes) {
    session.feed(bytes);
    return Drain(session);
}

// The body is only the result as one DWORD, which the session reports as "logon <result>".
std::string LogonReplyPacket(std::uint32_t result) {
    return Packet(0x3A, Dword(result));
}

// The token is the second DWORD of the body. The zeros and the NUL-ended file name around it give
// the packet its full shape. A later case with a two-byte body shows the token reads as 0 when it
// is cut off.
std::string AuthInfoPacket(std::uint32_t token) {
    return Packet(0x50, Dword(0) + Dword(token) + Dword(0) + std::string(8, '\0') + "ver.mpq" + '\0');
}

// A stream of every kind of packet the session reads, and one it passes over.
std::string Conversation() {
    // Seven packets give six events, because the 0x25 packet has no event. The chat events hold a
    // channel line, a join with a product, and talk with quotes and blanks, so a wrong split
    // inside a string would show.
    return AuthInfoPacket(0xDEADBEEF) + Packet(0x25, Dword(7)) + LogonReplyPacket(0) +
           ChatEventPacket(0x07, 0, 0, "MorvaBot", "Op Test") +
           ChatEventPacket(0x02, 0x10, 32, "Bob", "TAHC") +
           ChatEventPacket(0x05, 0x12, 0, "Bob", "hi \"there\"") + Packet(0x51, Dword(0x101));
}

// 0xDEADBEEF prints as 3735928559 and 0x101 as 257. The product "TAHC" sent in the packet comes
// out reversed as [CHAT].
const std::vector<std::string> ConversationEvents = {
    "auth info 3735928559",
    "logon 0",
    "1007 ping=0 text=Op Test",
    "1002 name=Bob flags=0010 product=[CHAT] ping=32 text=",
    "1005 name=Bob flags=0012 ping=0 text=hi \"there\"",
    "auth check 257",
};

TEST(BinarySessionFraming, TwoPacketsInOneReadComeInOrder) {
    BinarySession session;
    // Both packets arrive in one read, and the second must not be lost behind the first.
    EXPECT_THAT(Feed(session, LogonReplyPacket(1) + LogonReplyPacket(2)), ElementsAre("logon 1", "logon 2"));
}

TEST(BinarySessionFraming, AStreamCutAnywhereGivesTheSameEvents) {
    const std::string stream = Conversation();
    // cut runs up to stream.size() inclusive. So an empty first read and an empty second read are
    // both tried, along with every cut inside a header, a length, a DWORD or a string.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        BinarySession session;
        std::vector<std::string> events = Feed(session, stream.substr(0, cut));
        // Events of the second read are appended after those of the first, so their order across
        // the cut is checked too.
        for (const auto& event : Feed(session, stream.substr(cut))) events.push_back(event);
        EXPECT_EQ(events, ConversationEvents);
    }
}

TEST(BinarySessionFraming, AStreamInReadsOfAnySizeGivesTheSameEvents) {
    const std::string stream = Conversation();
    // Read sizes 1 to 9 put read boundaries at every offset within the 4-byte headers and DWORDs.
    for (std::size_t size = 1; size <= 9; ++size) {
        SCOPED_TRACE(size);
        BinarySession session;
        std::vector<std::string> events;
        // The last piece may be shorter than size, because substr clamps it to the end of the
        // stream.
        for (std::size_t at = 0; at < stream.size(); at += size)
            for (const auto& event : Feed(session, stream.substr(at, size))) events.push_back(event);
        EXPECT_EQ(events, ConversationEvents);
    }
}

TEST(BinarySessionFraming, ReadsFedBeforeTheEventsAreTakenAreKept) {
    const std::string stream = Conversation();
    BinarySession session;
    // Two feeds with no next() between them. The second read must be appended to the first one's
    // unread bytes, not replace them.
    session.feed(stream.substr(0, 70));
    session.feed(stream.substr(70));
    EXPECT_EQ(Drain(session), ConversationEvents);
}

TEST(BinarySessionFraming, APacketWaitsUntilItIsWhole) {
    const std::string packet = LogonReplyPacket(2);
    BinarySession session;
    // Three bytes do not finish the 4-byte header, and six bytes hold the header but only two of
    // the four body bytes.
    EXPECT_THAT(Feed(session, packet.substr(0, 3)), IsEmpty());
    EXPECT_THAT(Feed(session, packet.substr(3, 3)), IsEmpty());
    // The last two bytes complete the packet, and it comes out once.
    EXPECT_THAT(Feed(session, packet.substr(6)), ElementsAre("logon 2"));
}

TEST(BinarySessionFraming, AFourBytePacketAtTheEndWaitsForMoreBytes) {
    BinarySession session;
    // This packet's length is 4, so it is only a header. The session gives nothing for it until
    // bytes after it arrive.
    EXPECT_THAT(Feed(session, "\xFF\x51\x04\x00"s), IsEmpty());
    // When the next packet comes, both events come out, in order.
    EXPECT_THAT(Feed(session, LogonReplyPacket(2)), ElementsAre("auth check 0", "logon 2"))
        << "the header-only packet reads its missing DWORD as 0";
}

TEST(BinarySessionFraming, TheLongestLengthIsAPacket) {
    // 4 header bytes + a 4-byte DWORD + 32759 filler bytes = 32767. That is the largest positive
    // value the 16-bit length holds, stored little-endian as FF 7F.
    const std::string packet = Packet(0x3A, Dword(1) + std::string(32767 - 8, 'x'));
    ASSERT_EQ(packet.substr(2, 2), "\xFF\x7F"s);
    BinarySession session;
    // One byte short of the whole packet gives nothing, so the long length is waited for, not
    // refused.
    EXPECT_THAT(Feed(session, packet.substr(0, 32766)), IsEmpty());
    EXPECT_THAT(Feed(session, packet.substr(32766) + LogonReplyPacket(2)), ElementsAre("logon 1", "logon 2"));
}

TEST(BinarySessionFraming, ABadLengthBreaksTheStreamOnce) {
    // Each case pairs the length bytes as sent with the value the broken event reports. The field
    // is read as a signed little-endian 16-bit number: 00 80 gives -32768 and FF FF gives -1,
    // while 0 and 3 are shorter than a header.
    const struct {
        std::string length;
        int value;
    } cases[] = {
        {"\x00\x00"s, 0},
        {"\x03\x00"s, 3},
        {"\x00\x80"s, -32768},
        {"\xFF\xFF"s, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BinarySession session;
        // A header with a bad length, followed by filler. Neither the filler nor the good packet
        // after it may be read as packets.
        const std::string broken = "\xFF\x0F"s + c.length + std::string(10, 'x');
        // The packet before the bad header still comes out, then exactly one broken event naming
        // the length.
        EXPECT_THAT(Feed(session, LogonReplyPacket(1) + broken + LogonReplyPacket(2)),
                    ElementsAre("logon 1", "broken " + std::to_string(c.value)));
        EXPECT_THAT(Feed(session, LogonReplyPacket(0)), IsEmpty()) << "nothing after a break";
        EXPECT_THAT(Drain(session), IsEmpty());
        // reset() is the way out of the broken state shown here.
        session.reset();
        EXPECT_THAT(Feed(session, LogonReplyPacket(0)), ElementsAre("logon 0")) << "until a reset";
    }
}

TEST(BinarySessionFraming, ResetForgetsAHalfPacketAndTheToken) {
    BinarySession session;
    // Sets a nonzero token, so the reset below can be seen clearing it.
    Feed(session, AuthInfoPacket(0x1234));
    // Five bytes of an eight-byte logon reply stay buffered.
    EXPECT_THAT(Feed(session, "\xFF\x3A\x08\x00\x02"s), IsEmpty());
    session.reset();
    EXPECT_EQ(session.serverToken(), 0u);
    // Had the half packet been kept, these bytes would be read as its rest, and the events would
    // not match.
    EXPECT_THAT(Feed(session, LogonReplyPacket(1)), ElementsAre("logon 1"));
}

TEST(BinarySessionReplies, ReadTheirResultsAndTheToken) {
    // Short bodies read missing fields as 0, bytes after a result are ignored, and the auth check
    // result is a signed 32-bit value, so 0xFFFFFFFF gives -1.
    const struct {
        const char* what;
        std::string packet;
        const char* event;
    } cases[] = {
        {"auth info", AuthInfoPacket(0xDEADBEEF), "auth info 3735928559"},
        {"auth info without the token", Packet(0x50, Dword(0) + "\x01\x02"s), "auth info 0"},
        {"auth check passed", Packet(0x51, Dword(0) + "x"), "auth check 0"},
        {"auth check failed", Packet(0x51, Dword(0x101)), "auth check 257"},
        {"auth check negative", Packet(0x51, Dword(0xFFFFFFFF)), "auth check -1"},
        {"logged on", LogonReplyPacket(0), "logon 0"},
        {"no such account", LogonReplyPacket(1), "logon 1"},
        {"wrong password", LogonReplyPacket(2), "logon 2"},
        {"logon reply cut short", Packet(0x3A, "\x02\x00"s), "logon 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session per case, so no token or buffered bytes carry over.
        BinarySession session;
        EXPECT_THAT(Feed(session, c.packet), ElementsAre(c.event));
    }
}

TEST(BinarySessionReplies, TheLastAuthInfoTokenIsKept) {
    BinarySession session;
    // Before any auth info, the token is 0.
    EXPECT_EQ(session.serverToken(), 0u);
    // Two auth info packets in one read: only the later token is kept.
    Feed(session, AuthInfoPacket(7) + AuthInfoPacket(0xCAFEF00D));
    EXPECT_EQ(session.serverToken(), 0xCAFEF00Du);
}

TEST(BinarySessionReplies, OtherPacketsAndShortChatEventsArePassedOver) {
    // Keeps the first 11 bytes of a chat event: a 4-byte header and 7 body bytes.
    const std::string shortEvent = ChatEventPacket(0x05, 0, 0, "Bob", "hi").substr(0, 11);
    // Puts those 7 bytes under a header whose length matches them. The framing stays sound while
    // the chat event body is too short to read.
    const std::string framedShortEvent = Packet(0x0F, shortEvent.substr(4));
    BinarySession session;
    // Unknown ids, an empty body and the short chat event give no event and do not disturb the
    // framing of the logon reply after them.
    EXPECT_THAT(Feed(session, Packet(0x25, Dword(1)) + Packet(0x0A, "x") + Packet(0x00, "") +
                                  framedShortEvent + LogonReplyPacket(2)),
                ElementsAre("logon 2"));
}

TEST(BinarySessionEvents, ViewsStayValidWhileTheCallerReadsThem) {
    BinarySession session;
    // Both packets are in the buffer before either is taken.
    session.feed(ChatEventPacket(0x02, 0x10, 32, "Bob", "TAHC") +
                 ChatEventPacket(0x01, 0x02, 5, "Ann", "PX3W"));
    const auto first = session.next();
    ASSERT_TRUE(first.has_value());
    // The reference into first is read while the second packet is still unread in the session.
    const ChatEvent& join = std::get<ChatEvent>(*first);
    EXPECT_EQ(testing::Describe(join), "1002 name=Bob flags=0010 product=[CHAT] ping=32 text=");
    const auto second = session.next();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(testing::Describe(std::get<ChatEvent>(*second)),
              "1001 name=Ann flags=0002 product=[W3XP] ping=5 text=");
}

TEST(BinarySessionEvents, TheFriendsEchoReadsLikeItsLine) {
    BinarySession session;
    // Event 0x0A whose name field holds a second word is shown with that word after flags=, as the
    // samples' Describe writes it.
    EXPECT_THAT(Feed(session, ChatEventPacket(0x0A, 0, 0, "MorvaBot friends", "hi all")),
                ElementsAre("1010 name=MorvaBot flags=friends ping=0 text=hi all"));
}

TEST(BinarySessionSend, BuildsTheLogonPacketsByteForByte) {
    BinarySession session;
    // Gives the session the token 0xDEADBEEF, which logonResponse2 below must put in its packet.
    Feed(session, AuthInfoPacket(0xDEADBEEF));
    // The body is a zero DWORD, two 4-byte codes, 24 zero bytes and two NUL-ended strings. The
    // client code "star" goes out reversed and upper-cased as "RATS".
    const std::string authBody =
        Dword(0) + "68XI" + "RATS" + std::string(24, '\0') + "USA" + '\0' + "United States" + '\0';
    // In the second case only ASCII letters are upper-cased: \xE9 keeps its byte while the code is
    // still reversed.
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"protocol byte", BinarySession::protocolByte(), "\x01"},
        {"auth info", BinarySession::authInfo("star"), Packet(0x50, authBody)},
        {"client code upper-cased, ASCII only", BinarySession::authInfo("w3\xE9x"),
         Packet(0x50, Dword(0) + "68XI" +
                          "X\xE9"
                          "3W" +
                          std::string(24, '\0') + "USA" + '\0' + "United States" + '\0')},
        {"proof from the password as given", session.logonResponse2("Secret", "bot1"),
         Packet(0x3A, Dword(0) + Dword(0xDEADBEEF) + DoubleHash("Secret", 0xDEADBEEF) + "bot1" + '\0')},
        {"join", BinarySession::joinChannel("Op Test"), Packet(0x0C, Dword(2) + "Op Test" + '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes, c.expected);
    }
    // 4 header bytes + 54 body bytes: 4 + 4 + 4 + 24 + 4 for "USA" with its NUL + 14 for "United
    // States" with its NUL.
    EXPECT_EQ(BinarySession::authInfo("star").size(), 58u);
    // 4 header bytes + a 4-byte DWORD + 7 letters + a NUL = 16.
    EXPECT_EQ(BinarySession::joinChannel("Op Test").size(), 16u);
}

TEST(BinarySessionSend, TheProofUsesTheTokenOfThisConnection) {
    BinarySession session;
    // Before any auth info, the token field and the hash both use 0.
    EXPECT_EQ(session.logonResponse2("pw", "u"),
              Packet(0x3A, Dword(0) + Dword(0) + DoubleHash("pw", 0) + "u" + '\0'));
    Feed(session, AuthInfoPacket(42));
    // After the auth info packet, the same call puts 42 in both places.
    EXPECT_EQ(session.logonResponse2("pw", "u"),
              Packet(0x3A, Dword(0) + Dword(42) + DoubleHash("pw", 42) + "u" + '\0'));
}

TEST(BinarySessionSend, AChatCommandTakesTextsThatFitOnePacket) {
    using Bytes = std::variant<std::string, Refusal>;
    // Raw text goes out as a 0x0E packet with a NUL after the text, and an empty text still gets
    // its NUL.
    EXPECT_EQ(BinarySession::bytesOf(requests::Raw{"hi"}), Bytes(Packet(0x0E, "hi\0"s)));
    EXPECT_EQ(BinarySession::bytesOf(requests::Raw{""}), Bytes(Packet(0x0E, "\0"s)));
    // MaxChatText is the longest text whose packet (4 header bytes + text + NUL) has length 32767,
    // which shows as FF 7F below.
    const std::string longest(BinarySession::MaxChatText, 'x');
    const auto packet = BinarySession::bytesOf(requests::Raw{longest});
    ASSERT_TRUE(std::holds_alternative<std::string>(packet));
    EXPECT_EQ(std::get<std::string>(packet).substr(0, 4), "\xFF\x0E\xFF\x7F"s);
    // One byte more would need length 32768, so the text is refused with a reason and no packet is
    // built.
    EXPECT_EQ(BinarySession::bytesOf(requests::Raw{longest + 'x'}), Bytes(Refusal::TooLongForPacket));
}

TEST(BinarySessionSend, APacketTooLongForItsLengthFieldIsNotBuilt) {
    // A 32767-byte field alone pushes each packet past the length's bound, so each builder returns
    // an empty string.
    const std::string tooLong(32767, 'x');
    EXPECT_EQ(BinarySession::joinChannel(tooLong), "");
    EXPECT_EQ(BinarySession::authInfo(tooLong), "");
    // logonResponse2 is not static, so it is called on a temporary session.
    EXPECT_EQ(BinarySession().logonResponse2("pw", tooLong), "");
}

}  // namespace
}  // namespace morva::testing
