#pragma once

#include <cstdint>
#include <string>

namespace morva {
class Chat;
}

namespace morva::testing {

// A member the server shows in the channel, handled as its event is: model, member list and label.
void ShowMember(Chat& chat, const std::string& name, const std::string& flags, const std::string& product,
                std::int32_t ping = 0);

}  // namespace morva::testing
