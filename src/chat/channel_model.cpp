/*
 * Holds the channel's name, members and ban count, and picks each member's list icon. Every member
 * change goes to ChannelMembers first and is then reported to the observer, if one is set, with
 * the member's position from 0. GetIcon reads the product table by code and IconTag reads it by
 * icon.
 */
#include "chat/channel_model.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morva {

namespace {

constexpr std::int16_t OtherProductIcon = 12;

struct ProductIcon {
    std::string_view code;
    std::int16_t icon;
};

// Both lookups scan this table in order and take the first match.
constexpr std::array<ProductIcon, 14> ProductIcons{{{"CHAT", 2},
                                                    {"DRTL", 3},
                                                    {"DSHR", 21},
                                                    {"D2XP", 13},
                                                    {"STAR", 6},
                                                    {"SEXP", 9},
                                                    {"SSHR", 7},
                                                    {"W2BN", 10},
                                                    {"D2DV", 5},
                                                    {"JSTR", 11},
                                                    {"BRX", 14},
                                                    {"WAR3", 15},
                                                    {"W3XP", 19},
                                                    {"UKWN", 20}}};

}  // namespace

std::int16_t GetIcon(UserFlags flags, const ProductCode& product) {
    // Squelch counts only when the bits are exactly Squelched, or Squelched plus NoUdp. Squelched
    // together with Blizzard, for instance, falls through to the operator test and then to the
    // product.
    if (flags.bits == Bits(UserFlag::Squelched) || flags.bits == (UserFlag::Squelched | UserFlag::NoUdp))
        return SquelchedIcon;
    if (flags.isOperator()) return OperatorIcon;
    // This is also an exact match: Blizzard with any other bit set gets no FlagOneIcon.
    if (flags.bits == Bits(UserFlag::Blizzard)) return FlagOneIcon;
    const auto known = std::ranges::find(ProductIcons, std::string_view(product.code()), &ProductIcon::code);
    return known == ProductIcons.end() ? OtherProductIcon : known->icon;
}

std::string_view IconTag(std::int16_t icon) {
    // The marks are tested before the table, so an icon number that is both a mark and a table
    // entry gives the mark.
    switch (icon) {
        case OperatorIcon:
            return "@";
        case SquelchedIcon:
            return "x";
        case FlagOneIcon:
            return "*";
        case OtherProductIcon:
            return "?";
        default:
            break;
    }
    const auto known = std::ranges::find(ProductIcons, icon, &ProductIcon::icon);
    return known == ProductIcons.end() ? "?" : known->code;
}

void ChannelModel::enter(ChannelName channel) {
    channel_ = std::move(channel);
    // ClearChannel also tells the observer, so every view empties on entering a channel.
    ClearChannel();
}

void ChannelModel::AddUser(const std::string& name, UserFlags flags, const ProductCode& product,
                           std::int32_t ping) {
    const Member& member = members_.push_back(Member{name, flags, product, ping, GetIcon(flags, product)});
    // The new member is last, so its position is size()-1 after the push.
    if (observer_) observer_->memberAdded(members_.size() - 1, member);
}

void ChannelModel::RemoveUser(const std::string& name) {
    const auto position = members_.eraseFirst(name);
    // A name that is not present changes nothing and tells the observer nothing.
    if (position && observer_) observer_->memberRemoved(*position);
}

void ChannelModel::UpdateUser(const std::string& name, UserFlags flags) {
    // The name is found in any case here, unlike RemoveUser. The member keeps its position, so the
    // same index goes to the observer.
    const auto position = members_.findNoCase(name);
    if (!position) return;
    Member& member = members_[*position];
    member.flags = flags;
    // The icon is derived again from the new flags and the product stored by AddUser.
    member.icon = GetIcon(flags, member.product);
    if (observer_) observer_->memberUpdated(*position, member);
}

void ChannelModel::ClearChannel() {
    members_.clear();
    if (observer_) observer_->membersCleared();
}

void ChannelModel::countBan() {
    // MaxBanCount is the int16_t maximum, so the guard keeps ++ from overflowing and the count
    // rests at 32767.
    if (banCount_ < MaxBanCount) ++banCount_;
}

std::optional<std::size_t> ChannelModel::FindMember(std::string_view name) const {
    return members_.findNoCase(name);
}

std::uint32_t ChannelModel::GetFlags(std::string_view name) const {
    const Member* member = members_.findExact(name);
    // A member whose flag bits are 0 looks the same as no member.
    return member ? member->flags.bits : 0;
}

bool ChannelModel::IsBotOp(std::string_view ownName) const {
    // Every member of that name is checked, not only the first.
    return std::ranges::any_of(members_.allNoCase(ownName),
                               [](const Member* member) { return member->flags.isOperator(); });
}

}  // namespace morva
