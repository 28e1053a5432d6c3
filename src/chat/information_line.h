#pragma once

#include <string>

namespace morva {

class Chat;

// An information line of the server: kick and ban notices (the bot's own rejoin), then the capture
// window or the channel's view.
void InformationLine(Chat& chat, const std::string& text);

}  // namespace morva
