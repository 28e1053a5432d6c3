#pragma once

#include <string>

namespace morva {

class Chat;

// One slot of the whisper-window table.
struct WhisperWindow {
    bool inUse = false;
    std::string user;
};

// At most this many windows are open at once, so that whispers from a crowd of names cannot bury the
// desktop under windows.
constexpr int MaxWhisperWindows = 20;

// A slot whose window is free, growing the table by one when every window is in use.
int TakeWhisperWindow(Chat& chat);
bool HasWhisperWindow(const Chat& chat, const std::string& name);
// The slot of the user's window (in use or not); 0 when none matches.
int WhisperWindowIndex(const Chat& chat, const std::string& name);
// Drops free slots from the end of the table, never below one slot.
void TrimWhisperWindows(Chat& chat);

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
