#pragma once

#include <string_view>

namespace morva {

// Whether a key of config.bot holds a secret that stays with the bot: the account's password and the
// bot API's key. Names compare as config.bot compares them, without case.
bool IsSecretSetting(std::string_view section, std::string_view key);

}  // namespace morva
