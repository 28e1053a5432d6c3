#pragma once

#include <optional>
#include <string_view>

#include "tui/key_decoder.h"

namespace morva {

// What the terminals' bytes and escape sequences mean as keys; the decoder finds where they end.

// A byte below 0x80 outside a sequence: a character, Enter, Tab, Backspace, or Ctrl and a letter (NUL
// is Ctrl+Space, 0x1C to 0x1F Ctrl with \ ] ^ _).
Key AsciiKey(unsigned char byte);

// A finished ESC [ sequence by its parameter bytes and final byte (xterm's modifier parameters, the
// "~" keys of VT220 and rxvt's "$", "^" and "@" forms); nothing for one that is no key.
std::optional<Key> CsiKey(std::string_view parameters, char final);

// A finished ESC O sequence: the cursor keys and F1-F4 in application mode, the keypad, rxvt's Ctrl
// and arrow.
std::optional<Key> Ss3Key(std::string_view parameters, char final);

// The Linux console's F1-F5: ESC [ [ A to E.
std::optional<Key> ConsoleFunctionKey(char final);

}  // namespace morva
