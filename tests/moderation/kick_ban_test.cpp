/*
 * Checks how KickUser, BanUser and the chat kick and ban words turn a target into lines. The first
 * blank splits the name from the reason, a missing reason becomes a default after two blanks, and
 * safe or access names are skipped. A pattern with * or ? reaches matching channel members in
 * member-list order, and comma-blank lists split into pieces. The fixture first adds the bot
 * itself as a member with flags 0x2, so the bot is the first member in every channel here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat.h"
#include "moderation/commands.h"
#include "support/moderation_fixture.h"
#include "support/packets.h"
#include "support/preset_list.h"

namespace morva {
namespace {

using testing::Preset;

using Lines = std::vector<std::string>;

class KickAndBan : public testing::ModerationFixture {
protected:
    KickAndBan() { bot.chat.channel().AddUser("MorvaBot", UserFlags{0x2}, ProductCode("CHAT")); }

    void addMembers(std::initializer_list<const char*> names) {
        for (const char* name : names) bot.chat.channel().AddUser(name, UserFlags{}, ProductCode("STAR"));
    }
};

// A bare name gets the default reason joined by two blanks.
TEST_F(KickAndBan, ANameWithoutReasonGetsTheDefaultReasonAfterTwoBlanks) {
    KickUser(bot.chat, "Joe");
    BanUser(bot.chat, "Joe");
    EXPECT_EQ(sent(), (Lines{"/kick Joe  - Morva Kick -\r\n", "/ban Joe  - Morva Ban -\r\n"}));
}

TEST_F(KickAndBan, EverythingAfterTheFirstBlankIsTheReason) {
    // Trailing blanks and doubled blanks stay in the reason. "Joe " keeps its empty reason instead
    // of getting the default.
    KickUser(bot.chat, "Joe spamming  the channel ");
    KickUser(bot.chat, "Joe ");
    EXPECT_EQ(sent(), (Lines{"/kick Joe spamming  the channel \r\n", "/kick Joe \r\n"}));
}

TEST_F(KickAndBan, SafeNamesAreSparedWhetherListedByNamePatternOrAccess) {
    Preset(bot.settings.safeNames(), {"friend", "*bot"});
    // "FRIEND" matches "friend" in any letter case, and "RoboBot" matches "*bot". "helper" and
    // "BOSS" are spared through access, and an empty name sends nothing.
    for (const char* name : {"FRIEND", "RoboBot", "helper", "BOSS", ""}) KickUser(bot.chat, name);
    EXPECT_TRUE(sent().empty());
}

TEST_F(KickAndBan, ANameIsKickedWhetherOrNotItIsInTheChannel) {
    KickUser(bot.chat, "Ghost");
    EXPECT_EQ(sent(), (Lines{"/kick Ghost  - Morva Kick -\r\n"}));
}

// "J*" must match from the start, so "Mojo" is left out, and "Jack" is spared by the safe list.
TEST_F(KickAndBan, APatternKicksEveryUnsafeMemberInListOrder) {
    addMembers({"Jim", "alice", "Joe", "Jack", "joanna", "Mojo"});
    Preset(bot.settings.safeNames(), {"jack"});
    KickUser(bot.chat, "J* off you go");
    EXPECT_EQ(sent(),
              (Lines{"/kick Jim off you go\r\n", "/kick Joe off you go\r\n", "/kick joanna off you go\r\n"}));
}

TEST_F(KickAndBan, AMemberWhoseFlagsChangeKeepsItsPlaceInTheListOrder) {
    addMembers({"Ann", "Bea", "Cat"});
    // The flag change uses lower case and still finds "Ann"; the kicks that follow show she keeps
    // her place.
    bot.chat.channel().UpdateUser("ann", UserFlags{0x10});
    KickUser(bot.chat, "?*");
    EXPECT_EQ(sent(), (Lines{"/kick MorvaBot  - Morva Kick -\r\n", "/kick Ann  - Morva Kick -\r\n",
                             "/kick Bea  - Morva Kick -\r\n", "/kick Cat  - Morva Kick -\r\n"}));
}

// "*" takes the bot and Joe, skips Friend and Helper, and drops the bot too once "morvabot" is
// safe-listed.
TEST_F(KickAndBan, StarTakesTheBotItselfUnlessItIsSafe) {
    addMembers({"Joe", "Friend", "Helper"});
    BanUser(bot.chat, "*");
    EXPECT_EQ(sent(), (Lines{"/ban MorvaBot  - Morva Ban -\r\n", "/ban Joe  - Morva Ban -\r\n"}));
    sockets.made[0]->sent.clear();
    bot.settings.safeNames().append("morvabot");
    BanUser(bot.chat, "*");
    EXPECT_EQ(sent(), (Lines{"/ban Joe  - Morva Ban -\r\n"}));
}

// "[" and "#" match only themselves, so "xJoe" and "11abc" are not kicked.
TEST_F(KickAndBan, PatternCharactersOfNamesStandForThemselves) {
    addMembers({"[x]Joe", "xJoe", "#1abc", "11abc"});
    KickUser(bot.chat, "[x]*");
    KickUser(bot.chat, "#1*");
    EXPECT_EQ(sent(), (Lines{"/kick [x]Joe  - Morva Kick -\r\n", "/kick #1abc  - Morva Kick -\r\n"}));
}

TEST_F(KickAndBan, APatternMatchingNoMemberSendsNothing) {
    addMembers({"Joe"});
    KickUser(bot.chat, "z*");
    bot.chat.channel().ClearChannel();
    KickUser(bot.chat, "*");
    EXPECT_TRUE(sent().empty());
}

// Only a comma followed by a blank splits, so "a,b" stays one name and empty pieces are dropped. A
// reason stays with its own piece, and a piece without one gets the default.
TEST_F(KickAndBan, ListsAreSplitAtCommaBlankAndEachPieceKeepsItsReason) {
    addMembers({"alice", "Adam", "Anna", "bob"});
    Preset(bot.settings.safeNames(), {"anna"});
    CheckTrigger(bot.chat, "Boss", "!ban a*, b");
    EXPECT_EQ(sent(), (Lines{"/ban alice  - Morva Ban -\r\n", "/ban Adam  - Morva Ban -\r\n",
                             "/ban b  - Morva Ban -\r\n"}));
    sockets.made[0]->sent.clear();
    CheckTrigger(bot.chat, "Boss", "!ban joe go away, now");
    EXPECT_EQ(sent(), (Lines{"/ban joe go away\r\n", "/ban now  - Morva Ban -\r\n"}));
    sockets.made[0]->sent.clear();
    CheckTrigger(bot.chat, "Boss", "!kick a,b, , c, ");
    EXPECT_EQ(sent(), (Lines{"/kick a,b  - Morva Kick -\r\n", "/kick c  - Morva Kick -\r\n"}));
}

// In binary mode, each line goes out without its "\r\n", ending in a NUL, inside a packet of type
// 0x0E.
TEST_F(KickAndBan, BinaryModeSendsEachLineAsAChatCommandWithoutItsLineEnd) {
    connect(true);
    KickUser(bot.chat, "Joe");
    EXPECT_EQ(sent(), (Lines{testing::Packet('\x0E', std::string("/kick Joe  - Morva Kick -") + '\0')}));
}

}  // namespace
}  // namespace morva
