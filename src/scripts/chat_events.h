#pragma once

#include <optional>

#include "events/core_event.h"
#include "scripts/script_event.h"

namespace morva {

class Chat;

// What the scripts hear of an event of the core: on_logon, on_channel, on_join, on_leave, on_talk,
// on_emote, on_whisper, on_flags, on_info, on_error or on_disconnect; nothing for the others.
std::optional<ScriptEvent> ScriptEventOf(const Chat& chat, const CoreEvent& event);

}  // namespace morva
