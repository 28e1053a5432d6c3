#include "chat/whisper_windows.h"

#include <algorithm>

#include "chat/chat.h"
#include "chat/input_line.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/shell.h"
#include "platform/text_case.h"

namespace morva {

int TakeWhisperWindow(Chat& chat) {
    auto& table = chat.WhisperWindows;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].inUse) return static_cast<int>(i);
    table.emplace_back();
    return static_cast<int>(table.size() - 1);
}

bool HasWhisperWindow(const Chat& chat, const std::string& name) {
    for (const auto& window : chat.WhisperWindows)
        if (window.inUse && EqualsNoCase(window.user, name)) return true;
    return false;
}

int WhisperWindowIndex(const Chat& chat, const std::string& name) {
    const auto& table = chat.WhisperWindows;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (EqualsNoCase(table[i].user, name)) return static_cast<int>(i);
    return 0;
}

void TrimWhisperWindows(Chat& chat) {
    auto& table = chat.WhisperWindows;
    while (table.size() > 1 && !table.back().inUse) table.pop_back();
}

bool OpenWhisperWindow(Chat& chat, const std::string& user) {
    const auto open = std::ranges::count_if(chat.WhisperWindows, &WhisperWindow::inUse);
    if (open >= MaxWhisperWindows) return false;
    const int slot = TakeWhisperWindow(chat);
    WhisperWindow& window = chat.WhisperWindows[static_cast<std::size_t>(slot)];
    window.inUse = true;
    window.user = user;
    chat.shell.whisperWindowOpen(slot, user + ": Whisper window.");
    return true;
}

void TellWhisperWindowsFull(Chat& chat) {
    AddChat(chat.output, {{ColorError, "Bot: " + std::to_string(MaxWhisperWindows) +
                                           " whisper windows are open, as many as there may be; whispers "
                                           "with anybody else are shown without one until one is closed."}});
}

void WhisperToSelected(Chat& chat) {
    const auto user = SelectedMember(chat);
    if (!user) return;
    if (!HasWhisperWindow(chat, *user) && !OpenWhisperWindow(chat, *user))
        return TellWhisperWindowsFull(chat);
    chat.shell.whisperWindowActivate(WhisperWindowIndex(chat, *user));
}

void WhisperWindowEnter(Chat& chat, int slot, std::string& typed) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= chat.WhisperWindows.size()) return;
    if (!chat.connection.IsConnected()) return TellNotSent(chat, chat.shell.whisperWindowPane(slot));
    const std::string user = chat.WhisperWindows.at(static_cast<std::size_t>(slot)).user;
    SendUserLine(chat, requests::Whisper{user, typed});
    typed.clear();
}

void WhisperWindowClosed(Chat& chat, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= chat.WhisperWindows.size()) return;
    chat.WhisperWindows[static_cast<std::size_t>(slot)].inUse = false;
    chat.WhisperWindowsFullTold = false;
    TrimWhisperWindows(chat);
}

}  // namespace morva
