/*
 * Decodes a SID_CHATEVENT packet into a ChatEvent. ParseChatEvent reads the flags, the ping and
 * two NUL-ended strings at fixed offsets, and EventIdOf maps the id's low byte to an EventId.
 * carried() then decides which parsed fields the event keeps, so each event holds what its
 * text-protocol line would. For a whisper echoed to friends, the target is split from the word
 * "friends".
 */
#include "sessions/binary_events.h"

#include <cstddef>

namespace morva {

namespace {

// Offsets count from the start of the packet, its 4-byte header included.
constexpr std::size_t EventIdOffset = 4;
constexpr std::size_t FlagsOffset = 8;
constexpr std::size_t PingOffset = 12;
constexpr std::size_t NameOffset = 28;
// Without the whole flags DWORD there is no event to make.
constexpr std::size_t ShortestEvent = FlagsOffset + 4;

std::string_view ntStringAt(std::string_view packet, std::size_t offset) {
    // An offset at or past the end gives an empty view, so a short packet is never read out of
    // range.
    if (offset >= packet.size()) return {};
    return KillNull(packet.substr(offset));
}

// Which fields the text-protocol line of each event carries; the user record is product and ping.
struct Carried {
    bool name = false, flags = false, userRecord = false, text = false;
};

// Ids with no case of their own, the broadcast among them, carry no fields at all.
Carried carried(EventId id) {
    switch (id) {
        case EventId::ShowUser:
        case EventId::Join:
            return {true, true, true, false};
        case EventId::Leave:
            return {true, false, false, false};
        case EventId::Whisper:
        case EventId::Talk:
        case EventId::WhisperSent:
        case EventId::Emote:
            return {true, true, false, true};
        case EventId::Channel:
        case EventId::Info:
        case EventId::Error:
            return {false, false, false, true};
        case EventId::UserFlags:
            return {true, true, false, false};
        default:
            return {};
    }
}

// The server echoes a whisper to all friends with the target "X friends".
void readFriendsEcho(ChatEvent& event) {
    // WhisperSent always carries a name, so the optional is set here. For "Ann friends" the word
    // after the first blank is "friends", so the name becomes "Ann" and toFriends is set. A name
    // without a blank, or with another second word, is left as it is.
    const std::string_view name = *event.name;
    const std::size_t blank = name.find(' ');
    if (blank == std::string_view::npos) return;
    const std::string_view second = name.substr(blank + 1, name.find(' ', blank + 1) - blank - 1);
    if (second != "friends") return;
    event.name = name.substr(0, blank);
    event.toFriends = true;
}

}  // namespace

std::string_view KillNull(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::uint32_t DwordAt(std::string_view packet, std::size_t offset) {
    // A DWORD that does not fully fit reads as 0 rather than as part of a value.
    if (packet.size() < offset + 4) return 0;
    std::uint32_t value = 0;
    // Reads the four bytes from the last to the first, so bytes 01 02 03 04 give 0x04030201.
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(packet[offset + i]);
    return value;
}

ChatEventFields ParseChatEvent(std::string_view packet) {
    ChatEventFields fields;
    fields.flags = static_cast<std::int32_t>(DwordAt(packet, FlagsOffset));
    fields.ping = static_cast<std::int32_t>(DwordAt(packet, PingOffset));
    fields.name = ntStringAt(packet, NameOffset);
    // The text starts one byte past the name's NUL: a name "Ann" at 28 has its NUL at 31, so the
    // text starts at 32. A name without a NUL puts that offset past the end, and the text is
    // empty.
    fields.text = ntStringAt(packet, NameOffset + fields.name.size() + 1);
    return fields;
}

EventId EventIdOf(std::uint8_t lowByte) {
    switch (lowByte) {
        case 0x01:
            return EventId::ShowUser;
        case 0x02:
            return EventId::Join;
        case 0x03:
            return EventId::Leave;
        case 0x04:
            return EventId::Whisper;
        case 0x05:
            return EventId::Talk;
        case 0x07:
            return EventId::Channel;
        case 0x09:
            return EventId::UserFlags;
        case 0x0A:
            return EventId::WhisperSent;
        case 0x12:
            return EventId::Info;
        case 0x13:
            return EventId::Error;
        case 0x17:
            return EventId::Emote;
        default:
            return EventId::Broadcast;
    }
}

std::optional<ChatEvent> ChatEventOf(std::string_view packet) {
    // Fewer than 12 bytes cannot hold the flags DWORD, so no event is made.
    if (packet.size() < ShortestEvent) return std::nullopt;
    const ChatEventFields fields = ParseChatEvent(packet);
    ChatEvent event;
    event.id = EventIdOf(static_cast<std::uint8_t>(packet[EventIdOffset]));
    const Carried carries = carried(event.id);
    if (carries.name) event.name = fields.name;
    if (carries.flags) event.flags = UserFlags{static_cast<std::uint32_t>(fields.flags)};
    if (carries.userRecord) {
        // The product is read from the text field. Events that carry a user record keep the text
        // only in this form, not as text.
        event.product = ProductCode::FromStatistics(fields.text);
        event.ping = fields.ping;
    }
    if (carries.text) event.text = fields.text;
    if (event.id == EventId::WhisperSent) readFriendsEcho(event);
    return event;
}

}  // namespace morva
