#pragma once

#include <functional>

#include "sessions/chat_request.h"

namespace morva {

class Chat;

class Pane;

// Sends a request of the operator's (the typed line as a raw one), ahead of the lines the bot queued
// on its own, split to fit [Flood] MaxLine, echoing it in the chat pane at once unless its line starts
// with "/". Nothing at all happens while no connection is up. onSent runs when the line leaves the
// send queue.
void SendUserLine(Chat& chat, const ChatRequest& request, std::function<void()> onSent = {});
// Tells the operator, in the pane they typed into, that a typed line was kept because no connection
// is up.
void TellNotSent(Chat& chat, Pane& pane);

}  // namespace morva
