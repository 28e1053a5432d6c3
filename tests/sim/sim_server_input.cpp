/*
 * Buffers the bot's bytes and cuts them into binary packets or text lines. feed appends the bytes
 * and settles the protocol from the first byte; nextPacket or nextLine then take whole units off
 * the front and leave partial ones for later feeds. Once stopped, the buffer is emptied and both
 * readers return nothing.
 */
#include "sim/sim_server_input.h"

namespace morva::sim {

namespace {
constexpr std::size_t HeaderLength = 4;
}

void SimBotInput::feed(std::string_view bytes) {
    if (stopped_) return;
    buffer_.append(bytes);
    readProtocol();
}

void SimBotInput::readProtocol() {
    if (protocol_ == Protocol::Unknown && !buffer_.empty()) {
        const char first = buffer_[0];
        buffer_.erase(0, 1);
        if (first == '\x01') {
            protocol_ = Protocol::Binary;
        } else if (first == '\x03') {
            protocol_ = Protocol::Text;
            mayAnnounceText_ = true;
        } else {
            stopped_ = true;
            buffer_.clear();
        }
    }
    // The announcing byte may come in a read of its own.
    if (mayAnnounceText_ && !buffer_.empty()) {
        if (buffer_[0] == '\x04') buffer_.erase(0, 1);
        mayAnnounceText_ = false;
    }
}

std::optional<BotPacket> SimBotInput::nextPacket() {
    if (stopped_ || buffer_.size() < HeaderLength) return std::nullopt;
    // Bytes 2 and 3 give the whole length, low byte first and header included: 0x08 0x00 is a
    // 4-byte body.
    const std::size_t length = static_cast<unsigned char>(buffer_[2]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(buffer_[3])) << 8;
    // A length below 4 could never advance the buffer, so it stops the reading just as a wrong
    // first byte does.
    if (buffer_[0] != '\xFF' || length < HeaderLength) {
        stopped_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < length) return std::nullopt;
    BotPacket packet{static_cast<std::uint8_t>(buffer_[1]),
                     buffer_.substr(HeaderLength, length - HeaderLength)};
    buffer_.erase(0, length);
    return packet;
}

std::optional<std::string> SimBotInput::nextLine() {
    const std::size_t end = stopped_ ? std::string::npos : buffer_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace morva::sim
