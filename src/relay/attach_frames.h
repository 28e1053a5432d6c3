#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

// The framing of the attach protocol between a running bot and its faces: each message is a length of
// four bytes (big-endian) and then that many bytes of the message. Nothing else is on the socket, so
// a reader always knows where a message ends, however the bytes are cut into reads.
class AttachFrames {
public:
    // A snapshot holds at most 50,000 characters of each pane and the member list: far below this. A
    // longer frame is no message of this protocol; the stream is broken from there on.
    static constexpr std::size_t MaxMessageBytes = 8 * 1024 * 1024;
    static constexpr std::size_t HeaderBytes = 4;

    // The bytes that carry one message; a message over MaxMessageBytes is a fault of the caller.
    static std::string frame(std::string_view message);

    // Takes in bytes as they come and gives back the messages they complete, in order. Once the
    // stream is broken it gives nothing more.
    std::vector<std::string> feed(std::string_view bytes);
    bool broken() const { return broken_; }
    // Bytes held for a message not yet whole.
    std::size_t waiting() const { return buffer_.size(); }

private:
    std::string buffer_;
    bool broken_ = false;
};

}  // namespace morva
