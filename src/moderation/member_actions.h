#pragma once

namespace morva {

class Chat;

// The member list popup's entries, on the selected member; with no member selected they do nothing.
void DesignateSelected(Chat& chat);
void KickSelected(Chat& chat);
void BanSelected(Chat& chat);
void AddSelectedToAccessList(Chat& chat);
void RemoveSelectedFromAccessList(Chat& chat);
void AddSelectedToSafeList(Chat& chat);
void RemoveSelectedFromSafeList(Chat& chat);

// The "Bot" menu's pane entries and the favourite channels (entry 0 to 4).
void ClearChatPane(Chat& chat);
void ClearWhispersPane(Chat& chat);
void JoinFavoriteChannel(Chat& chat, int entry);

}  // namespace morva
