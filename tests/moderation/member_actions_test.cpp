/*
 * Tests the member-pane actions, which work on the member in the selected row. Designate, kick and
 * ban send one line on the active connection, but only with operator status and a member selected.
 * The list actions change the access and safe lists and their files without operator status and
 * send nothing. The pane-clearing actions and favourite-channel joins are checked here too.
 */
#include "moderation/member_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat.h"
#include "moderation/commands.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "support/moderation_fixture.h"
#include "support/preset_list.h"

namespace morva {
namespace {

using testing::Preset;

using Lines = std::vector<std::string>;

// Rows count from 1, so row 2 is Joe and row 5 is Helper; row 0 acts as no selection.
class MemberActions : public testing::ModerationFixture {
protected:
    // Rows: MorvaBot, Joe, Jim, Friend, Helper.
    void selectRow(int row) { members.select(row); }
};

// Each of the twelve combinations refills the channel and clears the socket, so an earlier click
// can't carry over to the next.
TEST_F(MemberActions, ServerEntriesNeedOperatorStatusAndASelection) {
    const struct {
        void (*click)(Chat&);
        const char* line;
    } entries[] = {
        {DesignateSelected, "/designate Joe\r\n"},
        {KickSelected, "/kick Joe - Morva Kick -\r\n"},
        {BanSelected, "/ban Joe - Morva Ban -\r\n"},
    };
    for (const bool op : {true, false}) {
        for (const int row : {2, 0}) {
            for (const auto& entry : entries) {
                SCOPED_TRACE(std::string(entry.line) + (op ? " op" : " no op") + " row " +
                             std::to_string(row));
                bot.chat.channel().ClearChannel();
                fillChannel(op);
                selectRow(row);
                sockets.made[0]->sent.clear();
                entry.click(bot.chat);
                // Only with op and a real row is the one line sent; nothing is ever printed.
                EXPECT_EQ(sent(), op && row != 0 ? Lines{entry.line} : Lines{});
                EXPECT_TRUE(chat.text().empty());
            }
        }
    }
}

// The member-pane kick's reason follows one blank, while the same kick through the "!kick" trigger
// has two.
TEST_F(MemberActions, KickHasOneBlankBeforeItsReasonWhereTheCommandHasTwo) {
    fillChannel(true);
    selectRow(2);
    KickSelected(bot.chat);
    CheckTrigger(bot.chat, "Boss", "!kick Joe");
    EXPECT_EQ(sent(), (Lines{"/kick Joe - Morva Kick -\r\n", "/kick Joe  - Morva Kick -\r\n"}));
}

// Unlike the typed commands, the pane kicks and bans safe members (Friend, Helper) and sends "J*"
// literally instead of matching names.
TEST_F(MemberActions, KickAndBanTakeSafeMembersAndNamesWithStarsAsThey) {
    fillChannel(true);
    bot.chat.channel().AddUser("J*", UserFlags{}, ProductCode("STAR"));
    selectRow(4);
    BanSelected(bot.chat);
    selectRow(5);
    KickSelected(bot.chat);
    selectRow(6);
    KickSelected(bot.chat);
    EXPECT_EQ(sent(), (Lines{"/ban Friend - Morva Ban -\r\n", "/kick Helper - Morva Kick -\r\n",
                             "/kick J* - Morva Kick -\r\n"}));
}

// Net result of the five clicks: Joe is added, Helper is removed, and Friend leaves the safe list.
// The access file is rewritten to hold only "Joe\r\n".
TEST_F(MemberActions, ListEntriesWorkWithoutOperatorStatusAndSendNothing) {
    fillChannel(false);
    profile.write("acces.bot", "Helper\r\n");
    selectRow(2);
    AddSelectedToAccessList(bot.chat);
    AddSelectedToSafeList(bot.chat);
    selectRow(5);
    AddSelectedToAccessList(bot.chat);
    RemoveSelectedFromAccessList(bot.chat);
    selectRow(4);
    RemoveSelectedFromSafeList(bot.chat);
    EXPECT_EQ(coloredLines(),
              (Lines{"status|Bot: Joe added to acceslist.", "status|Bot: Joe already in safelist.",
                     "status|Bot: Helper already in acceslist.", "status|Bot: Helper removed from acceslist.",
                     "status|Bot: Friend removed from safelist."}));
    EXPECT_EQ(bot.settings.accesNames().entries(), (Lines{"Joe"}));
    EXPECT_TRUE(bot.settings.safeNames().entries().empty());
    EXPECT_EQ(profile.read("acces.bot"), "Joe\r\n");
    EXPECT_TRUE(sent().empty());
}

// A member safe only through "j*" gets the removal message, but the pattern stays, so Joe remains
// safe.
TEST_F(MemberActions, RemovingFromTheSafeListAMemberSafeOnlyThroughAPatternChangesNothing) {
    fillChannel(true);
    Preset(bot.settings.safeNames(), {"j*"});
    selectRow(2);
    RemoveSelectedFromSafeList(bot.chat);
    EXPECT_EQ(chatLines(), (Lines{"Bot: Joe removed from safelist."}));
    EXPECT_EQ(bot.settings.safeNames().entries(), (Lines{"j*"}));
}

// With no row selected, no action sends, prints or changes a list, and safelist.bot is never
// written.
TEST_F(MemberActions, EveryEntryDoesNothingWithoutASelection) {
    fillChannel(true);
    profile.write("acces.bot", "Helper\r\n");
    for (auto click : {DesignateSelected, KickSelected, BanSelected, AddSelectedToAccessList,
                       RemoveSelectedFromAccessList, AddSelectedToSafeList, RemoveSelectedFromSafeList})
        click(bot.chat);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(chat.text().empty());
    EXPECT_EQ(bot.settings.accesNames().entries(), (Lines{"Helper"}));
    EXPECT_EQ(bot.settings.safeNames().entries(), (Lines{"Friend"}));
    EXPECT_FALSE(profile.exists("safelist.bot"));
}

// After the reconnect, the ban must reach the second socket, not the closed first one.
TEST_F(MemberActions, SendsGoOnTheActiveConnection) {
    reconnectOnSocket1();
    fillChannel(true);
    selectRow(3);
    BanSelected(bot.chat);
    EXPECT_EQ(sockets.made[1]->sent, (Lines{"/ban Jim - Morva Ban -\r\n"}));
}

// Clearing one pane must not touch the other, and lines added later still show in the cleared
// pane.
TEST_F(MemberActions, ClearingOnePaneLeavesTheOther) {
    AddChat(bot.output, {{ColorWhite, "chat"}});
    AddChat(bot.output, whispers, {{ColorWhite, "whisper"}});
    ClearChatPane(bot.chat);
    EXPECT_TRUE(chat.paneLines().empty());
    EXPECT_EQ(whispers.paneLines().size(), 1u);
    AddChat(bot.output, {{ColorWhite, "again"}});
    ClearWhispersPane(bot.chat);
    EXPECT_TRUE(whispers.paneLines().empty());
    EXPECT_EQ(chatLines(), (Lines{"again"}));
}

// Entries 0 to 4 each send a join, even the empty third one ("/join "). Entries 5 and -1 are
// outside the list and send nothing, and no join is echoed.
TEST_F(MemberActions, FavouritesJoinTheirChannelWithoutEcho) {
    config.FavChannels = {"Lobby", "Op Test", "", "Clan X", "Last"};
    for (int entry = 0; entry < 5; ++entry) JoinFavoriteChannel(bot.chat, entry);
    JoinFavoriteChannel(bot.chat, 5);
    JoinFavoriteChannel(bot.chat, -1);
    EXPECT_EQ(sent(), (Lines{"/join Lobby\r\n", "/join Op Test\r\n", "/join \r\n", "/join Clan X\r\n",
                             "/join Last\r\n"}));
    EXPECT_TRUE(chat.text().empty());
}

TEST_F(MemberActions, FavouritesSendNothingWhileDisconnected) {
    config.FavChannels[0] = "Lobby";
    sockets.made[0]->peerClose();
    sockets.made[0]->sent.clear();
    JoinFavoriteChannel(bot.chat, 0);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace morva
