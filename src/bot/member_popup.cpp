/*
 * The member-list popup's entries form one static table, built on first use. Each entry's run
 * adapts a moderation action on the Chat to a callback taking the Bot. WhyMemberPopupEntryIdle
 * looks an entry's command word up among the core popup commands to say why the entry does nothing
 * now.
 */
#include "bot/member_popup.h"

#include "bot/bot.h"
#include "chat/whisper_window_actions.h"
#include "moderation/command_registry.h"
#include "moderation/member_actions.h"

namespace morva {

namespace {

// The action is a template argument, so each instantiation is a plain function that fits the
// entry's void(*)(Bot&) pointer.
template <void (*Action)(Chat&)>
void OnChat(Bot& bot) {
    Action(bot.chat);
}

}  // namespace

const std::vector<MemberPopupEntry>& MemberPopupEntries() {
    static const std::vector<MemberPopupEntry> entries{
        {"designateMember", "Designate", OnChat<DesignateSelected>, 0, "designate"},
        {"kickMember", "Kick", OnChat<KickSelected>, 0, "kick"},
        {"banMember", "Ban", OnChat<BanSelected>, 0, "ban"},
        {"addToAccessList", "Add to acceslist", OnChat<AddSelectedToAccessList>, 1},
        {"removeFromAccessList", "Remove from acceslist", OnChat<RemoveSelectedFromAccessList>, 1},
        {"addToSafeList", "Add to safelist", OnChat<AddSelectedToSafeList>, 2},
        {"removeFromSafeList", "Remove from safelist", OnChat<RemoveSelectedFromSafeList>, 2},
        {"whisperWindow", "Whisper Window", OnChat<WhisperToSelected>, 3},
    };
    return entries;
}

std::string_view WhyMemberPopupEntryIdle(const Bot& bot, const MemberPopupEntry& entry) {
    const CommandEntry* command =
        entry.command.empty() ? nullptr : CoreCommands().find(Source::Popup, entry.command);
    // A word the registry does not know is treated like no word, and the entry may be chosen.
    if (command && command->needsOperator && !bot.chat.IsBotOp())
        return "The bot holds no operator status in this channel.";
    return {};
}

}  // namespace morva
