#pragma once

#include <optional>
#include <string>

#include "chat/channel_model.h"
#include "platform/member_view.h"

namespace morva {

class Chat;

// Keeps the visible member list a mirror of the channel model, row for member in the same order: each
// row coloured and weighted by its member's icon, the bot's own name in its own colour.
class MemberRows : public ChannelObserver {
public:
    MemberRows(const Chat& chat, MemberView& view) : chat_(chat), view_(view) {}

    void memberAdded(std::size_t position, const Member& member) override;
    void memberRemoved(std::size_t position) override;
    void memberUpdated(std::size_t position, const Member& member) override;
    void membersCleared() override;

    // The name of the member the operator selected in the list, if any.
    std::optional<std::string> SelectedMember() const;

private:
    MemberRow rowOf(const Member& member) const;

    const Chat& chat_;
    MemberView& view_;
};

}  // namespace morva
