/*
 * Checks how each ChatRequest becomes outgoing bytes under the text session and the binary
 * session. BytesOf and AnnouncedBy both call Session::bytesOf and reduce its result to plain
 * values, so the tables can compare them directly. The text protocol sends the line followed by
 * CRLF. The binary protocol wraps the same line, ending in a zero byte, in packet 0x0E, except for
 * Rejoin. A second table lists what each protocol refuses: talk that begins with a slash after
 * leading spaces, and binary lines longer than BinaryPackets::MaxChatText.
 */
#include "sessions/chat_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "sessions/binary_packets.h"
#include "sessions/binary_session.h"
#include "sessions/session_samples.h"
#include "sessions/text_session.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;
using Bytes = std::variant<std::string, Refusal>;

// A Refusal is handed back as the result, so a case can expect either bytes or a reason with one
// EXPECT_EQ on the Bytes variant.
Bytes BytesOf(const Session& session, const ChatRequest& request) {
    const auto outgoing = session.bytesOf(request);
    if (const auto* why = std::get_if<Refusal>(&outgoing)) return *why;
    return std::get<Outgoing>(outgoing).bytes;
}

// A refused request gives nullopt here, the same as a request that announces nothing, so only the
// Outgoing branch can yield a step.
std::optional<LogonStep> AnnouncedBy(const Session& session, const ChatRequest& request) {
    const auto outgoing = session.bytesOf(request);
    if (std::holds_alternative<Refusal>(outgoing)) return std::nullopt;
    return std::get<Outgoing>(outgoing).announce;
}

struct RequestCase {
    ChatRequest request;
    std::string text;    // what the text protocol sends
    std::string binary;  // what the binary protocol sends
};

// The text side ends a line with CRLF, but inside the packet the line ends with a zero byte, e.g.
// "hi" becomes Packet(0x0E, "hi\0").
std::string ChatCommand(const std::string& text) {
    return Packet(0x0E, text + '\0');
}

// Kick with an empty reason keeps the blank after the name. Raw text with an embedded CRLF loses
// it in the packet, e.g. "one\r\ntwo" becomes "onetwo". High bytes pass through unchanged on both
// sides.
const RequestCase Cases[] = {
    {requests::Say{"hello all"}, "hello all\r\n", ChatCommand("hello all")},
    {requests::Emote{"waves"}, "/me waves\r\n", ChatCommand("/me waves")},
    {requests::Whisper{"Joe", "hi there"}, "/w Joe hi there\r\n", ChatCommand("/w Joe hi there")},
    {requests::Kick{"Joe", "spam"}, "/kick Joe spam\r\n", ChatCommand("/kick Joe spam")},
    {requests::Kick{"Joe", ""}, "/kick Joe \r\n", ChatCommand("/kick Joe ")},
    {requests::Ban{"Joe", " - Morva Ban -"}, "/ban Joe  - Morva Ban -\r\n",
     ChatCommand("/ban Joe  - Morva Ban -")},
    {requests::Unban{"Joe"}, "/unban Joe\r\n", ChatCommand("/unban Joe")},
    {requests::Join{"Op Test"}, "/join Op Test\r\n", ChatCommand("/join Op Test")},
    {requests::Rejoin{"Op Test"}, "/join Op Test\r\n", Packet(0x0C, Dword(2) + "Op Test\0"s)},
    {requests::Designate{"Joe"}, "/designate Joe\r\n", ChatCommand("/designate Joe")},
    {requests::Resign{}, "/resign\r\n", ChatCommand("/resign")},
    {requests::Who{"Op Test"}, "/who Op Test\r\n", ChatCommand("/who Op Test")},
    {requests::AddFriend{"Joe"}, "/f a Joe\r\n", ChatCommand("/f a Joe")},
    {requests::RemoveFriend{"Joe"}, "/f r Joe\r\n", ChatCommand("/f r Joe")},
    {requests::Raw{"/ban Joe"}, "/ban Joe\r\n", ChatCommand("/ban Joe")},
    {requests::Raw{""}, "\r\n", ChatCommand("")},
    // A packet holds no line end; the text protocol sends what it was given.
    {requests::Raw{"one\r\ntwo"}, "one\r\ntwo\r\n", ChatCommand("onetwo")},
    {requests::Say{"caf\xC3\xA9 \xFF"}, "caf\xC3\xA9 \xFF\r\n", ChatCommand("caf\xC3\xA9 \xFF")},
};

// The binary rejoin is a packet of its own that the pane announces as it goes; nothing else is.
TEST(ChatRequests, EachProtocolSendsExactlyTheseBytes) {
    const TextSession text;
    const BinarySession binary;
    for (const RequestCase& c : Cases) {
        // Puts the request's chat line into any failure message, so a bad row in the table can be
        // told apart from the others.
        SCOPED_TRACE(ChatLine(c.request));
        EXPECT_EQ(BytesOf(text, c.request), Bytes(c.text));
        EXPECT_EQ(BytesOf(binary, c.request), Bytes(c.binary));
        EXPECT_EQ(AnnouncedBy(text, c.request), std::nullopt);
        // Only Rejoin carries an announcement, and only on the binary side, where it is
        // LogonStep::SendingJoin.
        const bool rejoin = std::holds_alternative<requests::Rejoin>(c.request);
        EXPECT_EQ(AnnouncedBy(binary, c.request),
                  rejoin ? std::optional(LogonStep::SendingJoin) : std::nullopt);
    }
}

struct RefusalCase {
    const char* what;
    ChatRequest request;
    Bytes text, binary;
};

TEST(ChatRequests, WhatAProtocolCannotCarryIsRefused) {
    // A line of exactly MaxChatText bytes is the largest the binary side accepts; one byte more is
    // refused.
    const std::string longest(BinaryPackets::MaxChatText, 'x');
    // Only Say is checked for a leading slash; Raw and whisper text may begin with one. The length
    // limit counts the whole line with its prefix, so "/w Joe " plus MaxChatText bytes is too
    // long. The text protocol refuses nothing on length.
    const RefusalCase cases[] = {
        {"talk that reads as a command", requests::Say{"/ban Boss"}, Refusal::SaidCommand,
         Refusal::SaidCommand},
        {"blanks before the slash", requests::Say{"  /ban Boss"}, Refusal::SaidCommand, Refusal::SaidCommand},
        {"a slash later in the line is talk", requests::Say{"a /b"}, "a /b\r\n"s, ChatCommand("a /b")},
        {"a raw line is the operator's", requests::Raw{"/ban Boss"}, "/ban Boss\r\n"s,
         ChatCommand("/ban Boss")},
        {"a whisper's text may start with a slash", requests::Whisper{"Joe", "/ban"}, "/w Joe /ban\r\n"s,
         ChatCommand("/w Joe /ban")},
        {"as long as a packet holds", requests::Raw{longest}, longest + "\r\n", ChatCommand(longest)},
        {"longer than a packet", requests::Raw{longest + 'x'}, longest + "x\r\n", Refusal::TooLongForPacket},
        {"a whisper longer than a packet", requests::Whisper{"Joe", longest}, "/w Joe " + longest + "\r\n",
         Refusal::TooLongForPacket},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each protocol gets a fresh session. Text and binary are checked on their own because one
        // may give bytes where the other gives a Refusal.
        EXPECT_EQ(BytesOf(TextSession(), c.request), c.text);
        EXPECT_EQ(BytesOf(BinarySession(), c.request), c.binary);
    }
}

}  // namespace
}  // namespace morva::testing
