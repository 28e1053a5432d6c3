/*
 * Keeps the slot table behind the whisper windows. Slots are reused from the lowest free index,
 * the table grows only when none is free, and closing trims free slots from its end. Name lookups
 * compare with UserName::SameUser.
 */
#include "chat/whisper_windows.h"

#include <algorithm>
#include <utility>

#include "platform/user_name.h"

namespace morva {

int WhisperWindows::TakeWhisperWindow() {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (!table_[i].inUse) return static_cast<int>(i);
    table_.emplace_back();
    return static_cast<int>(table_.size() - 1);
}

bool WhisperWindows::HasWhisperWindow(const std::string& name) const {
    return std::ranges::any_of(
        table_, [&](const WhisperWindow& window) { return window.inUse && UserName::SameUser(window.user, name); });
}

int WhisperWindows::WhisperWindowIndex(const std::string& name) const {
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (UserName::SameUser(table_[i].user, name)) return static_cast<int>(i);
    return 0;
}

void WhisperWindows::TrimWhisperWindows() {
    while (table_.size() > 1 && !table_.back().inUse) table_.pop_back();
}

std::optional<int> WhisperWindows::open(const std::string& user) {
    // In-use slots are counted rather than the table size, since free slots can remain in the
    // middle.
    if (std::ranges::count_if(table_, &WhisperWindow::inUse) >= MaxWhisperWindows) return std::nullopt;
    const int slot = TakeWhisperWindow();
    WhisperWindow& window = table_[static_cast<std::size_t>(slot)];
    window.inUse = true;
    window.user = user;
    return slot;
}

void WhisperWindows::close(int slot) {
    if (!inTable(slot)) return;
    table_[static_cast<std::size_t>(slot)].inUse = false;
    fullTold_ = false;
    TrimWhisperWindows();
}

const std::string* WhisperWindows::userOf(int slot) const {
    return inTable(slot) ? &table_[static_cast<std::size_t>(slot)].user : nullptr;
}

bool WhisperWindows::fullToBeTold() {
    return !std::exchange(fullTold_, true);
}

}  // namespace morva
