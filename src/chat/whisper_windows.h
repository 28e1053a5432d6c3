#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morva {

// One slot of the whisper-window table.
struct WhisperWindow {
    bool inUse = false;
    std::string user;
};

// At most this many windows are open at once, so that whispers from a crowd of names cannot bury the
// desktop under windows.
constexpr int MaxWhisperWindows = 20;

// The whisper-window table: which slot's window is open for which user, and whether a whisper that
// found every window taken has said so since a window last closed. Slots count from 0; the table is
// empty until the first window is taken. Names match in any case.
class WhisperWindows {
public:
    const std::vector<WhisperWindow>& table() const { return table_; }

    // A slot whose window is free, growing the table by one when every window is in use.
    int TakeWhisperWindow();
    bool HasWhisperWindow(const std::string& name) const;
    // The slot of the user's window (in use or not); 0 when none matches.
    int WhisperWindowIndex(const std::string& name) const;
    // Drops free slots from the end of the table, never below one slot.
    void TrimWhisperWindows();

    // Takes a slot and marks it in use for user; nothing while MaxWhisperWindows are open.
    std::optional<int> open(const std::string& user);
    // The operator closed the window of a slot: it is free, and a full table is told again.
    void close(int slot);
    // The user of a slot's window; null for a slot outside the table.
    const std::string* userOf(int slot) const;
    // True the first time a whisper finds every window taken, then not until a window closes.
    bool fullToBeTold();

private:
    bool inTable(int slot) const { return slot >= 0 && static_cast<std::size_t>(slot) < table_.size(); }

    std::vector<WhisperWindow> table_;
    bool fullTold_ = false;
};

}  // namespace morva
