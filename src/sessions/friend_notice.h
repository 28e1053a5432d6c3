#pragma once

#include <optional>
#include <string_view>

#include "sessions/session_output.h"

namespace morva {

// The friend-added message (0xFF 0x67) that a whole line of text-protocol data holds from its first
// byte; nothing when the line does not start with one or it is cut short. A member's text can never
// start a line, so nothing a member says is taken for a notice.
std::optional<FriendAdded> ParseFriendAdded(std::string_view line);

}  // namespace morva
