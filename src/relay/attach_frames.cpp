/*
 * Builds and splits length-prefixed frames. frame puts the message size before the message. feed
 * appends incoming bytes to buffer_, cuts off every whole frame, and keeps the unfinished tail for
 * the next call.
 */
#include "relay/attach_frames.h"

#include <stdexcept>

namespace morva {

namespace {

// Reads the first HeaderBytes bytes most significant first: 00 00 01 02 gives 258.
std::size_t LengthAt(std::string_view header) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < AttachFrames::HeaderBytes; ++i)
        length = length << 8 | static_cast<unsigned char>(header[i]);
    return length;
}

}  // namespace

std::string AttachFrames::frame(std::string_view message) {
    if (message.size() > MaxMessageBytes) throw std::length_error("attach message over the frame limit");
    std::string bytes;
    bytes.reserve(HeaderBytes + message.size());
    // Shifts of 24, 16, 8 and 0 write the size big-endian: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(message.size() >> shift & 0xFF);
    bytes += message;
    return bytes;
}

std::vector<std::string> AttachFrames::feed(std::string_view bytes) {
    std::vector<std::string> messages;
    if (broken_) return messages;
    buffer_.append(bytes);
    std::size_t at = 0;
    while (buffer_.size() - at >= HeaderBytes) {
        const std::size_t length = LengthAt(std::string_view(buffer_).substr(at));
        // An oversized length breaks the stream for good; messages already cut in this call are
        // still returned.
        if (length > MaxMessageBytes) {
            broken_ = true;
            buffer_.clear();
            return messages;
        }
        // A frame not yet whole stays in the buffer for the next feed.
        if (buffer_.size() - at - HeaderBytes < length) break;
        messages.emplace_back(buffer_, at + HeaderBytes, length);
        at += HeaderBytes + length;
    }
    // Consumed frames are removed in one erase per call rather than once per message.
    buffer_.erase(0, at);
    return messages;
}

}  // namespace morva
