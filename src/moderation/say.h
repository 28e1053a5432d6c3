#pragma once

#include <string>
#include <string_view>

#include "chat/chat.h"
#include "connection/connection.h"

namespace morva {

// One command line to the server, ended with the CR LF that SendChat expects.
// False when there is no connection to send it on.
inline bool Say(Chat& chat, const std::string& text) {
    return chat.connection.SendChat(text + "\r\n");
}

// Whether the server would take a line as a command of its own: its first character after any blanks
// is "/".
inline bool IsCommandLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '/';
}

}  // namespace morva
