#include "relay/byte_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace morva {

std::string ByteText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
}

std::optional<std::string> BytesOfText(std::string_view text) {
    const std::u32string characters = DecodeUtf8(text);
    // A broken sequence decodes as U+FFFD, which names no byte either.
    if (std::ranges::any_of(characters, [](char32_t c) { return c > 0xFF; })) return std::nullopt;
    return std::string(characters.begin(), characters.end());
}

}  // namespace morva
