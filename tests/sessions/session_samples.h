#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sessions/binary_packets.h"
#include "sessions/chat_event.h"
#include "sessions/session_output.h"
#include "sessions/text_lines.h"

namespace morva::testing {

// The four bytes of value, low byte first.
std::string Dword(std::uint32_t value);
// A binary packet: 0xFF, the id, the 16-bit total length and the body.
std::string Packet(std::uint8_t id, const std::string& body);
// A SID_CHATEVENT as the server sends it; the unused address, account and authority fields hold
// non-zero bytes so that a reader off by a field would show.
std::string ChatEventPacket(std::uint32_t eventId, std::uint32_t flags, std::uint32_t ping,
                            const std::string& name, const std::string& text);
// A friend-added message as text-protocol data may hold it: marker, 16-bit length, account, two
// status bytes, product, location.
std::string FriendAddedMessage(const std::string& account, const std::string& product,
                               const std::string& location);

// An event as one line of text, "1002 name=Bob flags=0010 product=[CHAT] ping=32 text=", with only
// the fields it carries, so tests compare whole events.
std::string Describe(const ChatEvent& event);

// The same for what the readers of packets and lines and the sessions give: "auth info 7",
// "step sending join", "send <bytes>", "accepted bot1", "friend Al STAR Home" ...
std::string Describe(const BinaryEvent& event);
std::string Describe(const TextEvent& event);
std::string Describe(const SessionOutput& output);

// Everything a reader (of packets, of lines, a session) has now, each described before the next is
// asked for, while its views are still valid.
template <class Reader>
std::vector<std::string> Drain(Reader& reader) {
    std::vector<std::string> described;
    while (const auto item = reader.next()) described.push_back(Describe(*item));
    return described;
}

template <class Reader>
std::vector<std::string> Feed(Reader& reader, std::string_view data) {
    reader.feed(data);
    return Drain(reader);
}

}  // namespace morva::testing
