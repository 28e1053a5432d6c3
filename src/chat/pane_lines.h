#pragma once

#include "events/core_event.h"

namespace morva {

class Chat;

// The panes' view of the core's events: the line each shows in the chat pane, the whispers pane or a
// whisper window, with its colours; the events no pane shows pass by. The lines of the connection's
// own events are ShowConnectionLines's.
void ShowInPanes(Chat& chat, const CoreEvent& event);

}  // namespace morva
