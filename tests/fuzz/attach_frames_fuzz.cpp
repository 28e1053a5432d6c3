// The attach protocol's framing as a pure function: the same messages however the bytes are cut, never
// more held than one frame, and nothing after a broken stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "relay/attach_frames.h"

namespace {

using namespace morva;

std::vector<std::string> Messages(const std::vector<std::string_view>& reads, bool& broken) {
    AttachFrames reader;
    std::vector<std::string> messages;
    for (const std::string_view read : reads) {
        const bool wasBroken = reader.broken();
        for (std::string& message : reader.feed(read)) {
            if (wasBroken || message.size() > AttachFrames::MaxMessageBytes) __builtin_trap();
            messages.push_back(std::move(message));
        }
        if (reader.waiting() > AttachFrames::HeaderBytes + AttachFrames::MaxMessageBytes) __builtin_trap();
    }
    broken = reader.broken();
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = morva::testing::Bytes(data, size);
    bool wholeBroken = false, cutBroken = false;
    const std::vector<std::string> whole = Messages({bytes}, wholeBroken);
    const std::vector<std::string> cut = Messages(morva::testing::Reads(bytes), cutBroken);
    if (whole != cut || wholeBroken != cutBroken) __builtin_trap();
    // What was read, framed again, is the stream's beginning.
    std::string again;
    for (const std::string& message : whole) again += AttachFrames::frame(message);
    if (bytes.substr(0, again.size()) != again) __builtin_trap();
    return 0;
}
