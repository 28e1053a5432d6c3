/*
 * Checks the binary session. BinaryPackets turns a byte stream fed in pieces of any size into
 * events and keeps the server token from the last auth info reply. It also builds the outgoing
 * logon, join and chat packets. Feed passes bytes in and returns the events now ready as text,
 * while session.feed only buffers, and Drain or next take events out later. reset clears the
 * buffer, a broken stream and the token. Each packet is 0xFF, an id byte and a 16-bit
 * little-endian length that counts the four header bytes.
 */
#include "sessions/binary_packets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessions/double_hash.h"
#include "sessions/session_samples.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string LogonReplyPacket(std::uint32_t result) {
    return Packet(0x3A, Dword(result));
}

// The session reads the token from the second dword of the body, after a leading zero dword.
std::string AuthInfoPacket(std::uint32_t token) {
    return Packet(0x50, Dword(0) + Dword(token) + Dword(0) + std::string(8, '\0') + "ver.mpq" + '\0');
}

// A stream of every kind of packet the session reads, and one it passes over.
std::string Conversation() {
    // The 0x25 packet makes no event, so ConversationEvents has six lines for seven packets.
    return AuthInfoPacket(0xDEADBEEF) + Packet(0x25, Dword(7)) + LogonReplyPacket(0) +
           ChatEventPacket(0x07, 0, 0, "MorvaBot", "Op Test") +
           ChatEventPacket(0x02, 0x10, 32, "Bob", "TAHC") +
           ChatEventPacket(0x05, 0x12, 0, "Bob", "hi \"there\"") + Packet(0x51, Dword(0x101));
}

// 3735928559 is 0xDEADBEEF in decimal, and 257 is 0x101.
const std::vector<std::string> ConversationEvents = {
    "auth info 3735928559",
    "logon 0",
    "1007 ping=0 text=Op Test",
    "1002 name=Bob flags=0010 product=[CHAT] ping=32 text=",
    "1005 name=Bob flags=0012 ping=0 text=hi \"there\"",
    "auth check 257",
};

TEST(BinaryPacketsFraming, TwoPacketsInOneReadComeInOrder) {
    BinaryPackets session;
    EXPECT_THAT(Feed(session, LogonReplyPacket(1) + LogonReplyPacket(2)), ElementsAre("logon 1", "logon 2"));
}

TEST(BinaryPacketsFraming, AStreamCutAnywhereGivesTheSameEvents) {
    const std::string stream = Conversation();
    // Every split point from 0 to the full length must give the same six events, including an
    // empty first or second read.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        BinaryPackets session;
        std::vector<std::string> events = Feed(session, stream.substr(0, cut));
        for (const auto& event : Feed(session, stream.substr(cut))) events.push_back(event);
        EXPECT_EQ(events, ConversationEvents);
    }
}

TEST(BinaryPacketsFraming, AStreamInReadsOfAnySizeGivesTheSameEvents) {
    const std::string stream = Conversation();
    // Read sizes of 1 to 9 bytes cut through headers, length fields and dwords at many different
    // offsets.
    for (std::size_t size = 1; size <= 9; ++size) {
        SCOPED_TRACE(size);
        BinaryPackets session;
        std::vector<std::string> events;
        for (std::size_t at = 0; at < stream.size(); at += size)
            for (const auto& event : Feed(session, stream.substr(at, size))) events.push_back(event);
        EXPECT_EQ(events, ConversationEvents);
    }
}

TEST(BinaryPacketsFraming, ReadsFedBeforeTheEventsAreTakenAreKept) {
    const std::string stream = Conversation();
    BinaryPackets session;
    // The first read stops partway, and no event is taken until both reads are buffered.
    session.feed(stream.substr(0, 70));
    session.feed(stream.substr(70));
    EXPECT_EQ(Drain(session), ConversationEvents);
}

TEST(BinaryPacketsFraming, APacketWaitsUntilItIsWhole) {
    const std::string packet = LogonReplyPacket(2);
    BinaryPackets session;
    EXPECT_THAT(Feed(session, packet.substr(0, 3)), IsEmpty());
    // substr(3, 3) gives bytes 3 to 5, so after two reads six of the eight bytes are in and no
    // event is ready.
    EXPECT_THAT(Feed(session, packet.substr(3, 3)), IsEmpty());
    EXPECT_THAT(Feed(session, packet.substr(6)), ElementsAre("logon 2"));
}

TEST(BinaryPacketsFraming, AFourBytePacketAtTheEndWaitsForMoreBytes) {
    BinaryPackets session;
    // A whole header-only packet at the end of the buffer is not reported on its own. It comes out
    // ahead of the logon reply once further bytes arrive.
    EXPECT_THAT(Feed(session, "\xFF\x51\x04\x00"s), IsEmpty());
    EXPECT_THAT(Feed(session, LogonReplyPacket(2)), ElementsAre("auth check 0", "logon 2"))
        << "the header-only packet reads its missing DWORD as 0";
}

TEST(BinaryPacketsFraming, TheLongestLengthIsAPacket) {
    // 4 header bytes, a 4-byte dword and 32759 filler bytes make 32767, the largest length the
    // 16-bit field can show, as 0xFF 0x7F.
    const std::string packet = Packet(0x3A, Dword(1) + std::string(32767 - 8, 'x'));
    ASSERT_EQ(packet.substr(2, 2), "\xFF\x7F"s);
    BinaryPackets session;
    // One byte short of the whole packet gives nothing.
    EXPECT_THAT(Feed(session, packet.substr(0, 32766)), IsEmpty());
    EXPECT_THAT(Feed(session, packet.substr(32766) + LogonReplyPacket(2)), ElementsAre("logon 1", "logon 2"));
}

TEST(BinaryPacketsFraming, ABadLengthBreaksTheStreamOnce) {
    // Lengths below the four header bytes are bad, and so are lengths with the top bit set. The
    // field is read as signed, so 0x8000 is -32768 and 0xFFFF is -1.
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
        BinaryPackets session;
        const std::string broken = "\xFF\x0F"s + c.length + std::string(10, 'x');
        // The logon reply before the bad header still comes out, followed by one broken event
        // carrying the length. The reply after it is never read.
        EXPECT_THAT(Feed(session, LogonReplyPacket(1) + broken + LogonReplyPacket(2)),
                    ElementsAre("logon 1", "broken " + std::to_string(c.value)));
        EXPECT_THAT(Feed(session, LogonReplyPacket(0)), IsEmpty()) << "nothing after a break";
        EXPECT_THAT(Drain(session), IsEmpty());
        // Only reset lets the session read again.
        session.reset();
        EXPECT_THAT(Feed(session, LogonReplyPacket(0)), ElementsAre("logon 0")) << "until a reset";
    }
}

TEST(BinaryPacketsFraming, ResetForgetsAHalfPacketAndTheToken) {
    BinaryPackets session;
    Feed(session, AuthInfoPacket(0x1234));
    // Five of the eight bytes of a logon reply stay buffered. reset drops them, so the next whole
    // reply is read from its own header.
    EXPECT_THAT(Feed(session, "\xFF\x3A\x08\x00\x02"s), IsEmpty());
    session.reset();
    EXPECT_EQ(session.serverToken(), 0u);
    EXPECT_THAT(Feed(session, LogonReplyPacket(1)), ElementsAre("logon 1"));
}

TEST(BinaryPacketsReplies, ReadTheirResultsAndTheToken) {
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
    // A body too short for the field read gives 0, as with the two-byte logon reply. Auth check
    // results are signed, so 0xFFFFFFFF shows as -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BinaryPackets session;
        EXPECT_THAT(Feed(session, c.packet), ElementsAre(c.event));
    }
}

TEST(BinaryPacketsReplies, TheLastAuthInfoTokenIsKept) {
    BinaryPackets session;
    EXPECT_EQ(session.serverToken(), 0u);
    // A second auth info reply replaces the first token.
    Feed(session, AuthInfoPacket(7) + AuthInfoPacket(0xCAFEF00D));
    EXPECT_EQ(session.serverToken(), 0xCAFEF00Du);
}

TEST(BinaryPacketsReplies, OtherPacketsAndShortChatEventsArePassedOver) {
    const std::string shortEvent = ChatEventPacket(0x05, 0, 0, "Bob", "hi").substr(0, 11);
    // The first 11 bytes of a chat event get a fresh header with a matching length. The stream
    // therefore stays framed, while the event has too few bytes to read and is passed over.
    const std::string framedShortEvent = Packet(0x0F, shortEvent.substr(4));
    BinaryPackets session;
    EXPECT_THAT(Feed(session, Packet(0x25, Dword(1)) + Packet(0x0A, "x") + Packet(0x00, "") +
                                  framedShortEvent + LogonReplyPacket(2)),
                ElementsAre("logon 2"));
}

TEST(BinaryPacketsEvents, ViewsStayValidWhileTheCallerReadsThem) {
    BinaryPackets session;
    session.feed(ChatEventPacket(0x02, 0x10, 32, "Bob", "TAHC") +
                 ChatEventPacket(0x01, 0x02, 5, "Ann", "PX3W"));
    // next returns an optional variant. This test reads the first event's fields before asking for
    // the second.
    const auto first = session.next();
    ASSERT_TRUE(first.has_value());
    const ChatEvent& join = std::get<ChatEvent>(*first);
    EXPECT_EQ(testing::Describe(join), "1002 name=Bob flags=0010 product=[CHAT] ping=32 text=");
    const auto second = session.next();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(testing::Describe(std::get<ChatEvent>(*second)),
              "1001 name=Ann flags=0002 product=[W3XP] ping=5 text=");
}

TEST(BinaryPacketsEvents, TheFriendsEchoReadsLikeItsLine) {
    BinaryPackets session;
    EXPECT_THAT(Feed(session, ChatEventPacket(0x0A, 0, 0, "MorvaBot friends", "hi all")),
                ElementsAre("1010 name=MorvaBot flags=0000 to friends ping=0 text=hi all"));
}

TEST(BinaryPacketsSend, BuildsTheLogonPacketsByteForByte) {
    BinaryPackets session;
    Feed(session, AuthInfoPacket(0xDEADBEEF));
    // The body is a zero dword, a fixed four-byte code, the reversed client code, 24 NUL bytes and
    // two NUL-ended strings. With the header that is 4+4+4+4+24+4+14, the 58 bytes checked below.
    const std::string authBody =
        Dword(0) + "68XI" + "RATS" + std::string(24, '\0') + "USA" + '\0' + "United States" + '\0';
    // The expected literal is split after \xE9 because a hex escape runs on through any following
    // hex digits, and 3 would join it. Only ASCII letters are upper-cased, so the 0xE9 byte stays
    // as it is.
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"protocol byte", BinaryPackets::protocolByte(), "\x01"},
        {"auth info", BinaryPackets::authInfo("star"), Packet(0x50, authBody)},
        {"client code upper-cased, ASCII only", BinaryPackets::authInfo("w3\xE9x"),
         Packet(0x50, Dword(0) + "68XI" +
                          "X\xE9"
                          "3W" +
                          std::string(24, '\0') + "USA" + '\0' + "United States" + '\0')},
        {"proof from the password as given", session.logonResponse2("Secret", "bot1"),
         Packet(0x3A, Dword(0) + Dword(0xDEADBEEF) + DoubleHash("Secret", 0xDEADBEEF) + "bot1" + '\0')},
        {"join", BinaryPackets::joinChannel("Op Test"), Packet(0x0C, Dword(2) + "Op Test" + '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes, c.expected);
    }
    // For joinChannel, the 4 header bytes, a dword, seven letters and a NUL make 16.
    EXPECT_EQ(BinaryPackets::authInfo("star").size(), 58u);
    EXPECT_EQ(BinaryPackets::joinChannel("Op Test").size(), 16u);
}

TEST(BinaryPacketsSend, TheProofUsesTheTokenOfThisConnection) {
    BinaryPackets session;
    // Before any auth info reply the token is 0, and that 0 goes into both the packet and the
    // hash.
    EXPECT_EQ(session.logonResponse2("pw", "u"),
              Packet(0x3A, Dword(0) + Dword(0) + DoubleHash("pw", 0) + "u" + '\0'));
    Feed(session, AuthInfoPacket(42));
    EXPECT_EQ(session.logonResponse2("pw", "u"),
              Packet(0x3A, Dword(0) + Dword(42) + DoubleHash("pw", 42) + "u" + '\0'));
}

TEST(BinaryPacketsSend, AChatCommandHoldsItsTextUpToTheLongestLengthField) {
    EXPECT_EQ(BinaryPackets::chatCommand("hi"), Packet(0x0E, "hi\0"s));
    EXPECT_EQ(BinaryPackets::chatCommand(""), Packet(0x0E, "\0"s));
    // MaxChatText is the longest text whose packet, with the header and the ending NUL, still fits
    // a length of 32767, so the field reads 0xFF 0x7F. One byte more gives an empty string instead
    // of a packet.
    const std::string longest(BinaryPackets::MaxChatText, 'x');
    EXPECT_EQ(BinaryPackets::chatCommand(longest).substr(0, 4), "\xFF\x0E\xFF\x7F"s);
    EXPECT_EQ(BinaryPackets::chatCommand(longest + 'x'), "");
}

TEST(BinaryPacketsSend, APacketTooLongForItsLengthFieldIsNotBuilt) {
    // A channel name, client code or user name that alone fills 32767 bytes cannot fit alongside a
    // header, so each builder returns an empty string.
    const std::string tooLong(32767, 'x');
    EXPECT_EQ(BinaryPackets::joinChannel(tooLong), "");
    EXPECT_EQ(BinaryPackets::authInfo(tooLong), "");
    EXPECT_EQ(BinaryPackets().logonResponse2("pw", tooLong), "");
}

}  // namespace
}  // namespace morva::testing
