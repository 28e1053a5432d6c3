#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chat/channel_members.h"
#include "platform/channel_name.h"

namespace morva {

// Hears every change of the channel's members, with the position (from 0) of the member it touches.
class ChannelObserver {
public:
    virtual ~ChannelObserver() = default;
    virtual void memberAdded(std::size_t position, const Member& member) = 0;
    virtual void memberRemoved(std::size_t position) = 0;
    virtual void memberUpdated(std::size_t position, const Member& member) = 0;
    virtual void membersCleared() = 0;
};

// The channel the bot is in: its name, its members in the order the member list shows them, and the
// bans the bot carried out there. It is the truth that every view mirrors, through its observer.
// Members are found by their exact name, as the server spells it, except where noted.
class ChannelModel {
public:
    static constexpr std::int16_t MaxBanCount = 32767;

    void setObserver(ChannelObserver& observer) { observer_ = &observer; }

    const ChannelName& CurrentChannel() const { return channel_; }
    const ChannelMembers& ChannelUsers() const { return members_; }
    // Bans the bot carried out since the last user joined.
    std::int16_t BanCount() const { return banCount_; }

    // Entering a channel: its name, and an empty list that the following members fill.
    void enter(ChannelName channel);
    // Adds a member at the end; a name already present gets a second one.
    void AddUser(const std::string& name, UserFlags flags, const ProductCode& product, std::int32_t ping = 0);
    // Removes the first member of that name.
    void RemoveUser(const std::string& name);
    // Gives the first member of that name (any case) new flags; it keeps its place in the list.
    void UpdateUser(const std::string& name, UserFlags flags);
    // Empties the list and keeps the channel's name: on entering a channel, and when the connection ends.
    void ClearChannel();

    // A user joined: the count of bans starts again.
    void resetBanCount() { banCount_ = 0; }
    // The bot banned someone; the count stops at MaxBanCount.
    void countBan();

    // The position of the first member whose name equals name in any case.
    std::optional<std::size_t> FindMember(std::string_view name) const;
    // The flag bits of the first member of that name; 0 when there is none.
    std::uint32_t GetFlags(std::string_view name) const;
    // Whether the bot, called ownName, holds operator status: a member of its name in any case carries
    // the operator bit, whatever its other flags.
    bool IsBotOp(std::string_view ownName) const;

private:
    ChannelName channel_;
    ChannelMembers members_;
    std::int16_t banCount_ = 0;
    ChannelObserver* observer_ = nullptr;
};

// The member-list icons that flags choose over the product's.
constexpr std::int16_t OperatorIcon = 1;
constexpr std::int16_t SquelchedIcon = 14;
constexpr std::int16_t FlagOneIcon = 16;

// The member-list icon: by product, then overridden by squelch, operator and flag 0x01.
std::int16_t GetIcon(UserFlags flags, const ProductCode& product);
// The short text a face without pictures shows for an icon: the product's code, or a mark for an
// operator ("@"), a squelched member ("x"), flag 0x01 ("*") and an unknown product ("?").
std::string_view IconTag(std::int16_t icon);

}  // namespace morva
