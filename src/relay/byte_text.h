#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morva {

// Names and pane lines are the server's bytes, which need not be UTF-8, while JSON's strings must be.
// The attach protocol carries them as text whose characters are the bytes (U+0000 to U+00FF, each
// the byte of its number), so that a face gets exactly the bytes the bot holds, whatever they are.
std::string ByteText(std::string_view bytes);
// The bytes back; nothing when a character is past U+00FF or the text is no valid UTF-8.
std::optional<std::string> BytesOfText(std::string_view text);

}  // namespace morva
