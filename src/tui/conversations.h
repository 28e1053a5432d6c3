#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tui/pane_scroll.h"
#include "tui/tui_pane.h"

namespace morva {

// The whisper conversations of the full-screen UI: one for each whisper window the core opens, by the
// window's slot, in the order of their slots. One of them, or the channel, is shown; a conversation
// that gets a line while it is not shown is marked unread until it is.
class Conversations {
public:
    struct Conversation {
        std::string caption;
        TuiPane pane;
        PaneScroll scroll;
        bool open = false;
        bool unread = false;
    };
    // No conversation: the channel is shown.
    static constexpr int Channel = -1;

    explicit Conversations(std::function<void()> changed) : changed_(std::move(changed)) {}

    // The core opened the window of a slot (anew, for another partner perhaps): it starts empty.
    void open(int slot, const std::string& caption);
    // The operator closed it; the channel is shown if it was.
    void close(int slot);
    // The pane of a slot's window, made on first use.
    TuiPane& pane(int slot);

    // The slots of the open conversations, in order.
    std::vector<int> openSlots() const;
    int shown() const { return shown_; }
    // Shows a slot's conversation (Channel for the channel), if it is open.
    void show(int slot);
    // The conversation so many places after (or before) the one shown, the channel counted first.
    void cycle(int by);
    Conversation* shownConversation();
    const Conversation* find(int slot) const;

private:
    Conversation& at(int slot);

    std::function<void()> changed_;
    std::map<int, std::unique_ptr<Conversation>> slots_;
    int shown_ = Channel;
};

}  // namespace morva
