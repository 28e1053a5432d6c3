#pragma once

#include <nlohmann/json.hpp>

#include <optional>

#include "chat_event.h"

namespace testserver {

inline constexpr const char* UserUpdateEvent = "Botapichat.UserUpdateEventRequest";
inline constexpr const char* DisconnectEvent = "Botapichat.DisconnectEventRequest";

// A chat event as the bot API tells it; nothing for one the API has no event for (the echo of a
// whisper: the API answers the whisper's request instead).
std::optional<nlohmann::json> ApiEventOf(const ChatEvent& event);

// The flags as the API names them, from the chat protocols' bits.
nlohmann::json FlagNames(std::uint32_t flags);

}  // namespace testserver
