#pragma once

#include <string>

#include "chat/bot_line.h"

namespace morva {

// One line of the bot's own said in the channel. False when there is no connection to send it on or
// it was refused.
inline bool Say(Chat& chat, const std::string& text) {
    return SendBotLine(chat, requests::Say{text});
}

}  // namespace morva
