#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morva {

// Builds the body of one outgoing binary packet field by field, then frames it.
// Numbers go out little-endian; strings are byte strings, one char per byte. A fresh object serves
// each packet.
class PacketWriter {
public:
    // The largest body whose total length (body + 4-byte header) still fits the signed 16-bit length field.
    static constexpr std::size_t MaxBodyLength = 32763;

    void addDword(std::int32_t value);
    // A string field: the bytes and a 0x00 after them.
    void addString(std::string_view text);
    // For fixed-width codes such as "68XI" and hashes: the bytes without a terminator.
    void addBytes(std::string_view bytes);

    // The packet to send: 0xFF, the id, the 16-bit total length and the body; the body is then
    // emptied. Nothing when the body is too long for the length field (the body is kept).
    std::optional<std::string> frame(std::uint8_t id);

    const std::string& body() const { return body_; }

private:
    std::string body_;
};

}  // namespace morva
