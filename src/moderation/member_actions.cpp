/*
 * Runs the member list popup's and the Bot menu's actions on the chat. The popup's designate, kick
 * and ban are popup-source entries that need op. The list entries reuse the slash words, so they
 * keep those commands' rights and answers. runOnSelected looks up the entry, takes the selected
 * member's name, checks the rights and runs the command with that name as its argument. The pane
 * and favourite-channel entries act on the chat directly.
 */
#include "moderation/member_actions.h"

#include <string>

#include "chat/chat.h"
#include "chat/input_line.h"
#include "events/event_bus.h"
#include "moderation/command_registry.h"
#include "moderation/core_commands.h"
#include "moderation/kick_ban.h"
#include "output/add_chat.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The operator's own choice: no safe list here, and the selected name exactly as it is. The reason
// follows the name after a single blank.
void designate(const CommandCall& c) {
    ActOnMember(c.chat, requests::Designate{c.argument});
}

void kick(const CommandCall& c) {
    // The stored reason starts with that blank and substr(1) strips it, so KickReason must hold at
    // least one character; BanReason below is handled the same way.
    ActOnMember(c.chat, requests::Kick{c.argument, std::string(KickReason.substr(1))});
}

void ban(const CommandCall& c) {
    ActOnMember(c.chat, requests::Ban{c.argument, std::string(BanReason.substr(1))});
}

// Popup entries always need op and take an exact name; needsServer is left at the entry's default.
CommandEntry popup(std::string_view word, void (*run)(const CommandCall&), std::string_view summary) {
    return {Source::Popup,      {word}, Rights::Local, true, Argument::ExactName,
            AnswerTo::ChatPane, run,    summary};
}

void runOnSelected(Chat& chat, Source source, std::string_view word) {
    const CommandEntry* entry = CoreCommands().find(source, word);
    // An empty optional means no member is selected, and then nothing runs.
    const auto name = chat.memberRows().SelectedMember();
    if (name && CommandRegistry::allows(*entry, true, chat.IsBotOp())) RunCommand(chat, *entry, {}, *name);
}

}  // namespace

std::vector<CommandEntry> PopupCommands() {
    return {
        popup("designate", designate, "name the selected member the next operator"),
        popup("kick", kick, "kick the selected member"),
        popup("ban", ban, "ban the selected member"),
    };
}

void DesignateSelected(Chat& chat) {
    runOnSelected(chat, Source::Popup, "designate");
}

void KickSelected(Chat& chat) {
    runOnSelected(chat, Source::Popup, "kick");
}

void BanSelected(Chat& chat) {
    runOnSelected(chat, Source::Popup, "ban");
}

// The list entries are the operator's slash words on the selected name.
void AddSelectedToAccessList(Chat& chat) {
    // Going through the slash entry applies the same rights check and the same answer as typing
    // "/add name".
    runOnSelected(chat, Source::Slash, "add");
}

void RemoveSelectedFromAccessList(Chat& chat) {
    runOnSelected(chat, Source::Slash, "remove");
}

void AddSelectedToSafeList(Chat& chat) {
    runOnSelected(chat, Source::Slash, "safeadd");
}

void RemoveSelectedFromSafeList(Chat& chat) {
    runOnSelected(chat, Source::Slash, "saferem");
}

void ClearChatPane(Chat& chat) {
    chat.output().chatPane.clear();
    // Published after the clear, so listeners find the pane already empty; clearing the whispers
    // pane publishes nothing.
    chat.events().publish(events::ChatPaneCleared{});
}

void ClearWhispersPane(Chat& chat) {
    chat.output().whispersPane.clear();
}

void JoinFavoriteChannel(Chat& chat, int entry) {
    const auto& channels = chat.settings().config().FavChannels;
    // Out-of-range entries are ignored: with three favourites, entry 3 or -1 returns without
    // sending.
    if (entry < 0 || static_cast<std::size_t>(entry) >= channels.size()) return;
    SendUserLine(chat, requests::Join{channels[static_cast<std::size_t>(entry)]});
}

}  // namespace morva
