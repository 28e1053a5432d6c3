/*
 * Appends little-endian dwords, NUL-ended strings and raw bytes to a body, then frames it with the
 * 0xFF marker, the id and a two-byte total length.
 */
#include "sessions/packet_writer.h"

namespace morva {

namespace {
constexpr char PacketMarker = '\xFF';

void appendLittleEndian(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

void PacketWriter::addDword(std::int32_t value) {
    appendLittleEndian(body_, static_cast<std::uint32_t>(value), 4);
}

void PacketWriter::addString(std::string_view text) {
    body_ += text;
    body_.push_back('\0');
}

void PacketWriter::addBytes(std::string_view bytes) {
    body_ += bytes;
}

std::optional<std::string> PacketWriter::frame(std::uint8_t id) {
    if (body_.size() > MaxBodyLength) return std::nullopt;
    std::string packet{PacketMarker, static_cast<char>(id)};
    // The length counts the 4-byte header: a 10-byte body gives 14, sent as 0x0E 0x00.
    appendLittleEndian(packet, static_cast<std::uint32_t>(body_.size() + 4), 2);
    packet += body_;
    // Clearing after a successful frame lets the same writer build another packet.
    body_.clear();
    return packet;
}

}  // namespace morva
