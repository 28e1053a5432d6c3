#pragma once

#include <string>

#include "chat/bot_line.h"

namespace morva {

// One line of the bot's own to the server. False when there is no connection to send it on or the
// send queue refused it.
inline bool Say(Chat& chat, const std::string& text) {
    return SendBotLine(chat, text);
}

}  // namespace morva
