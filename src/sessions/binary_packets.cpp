/*
 * Cuts the received byte stream into packets and builds the packets to send for the binary chat
 * protocol. feed() appends bytes, and next() walks the buffer by each packet's length field,
 * turning the packets it knows into events through eventOf(). The server token from the
 * SID_AUTH_INFO reply is kept, because logonResponse2() needs it for the password proof. A length
 * field out of range marks the stream broken until reset().
 */
#include "sessions/binary_packets.h"

#include <algorithm>

#include "platform/text_case.h"
#include "sessions/binary_events.h"
#include "sessions/double_hash.h"
#include "sessions/packet_writer.h"

namespace morva {

namespace {

constexpr std::uint8_t SID_JOINCHANNEL = 0x0C;
constexpr std::uint8_t SID_CHATCOMMAND = 0x0E;
constexpr std::uint8_t SID_CHATEVENT = 0x0F;
constexpr std::uint8_t SID_LOGONRESPONSE2 = 0x3A;
constexpr std::uint8_t SID_AUTH_INFO = 0x50;
constexpr std::uint8_t SID_AUTH_CHECK = 0x51;

constexpr std::size_t HeaderLength = 4;
constexpr int MaxPacketLength = 32767;
constexpr std::size_t TokenOffset = 8;
constexpr std::size_t ResultOffset = 4;

// The 16-bit length field at offsets 2 and 3, as a signed number.
int lengthField(std::string_view header) {
    const int raw = static_cast<unsigned char>(header[2]) | static_cast<unsigned char>(header[3]) << 8;
    // Bytes 0x10 0x00 give 16. Any value from 0x8000 up reads as negative, so 0xFF 0xFF gives -1
    // and fails the length check.
    return raw >= 0x8000 ? raw - 0x10000 : raw;
}

std::int32_t resultOf(std::string_view packet) {
    return static_cast<std::int32_t>(DwordAt(packet, ResultOffset));
}

// The builders' fields never outgrow a packet except through the caller's texts; such a packet is
// not sent at all.
std::string framed(PacketWriter& buffer, std::uint8_t id) {
    // frame() gives nothing when the packet is too long, and that becomes an empty string.
    return buffer.frame(id).value_or(std::string());
}

}  // namespace

void BinaryPackets::feed(std::string_view bytes) {
    // A broken stream is read no further, so nothing need be kept of it.
    if (broken_) return;
    // Dropping the bytes next() has consumed before appending keeps the buffer to what is still
    // unread.
    buffer_.erase(0, offset_);
    offset_ = 0;
    buffer_.append(bytes);
}

std::optional<BinaryEvent> BinaryPackets::next() {
    // A packet of just a header at the very end waits for one more byte, as the stream always did.
    while (!broken_ && buffer_.size() - offset_ > HeaderLength) {
        const std::string_view rest = std::string_view(buffer_).substr(offset_);
        const int length = lengthField(rest);
        // A length below the header's own 4 bytes or above 32767 cannot be a packet. The stream is
        // given up, and BrokenStream carries the bad value.
        if (length < static_cast<int>(HeaderLength) || length > MaxPacketLength) {
            broken_ = true;
            return BrokenStream{length};
        }
        // The whole packet is not here yet: offset_ stays, and the same header is read again after
        // the next feed().
        if (rest.size() < static_cast<std::size_t>(length)) return std::nullopt;
        offset_ += static_cast<std::size_t>(length);
        // Packets that make no event are skipped, and the loop goes on to the next one.
        if (auto event = eventOf(rest.substr(0, static_cast<std::size_t>(length)))) return event;
    }
    return std::nullopt;
}

std::optional<BinaryEvent> BinaryPackets::eventOf(std::string_view packet) {
    switch (static_cast<std::uint8_t>(packet[1])) {
        case SID_AUTH_INFO:
            // The token is stored here for logonResponse2() to read later.
            serverToken_ = DwordAt(packet, TokenOffset);
            return AuthInfoReply{serverToken_};
        case SID_AUTH_CHECK:
            return AuthCheckReply{resultOf(packet)};
        case SID_LOGONRESPONSE2:
            // A reply too short for its result DWORD reads result 0 from DwordAt; holdsResult
            // tells that apart from a real 0.
            return LogonReply{resultOf(packet), packet.size() >= ResultOffset + 4};
        case SID_CHATEVENT:
            if (auto event = ChatEventOf(packet)) return *event;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void BinaryPackets::reset() {
    buffer_.clear();
    offset_ = 0;
    broken_ = false;
    serverToken_ = 0;
}

std::string BinaryPackets::protocolByte() {
    return std::string(1, '\x01');
}

std::string BinaryPackets::authInfo(std::string_view binaryClient) {
    std::string product = UpperCase(binaryClient);
    // The client code is upper-cased and then reversed, so "abcd" is sent as "DCBA".
    std::reverse(product.begin(), product.end());
    PacketWriter buffer;
    buffer.addDword(0);
    buffer.addBytes("68XI");
    buffer.addBytes(product);
    for (int field = 0; field < 6; ++field) buffer.addDword(0);
    buffer.addString("USA");
    buffer.addString("United States");
    return framed(buffer, SID_AUTH_INFO);
}

std::string BinaryPackets::logonResponse2(std::string_view password, std::string_view username) const {
    PacketWriter buffer;
    buffer.addDword(0);
    buffer.addDword(static_cast<std::int32_t>(serverToken_));
    // The proof uses the token of the last SID_AUTH_INFO reply; before such a reply has been read,
    // the token is 0.
    buffer.addBytes(DoubleHash(password, serverToken_));
    buffer.addString(username);
    return framed(buffer, SID_LOGONRESPONSE2);
}

std::string BinaryPackets::joinChannel(std::string_view channel) {
    PacketWriter buffer;
    buffer.addDword(2);
    buffer.addString(channel);
    return framed(buffer, SID_JOINCHANNEL);
}

std::string BinaryPackets::chatCommand(std::string_view text) {
    PacketWriter buffer;
    buffer.addString(text);
    return framed(buffer, SID_CHATCOMMAND);
}

}  // namespace morva
