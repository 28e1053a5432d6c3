#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sessions/chat_api_json.h"
#include "sessions/product_code.h"
#include "sessions/user_flags.h"

namespace morva::api {

// What a user update says of a member; a later update may carry only what changed, and a field it
// leaves out keeps its value.
struct UserUpdate {
    std::uint64_t id = 0;
    std::optional<std::string> name;
    std::optional<UserFlags> flags;
    std::optional<ProductCode> product;
};

// Longer names and product codes than these come from no real server: refused, so that a hostile one
// cannot fill the member table with megabytes.
inline constexpr std::size_t MaxNameBytes = 64;
inline constexpr std::size_t MaxProductBytes = 8;

// The payload of a UserUpdateEventRequest: user_id; toon_name; flag (or flags), a list of the flags'
// names (unknown ones ignored); attribute (or attributes), a list of {"key", "value"} pairs or one
// object of them, whose ProgramId is the product code as written ("W3XP"). Throws MalformedMessage.
UserUpdate ReadUserUpdate(const Json& payload);

// The bits of the API's flags: Admin is the service's representative (0x01), Moderator the channel's
// operator (0x02), Speaker 0x04, MuteGlobal the squelched bit (0x20); others hold none.
std::uint32_t FlagBit(std::string_view name);

}  // namespace morva::api
