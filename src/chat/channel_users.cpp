/*
 * Keeps Chat::ChannelUsers and chat.memberView in step through free functions. Each change is made
 * to the members first and then mirrored to the view. View rows count from 1, so the member at
 * position p is row p+1. GetIcon derives a member's icon from its flag bits and its bracketed
 * product text, and rowOf turns a member into a styled row.
 */
#include "chat/channel_users.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chat/chat.h"
#include "output/palette.h"
#include "platform/member_view.h"

namespace morva {

namespace {

constexpr std::int16_t OperatorIcon = 1;
constexpr std::int16_t SquelchedIcon = 14;
constexpr std::int16_t FlagOneIcon = 16;
constexpr std::int16_t OtherProductIcon = 12;

struct ProductIcon {
    std::string_view product;
    std::int16_t icon;
};

// This table is keyed by the product text with its brackets, so "CHAT" without them is not found.
constexpr std::array<ProductIcon, 14> ProductIcons{{{"[CHAT]", 2},
                                                    {"[DRTL]", 3},
                                                    {"[DSHR]", 21},
                                                    {"[D2XP]", 13},
                                                    {"[STAR]", 6},
                                                    {"[SEXP]", 9},
                                                    {"[SSHR]", 7},
                                                    {"[W2BN]", 10},
                                                    {"[D2DV]", 5},
                                                    {"[JSTR]", 11},
                                                    {"[BRX]", 14},
                                                    {"[WAR3]", 15},
                                                    {"[W3XP]", 19},
                                                    {"[UKWN]", 20}}};

// The row of a member: colour and weight by its icon, the bot's own name in its own colour.
MemberRow rowOf(const Chat& chat, const Member& member) {
    // The row text joins name, flag text and product with single spaces; the colour starts empty
    // and the row starts not bold.
    MemberRow row{
        member.name, member.icon, member.name + " " + member.flags.text + " " + member.product, {}, false};
    // The icon tests come before the own-name test, so a bot that is operator, squelched or
    // flagged shows that colour, not ColorOwnName.
    if (member.icon == OperatorIcon) {
        row.color = ColorOperator;
        row.bold = true;
    } else if (member.icon == SquelchedIcon) {
        row.color = ColorError;
    } else if (member.icon == FlagOneIcon) {
        row.color = ColorPaleCyan;
    } else if (chat.IsOwnName(member.name)) {
        row.color = ColorOwnName;
    }
    return row;
}

}  // namespace

std::int16_t GetIcon(std::uint32_t flags, const std::string& product) {
    // Squelch needs the exact bits (FlagSquelched, or FlagSquelched|FlagNoUdp). Operator is any
    // set FlagOperator bit, and FlagBlizzard must stand alone.
    if (flags == FlagSquelched || flags == (FlagSquelched | FlagNoUdp)) return SquelchedIcon;
    if (flags & FlagOperator) return OperatorIcon;
    if (flags == FlagBlizzard) return FlagOneIcon;
    const auto known = std::ranges::find(ProductIcons, std::string_view(product), &ProductIcon::product);
    return known == ProductIcons.end() ? OtherProductIcon : known->icon;
}

void AddUser(Chat& chat, const std::string& name, const UserFlags& flags, const std::string& product,
             std::int32_t ping) {
    const Member& member =
        chat.ChannelUsers.push_back(Member{name, flags, product, ping, GetIcon(flags.bits, product)});
    // After the push, size() equals the new member's position plus 1, which is its row.
    chat.memberView.insertRow(static_cast<int>(chat.ChannelUsers.size()), rowOf(chat, member));
}

void RemoveUser(Chat& chat, const std::string& name) {
    const auto position = chat.ChannelUsers.eraseFirst(name);
    if (!position) return;
    // The position from eraseFirst is from 0; the view's row is one more.
    chat.memberView.removeRow(static_cast<int>(*position) + 1);
}

void UpdateUser(Chat& chat, const std::string& name, const UserFlags& flags) {
    // The lookup is in any case, so the row to restyle is the found position plus 1.
    const int position = FindMember(chat, name);
    if (position < 0) return;
    Member& member = chat.ChannelUsers[static_cast<std::size_t>(position)];
    member.flags = flags;
    member.icon = GetIcon(flags.bits, member.product);
    chat.memberView.restyleRow(position + 1, rowOf(chat, member));
}

void ClearChannel(Chat& chat) {
    chat.ChannelUsers.clear();
    chat.memberView.clear();
}

int FindMember(const Chat& chat, const std::string& name) {
    const auto position = chat.ChannelUsers.findNoCase(name);
    return position ? static_cast<int>(*position) : -1;
}

std::optional<std::string> SelectedMember(const Chat& chat) {
    const int row = chat.memberView.selectedRow();
    // Row 0 and rows past the last member give nothing. Row r maps to member r-1, so with 3
    // members only rows 1 to 3 name one.
    if (row < 1 || static_cast<std::size_t>(row) > chat.ChannelUsers.size()) return std::nullopt;
    return chat.ChannelUsers[static_cast<std::size_t>(row - 1)].name;
}

std::uint32_t GetFlags(const Chat& chat, const std::string& name) {
    const Member* member = chat.ChannelUsers.findExact(name);
    return member ? member->flags.bits : 0;
}

bool IsBotOp(const Chat& chat) {
    // This is true if any entry of the bot's name, in any case, carries the operator bit.
    return std::ranges::any_of(chat.ChannelUsers.allNoCase(chat.CurrentName),
                               [](const Member* member) { return member->flags.isOperator(); });
}

}  // namespace morva
