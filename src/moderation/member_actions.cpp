#include "moderation/member_actions.h"

#include <string>

#include "chat/channel_users.h"
#include "chat/chat.h"
#include "chat/input_line.h"
#include "moderation/commands.h"
#include "moderation/kick_ban.h"
#include "output/add_chat.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The operator's own choice: no safe list here, and the selected name exactly as it is.
void sendOnSelected(Chat& chat, std::string_view command, std::string_view reason) {
    if (!IsBotOp(chat)) return;
    if (const auto name = SelectedMember(chat)) ActOnMember(chat, command, *name, reason);
}

void localOnSelected(Chat& chat, const std::string& command) {
    if (const auto name = SelectedMember(chat)) LocalCommand(chat, command + *name);
}

}  // namespace

void DesignateSelected(Chat& chat) {
    sendOnSelected(chat, "/designate ", "");
}

void KickSelected(Chat& chat) {
    sendOnSelected(chat, "/kick ", KickReason);
}

void BanSelected(Chat& chat) {
    sendOnSelected(chat, "/ban ", BanReason);
}

void AddSelectedToAccessList(Chat& chat) {
    localOnSelected(chat, "/add ");
}

void RemoveSelectedFromAccessList(Chat& chat) {
    localOnSelected(chat, "/remove ");
}

void AddSelectedToSafeList(Chat& chat) {
    localOnSelected(chat, "/safeadd ");
}

void RemoveSelectedFromSafeList(Chat& chat) {
    localOnSelected(chat, "/saferem ");
}

void ClearChatPane(Chat& chat) {
    chat.output.rtbChat.clear();
}

void ClearWhispersPane(Chat& chat) {
    chat.output.rtbWhispers.clear();
}

void JoinFavoriteChannel(Chat& chat, int entry) {
    const auto& channels = chat.settings.BotConfig.FavChannels;
    if (entry < 0 || static_cast<std::size_t>(entry) >= channels.size()) return;
    SendUserLine(chat, "/join " + channels[static_cast<std::size_t>(entry)]);
}

}  // namespace morva
