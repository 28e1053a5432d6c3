#pragma once

#include "sessions/chat_request.h"

namespace morva {

class Chat;

// Sends a request the bot makes on its own (a command's reply, "say", the idle message, a script, a
// kick or ban), split to fit [Flood] MaxLine and queued behind the operator's lines. Each piece that
// talks, emotes or whispers is shown in the chat pane as the operator's typed lines are, when it
// leaves the send queue. False when no connection is up or a piece was refused.
bool SendBotLine(Chat& chat, const ChatRequest& request);

}  // namespace morva
