#pragma once

#include <string>
#include <string_view>

#include "chat/bot_line.h"

namespace morva {

// One line of the bot's own to the server. False when there is no connection to send it on or the
// send queue refused it.
inline bool Say(Chat& chat, const std::string& text) {
    return SendBotLine(chat, text);
}

// Whether the server would take a line as a command of its own: its first character after any blanks
// is "/".
inline bool IsCommandLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '/';
}

}  // namespace morva
