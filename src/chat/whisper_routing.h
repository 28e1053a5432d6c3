#pragma once

#include "events/core_event.h"

namespace morva {

class Chat;

// A whisper the bot received: to the whispers pane, the chat pane or the sender's window.
void WhisperReceived(Chat& chat, const events::WhisperIn& e);
// The server's echo of a whisper the bot sent.
void WhisperSent(Chat& chat, const events::WhisperOut& e);

}  // namespace morva
