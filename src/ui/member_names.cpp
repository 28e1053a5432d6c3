/*
 * Lists the channel's member names as display text, in channel order, for the input line's
 * completions.
 */
#include "ui/member_names.h"

#include "chat/chat.h"
#include "platform/display_text.h"

namespace morva {

QStringList MemberNames(const Chat& chat) {
    QStringList names;
    for (const Member& member : chat.channel().ChannelUsers())
        names.append(QString::fromStdString(DisplayText(member.name)));
    return names;
}

}  // namespace morva
