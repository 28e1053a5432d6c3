#pragma once

namespace morva {

// Whether a character may stand in the input line: control characters (C0, DEL and C1) may not, as
// they would go to the server as they are.
constexpr bool IsTypeable(char32_t c) {
    return c >= 0x20 && (c < 0x7F || c >= 0xA0);
}

}  // namespace morva
