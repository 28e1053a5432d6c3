#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morva::sim {

// One binary packet the bot sent: its id and the body after the header.
struct BotPacket {
    std::uint8_t id = 0;
    std::string body;
};

// The bytes the bot sent, in any cut, read as a server reads them: the first byte names the protocol
// (0x01 binary; 0x03 text, which may announce itself with a 0x04 after it), then come whole packets
// or whole lines. A first byte of neither protocol or a packet header no packet has stops the reading:
// the rest is never looked at.
class SimBotInput {
public:
    enum class Protocol { Unknown, Binary, Text };

    void feed(std::string_view bytes);
    Protocol protocol() const { return protocol_; }
    bool stopped() const { return stopped_; }
    // The next whole packet of a binary stream; nothing until more bytes come.
    std::optional<BotPacket> nextPacket();
    // The next whole line of a text stream without its line end (LF, or CR LF).
    std::optional<std::string> nextLine();

private:
    void readProtocol();

    std::string buffer_;
    Protocol protocol_ = Protocol::Unknown;
    bool mayAnnounceText_ = false;
    bool stopped_ = false;
};

}  // namespace morva::sim
