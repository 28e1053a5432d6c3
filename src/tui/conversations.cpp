/*
 * Keeps the whisper conversations by slot, and which one is shown, with Channel meaning the
 * channel itself. Each conversation is created on first use with its own pane. Every change,
 * including a line added to any pane, is reported through changed_. A conversation is never
 * removed; close only marks it closed.
 */
#include "tui/conversations.h"

#include <algorithm>

namespace morva {

Conversations::Conversation& Conversations::at(int slot) {
    std::unique_ptr<Conversation>& conversation = slots_[slot];
    if (!conversation) {
        conversation = std::make_unique<Conversation>();
        // The listener captures the slot, not the conversation, and looks it up again. A change to
        // an open conversation that is not on screen marks it unread, unless the pane is left
        // empty.
        conversation->pane.setChangeListener([this, slot] {
            Conversation& changed = *slots_[slot];
            if (changed.open && shown_ != slot && changed.pane.lineCount() > 0) changed.unread = true;
            changed_();
        });
    }
    return *conversation;
}

void Conversations::open(int slot, const std::string& caption) {
    Conversation& conversation = at(slot);
    conversation.caption = caption;
    conversation.open = true;
    conversation.unread = false;
    conversation.scroll = PaneScroll{};
    conversation.pane.clear();
    changed_();
}

void Conversations::close(int slot) {
    if (const auto found = slots_.find(slot); found != slots_.end()) found->second->open = false;
    if (shown_ == slot) shown_ = Channel;
    changed_();
}

TuiPane& Conversations::pane(int slot) {
    return at(slot).pane;
}

std::vector<int> Conversations::openSlots() const {
    std::vector<int> slots;
    for (const auto& [slot, conversation] : slots_)
        if (conversation->open) slots.push_back(slot);
    return slots;
}

void Conversations::show(int slot) {
    const Conversation* conversation = find(slot);
    if (slot != Channel && (!conversation || !conversation->open)) return;
    shown_ = slot;
    if (Conversation* shown = shownConversation()) shown->unread = false;
    changed_();
}

void Conversations::cycle(int by) {
    std::vector<int> order{Channel};
    for (const int slot : openSlots()) order.push_back(slot);
    const auto here = std::ranges::find(order, shown_);
    const int at = here == order.end() ? 0 : static_cast<int>(here - order.begin());
    const int count = static_cast<int>(order.size());
    // The double modulo keeps the index in range for a negative by. With 3 entries, at 0 and by -1
    // give ((-1 % 3) + 3) % 3 = 2, the last open slot.
    show(order[static_cast<std::size_t>(((at + by) % count + count) % count)]);
}

Conversations::Conversation* Conversations::shownConversation() {
    return shown_ == Channel ? nullptr : &at(shown_);
}

const Conversations::Conversation* Conversations::find(int slot) const {
    const auto found = slots_.find(slot);
    return found == slots_.end() ? nullptr : found->second.get();
}

}  // namespace morva
