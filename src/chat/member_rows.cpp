/*
 * Forwards the channel model's observer callbacks to the member view, turning the model's 0-based
 * positions into the view's 1-based rows and each member into a styled row. SelectedMember maps
 * the view's selection back to the model with the same offset.
 */
#include "chat/member_rows.h"

#include "chat/chat.h"
#include "output/palette.h"

namespace morva {

namespace {

// Rows count from 1.
int rowAt(std::size_t position) {
    return static_cast<int>(position) + 1;
}

}  // namespace

void MemberRows::memberAdded(std::size_t position, const Member& member) {
    view_.insertRow(rowAt(position), rowOf(member));
}

void MemberRows::memberRemoved(std::size_t position) {
    view_.removeRow(rowAt(position));
}

void MemberRows::memberUpdated(std::size_t position, const Member& member) {
    view_.restyleRow(rowAt(position), rowOf(member));
}

void MemberRows::membersCleared() {
    view_.clear();
}

std::optional<std::string> MemberRows::SelectedMember() const {
    const int row = view_.selectedRow();
    const ChannelMembers& members = chat_.channel().ChannelUsers();
    // A row below 1 or past the last member matches no member, so the result is nullopt.
    if (row < 1 || static_cast<std::size_t>(row) > members.size()) return std::nullopt;
    return members[static_cast<std::size_t>(row - 1)].name;
}

MemberRow MemberRows::rowOf(const Member& member) const {
    MemberRow row{member.name,
                  member.icon,
                  member.name + " " + FlagsText(member.flags) + " " + member.product.tag(),
                  {},
                  false};
    // The icon decides first, in this order; the own-name colour applies only to a member with
    // none of these three icons. The row text is the name, the flags text and the product tag,
    // separated by blanks.
    if (member.icon == OperatorIcon) {
        row.color = ColorOperator;
        row.bold = true;
    } else if (member.icon == SquelchedIcon) {
        row.color = ColorError;
    } else if (member.icon == FlagOneIcon) {
        row.color = ColorPaleCyan;
    } else if (chat_.IsOwnName(member.name)) {
        row.color = ColorOwnName;
    }
    return row;
}

}  // namespace morva
