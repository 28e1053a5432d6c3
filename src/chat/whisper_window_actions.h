#pragma once

#include <string>

namespace morva {

class Chat;

// Opens a window for user: takes a slot, marks it in use for the user, shows and activates it. False,
// opening nothing, while MaxWhisperWindows are open.
bool OpenWhisperWindow(Chat& chat, const std::string& user);
// The line that says no more windows open, in the chat pane.
void TellWhisperWindowsFull(Chat& chat);
// The member list popup's "Whisper Window" entry, on the selected member.
void WhisperToSelected(Chat& chat);
// Enter in a whisper window's input line: sends "/w user text" and empties the line.
void WhisperWindowEnter(Chat& chat, int slot, std::string& typed);
// The operator closed the window of a slot.
void WhisperWindowClosed(Chat& chat, int slot);

}  // namespace morva
