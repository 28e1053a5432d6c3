#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sessions/chat_event.h"

namespace morva {

// The fields of a SID_CHATEVENT as the packet holds them.
struct ChatEventFields {
    std::int32_t flags = 0;
    std::int32_t ping = 0;
    std::string_view name;
    std::string_view text;
};

// The part of text before its first 0x00 (all of it when there is none).
std::string_view KillNull(std::string_view text);

// The little-endian DWORD at offset; 0 when the packet is too short to hold it.
std::uint32_t DwordAt(std::string_view packet, std::size_t offset);

// Reads the fields at their fixed places. A DWORD that does not fit in the packet reads as 0, a
// string past its end as empty, a string without its 0x00 runs to the end. The views point into
// packet.
ChatEventFields ParseChatEvent(std::string_view packet);

// The event id of a SID_CHATEVENT: only the low byte of its DWORD counts, and an id of no listed
// event is a broadcast.
EventId EventIdOf(std::uint8_t lowByte);

// The typed event of one SID_CHATEVENT (header included), with the fields its text-protocol line
// would carry; nothing for a packet too short to hold the flags. The views point into packet.
std::optional<ChatEvent> ChatEventOf(std::string_view packet);

}  // namespace morva
