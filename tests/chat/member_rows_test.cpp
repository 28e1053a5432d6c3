/*
 * Tests that the channel's member records and the member list rows stay in step through add,
 * update, remove and clear. Each row's icon, tooltip, colour and bold follow the member's flags
 * and product, and whether the name is the bot's own. The "channel [count]" label is checked as
 * well. Records are compared as "name flags product" strings, and rows are numbered from 1.
 * UpdateUser finds a name in any letter case, while RemoveUser needs the exact spelling and takes
 * the first duplicate.
 */
#include "chat/member_rows.h"

#include <gtest/gtest.h>

#include "chat/chat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chat/event_processor.h"
#include "output/palette.h"
#include "sessions/user_flags.h"
#include "support/bot_fixture.h"
#include "support/member_events.h"

namespace morva::testing {
namespace {

using Records = std::vector<std::string>;

// A member as "name flags product".
struct Entry {
    const char* name;
    const char* flags;
    const char* product;
};

// Logs on as MorvaBot for the own-name styling and enters Foo, so the label reads "Foo [n]".
class MemberRowsTest : public BotFixture {
protected:
    MemberRowsTest() {
        bot.chat.loggedOnAs("MorvaBot");
        bot.chat.channel().enter("Foo");
    }

    // A member shown by the server, as the channel's events bring it.
    void add(const std::string& name, const std::string& flags, const std::string& product,
             std::int32_t ping = 0) {
        // Goes through ShowMember, the path channel events take, so the label count is refreshed
        // as well.
        ShowMember(bot.chat, name, flags, product, ping);
    }

    void event(EventId id, const std::string& name, const std::string& text = {}) {
        ChatEvent event;
        event.id = id;
        // An empty name is left unset, as for the Channel event, which carries only the new
        // channel name in its text.
        if (!name.empty()) event.name = name;
        event.text = text;
        ProcessEventLine(bot.chat, event);
    }

    void fill(const std::vector<Entry>& entries) {
        // Clearing first makes the given entries rows 1, 2 and so on.
        bot.chat.channel().ClearChannel();
        for (const Entry& e : entries) add(e.name, e.flags, e.product);
    }

    Records records() const {
        Records texts;
        for (const Member& m : bot.chat.channel().ChannelUsers())
            texts.push_back(m.name + " " + FlagsText(m.flags) + " " + m.product.tag());
        return texts;
    }

    Records rowNames() const {
        Records names;
        for (const MemberRow& row : members.rows()) names.push_back(row.name);
        return names;
    }
};

// The expected look of one member's row; an empty colour means the row has no colour of its own.
struct StyleCase {
    const char* name;
    const char* flags;
    const char* product;
    int icon;
    std::optional<Rgb> color;
    bool bold;
};

class RowStyle : public MemberRowsTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(RowStyle, FollowsTheIconAndTheOwnName) {
    const StyleCase& c = GetParam();
    // A plain neighbour added first puts the case in row 2. Row 1 then shows that styling one row
    // does not touch another.
    add("Other", "0000", "[CHAT]");
    add(c.name, c.flags, c.product);
    const MemberRow& row = members.row(2);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.icon, c.icon);
    EXPECT_EQ(row.toolTip, std::string(c.name) + " " + c.flags + " " + c.product);
    EXPECT_EQ(row.color, c.color);
    EXPECT_EQ(row.bold, c.bold);
    EXPECT_FALSE(members.row(1).color.has_value());
}

// Flags 0002 give the operator colour and bold. Any case with 0020 set gives icon 14 and the error
// colour, for the own name too. The own name with 0010 gets icon 2 and the own-name colour where
// Bob gets a product icon. "morvabot" shows the own name is matched in any case.
INSTANTIATE_TEST_SUITE_P(Table, RowStyle,
                         ::testing::Values(StyleCase{"Bob", "0010", "[W3XP]", 19, std::nullopt, false},
                                           StyleCase{"Bob", "0022", "[STAR]", 1, ColorOperator, true},
                                           StyleCase{"Bob", "0010", "[BRX]", 14, ColorError, false},
                                           StyleCase{"Bob", "0030", "[STAR]", 14, ColorError, false},
                                           StyleCase{"Bob", "0001", "[WAR3]", 16, ColorPaleCyan, false},
                                           StyleCase{"MorvaBot", "0010", "[CHAT]", 2, ColorOwnName, false},
                                           StyleCase{"MorvaBot", "0002", "[CHAT]", 1, ColorOperator, true},
                                           StyleCase{"MorvaBot", "0020", "[CHAT]", 14, ColorError, false},
                                           StyleCase{"morvabot", "0010", "[CHAT]", 2, ColorOwnName, false}));

// The record keeps the ping and an icon: 6 for Bob with 0010 [STAR], 1 for Ann with 0002. The
// label counts both.
TEST_F(MemberRowsTest, AddUserAppendsRecordAndRowAndCountsThem) {
    add("Bob", "0010", "[STAR]", 156);
    add("Ann", "0002", "[CHAT]");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]", "Ann 0002 [CHAT]"}));
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[0].ping, 156);
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[0].icon, 6);
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[1].ping, 0);
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[1].icon, 1);
    EXPECT_EQ(rowNames(), (Records{"Bob", "Ann"}));
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Entering "Clan Foo" resets the count to 0, so Joe is no longer counted. Shows raise the count, a
// leave lowers it, and disconnecting replaces the label.
TEST_F(MemberRowsTest, LabelFollowsEnteringJoiningAndLeaving) {
    add("Joe", "0010", "[STAR]");
    event(EventId::Channel, "", "Clan Foo");
    EXPECT_EQ(shell.channelLabel, "Clan Foo [0]");
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    EXPECT_EQ(shell.channelLabel, "Clan Foo [2]");
    event(EventId::Leave, "Bob");
    EXPECT_EQ(shell.channelLabel, "Clan Foo [1]");
    bot.connection.Bot_Disconnect();
    EXPECT_EQ(shell.channelLabel, "Not connected");
}

// The model alone: the list empties, the label is the events' to tell, and a later leave of a former
// member finds nothing to remove.
TEST_F(MemberRowsTest, ClearChannelEmptiesRecordsAndRowsButLeavesTheLabel) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    bot.chat.channel().ClearChannel();
    EXPECT_TRUE(bot.chat.channel().ChannelUsers().empty());
    EXPECT_EQ(members.count(), 0);
    // ClearChannel leaves the label, and a removal on an empty channel finds nothing and changes
    // nothing.
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
    bot.chat.channel().RemoveUser("Bob");
    EXPECT_TRUE(bot.chat.channel().ChannelUsers().empty());
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// A name differing only in case is a second member, and each row is styled from its own flags.
TEST_F(MemberRowsTest, AddingANamePresentAlreadyGivesASecondRowStyledOnItsOwn) {
    add("Bob", "0010", "[STAR]");
    add("bob", "0002", "[CHAT]");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]", "bob 0002 [CHAT]"}));
    ASSERT_EQ(members.count(), 2);
    EXPECT_EQ(members.row(1).toolTip, "Bob 0010 [STAR]");
    EXPECT_FALSE(members.row(1).bold);
    EXPECT_FALSE(members.row(1).color.has_value());
    EXPECT_EQ(members.row(2).toolTip, "bob 0002 [CHAT]");
    EXPECT_TRUE(members.row(2).bold);
    EXPECT_EQ(members.row(2).color, ColorOperator);
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Record and row stay where they were; the record keeps its name, product and ping.
TEST_F(MemberRowsTest, UpdateUserKeepsTheMemberInPlace) {
    add("A", "0010", "[STAR]");
    // Added directly with ping 77; it still gets a row, as rowNames shows.
    bot.chat.channel().AddUser("B", UserFlags{}, ProductCode("W3XP"), 77);
    add("C", "0000", "[CHAT]");

    // Only the flags change. The icon is worked out again: A with 0002 becomes icon 1, operator
    // colour and bold.
    bot.chat.channel().UpdateUser("A", UserFlags{0x2});
    EXPECT_EQ(records(), (Records{"A 0002 [STAR]", "B 0000 [W3XP]", "C 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"A", "B", "C"}));
    EXPECT_EQ(members.row(1).icon, 1);
    EXPECT_EQ(members.row(1).toolTip, "A 0002 [STAR]");
    EXPECT_EQ(members.row(1).color, ColorOperator);
    EXPECT_TRUE(members.row(1).bold);

    bot.chat.channel().UpdateUser("B", UserFlags{0x20});
    EXPECT_EQ(records(), (Records{"A 0002 [STAR]", "B 0020 [W3XP]", "C 0000 [CHAT]"}));
    // B keeps ping 77 and gets icon 14 from flags 0020, while rows 1 and 3 keep their tooltips.
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[1].ping, 77);
    EXPECT_EQ(bot.chat.channel().ChannelUsers()[1].icon, 14);
    EXPECT_EQ(members.row(1).toolTip, "A 0002 [STAR]");
    EXPECT_EQ(members.row(2).icon, 14);
    EXPECT_EQ(members.row(2).toolTip, "B 0020 [W3XP]");
    EXPECT_EQ(members.row(2).color, ColorError);
    EXPECT_EQ(members.row(3).toolTip, "C 0000 [CHAT]");
}

TEST_F(MemberRowsTest, UpdateUserFindsTheFirstMemberOfTheNameInAnyCaseAndKeepsItsSpelling) {
    add("Joe", "0010", "[STAR]");
    add("Bob", "0010", "[STAR]");
    add("BOB", "0010", "[CHAT]");
    // "bob" reaches the first case-insensitive match, "Bob", not "BOB", and the stored spelling
    // stays "Bob".
    bot.chat.channel().UpdateUser("bob", UserFlags{0x2});
    EXPECT_EQ(records(), (Records{"Joe 0010 [STAR]", "Bob 0002 [STAR]", "BOB 0010 [CHAT]"}));
    EXPECT_EQ(members.row(2).name, "Bob");
    EXPECT_EQ(members.row(2).toolTip, "Bob 0002 [STAR]");
    EXPECT_EQ(members.row(3).toolTip, "BOB 0010 [CHAT]");
}

TEST_F(MemberRowsTest, UpdateUserDropsTheOldStyleAndLeavesTheLabel) {
    add("Bob", "0002", "[CHAT]");
    // A marker label that would be overwritten if UpdateUser refreshed it.
    shell.channelLabel = "untouched";
    bot.chat.channel().UpdateUser("Bob", UserFlags{0x10});
    // Going from 0002 to 0010 with [CHAT] gives icon 2 and drops the operator colour and bold.
    EXPECT_EQ(members.row(1).icon, 2);
    EXPECT_FALSE(members.row(1).color.has_value());
    EXPECT_FALSE(members.row(1).bold);
    EXPECT_EQ(shell.channelLabel, "untouched");
}

TEST_F(MemberRowsTest, UpdateUserOfAnAbsentNameChangesNothing) {
    add("Bob", "0010", "[STAR]");
    bot.chat.channel().UpdateUser("Ann", UserFlags{0x2});
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]"}));
    EXPECT_EQ(rowNames(), (Records{"Bob"}));
    // Bob's row keeps icon 6 from its unchanged flags.
    EXPECT_EQ(members.row(1).icon, 6);
}

TEST_F(MemberRowsTest, UpdateUserOfAMemberWithoutProductKeepsAnEmptyProduct) {
    add("Bob", "0010", "");
    bot.chat.channel().UpdateUser("Bob", UserFlags{0x1});
    EXPECT_EQ(records(), (Records{"Bob 0001 "}));
    // Flags 0001 give icon 16; the empty product stays empty in both record and tooltip.
    EXPECT_EQ(members.row(1).icon, 16);
    EXPECT_EQ(members.row(1).toolTip, "Bob 0001 ");
}

TEST_F(MemberRowsTest, RemoveUserMatchesRecordsExactly) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    shell.channelLabel = "untouched";
    // "bob", "Bo" and "Carl" are not exact matches, so nothing goes and the label stays untouched.
    bot.chat.channel().RemoveUser("bob");
    bot.chat.channel().RemoveUser("Bo");
    bot.chat.channel().RemoveUser("Carl");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]", "Ann 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"Bob", "Ann"}));
    EXPECT_EQ(shell.channelLabel, "untouched");
}

TEST_F(MemberRowsTest, RemoveUserTakesTheFirstOfTwoDuplicatesWithItsRow) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    add("Bob", "0002", "[W3XP]");
    // The leave removes the first "Bob", the one with 0010 [STAR], and its row. The later Bob
    // moves up to row 2.
    event(EventId::Leave, "Bob");
    EXPECT_EQ(records(), (Records{"Ann 0000 [CHAT]", "Bob 0002 [W3XP]"}));
    EXPECT_EQ(rowNames(), (Records{"Ann", "Bob"}));
    EXPECT_EQ(members.row(2).toolTip, "Bob 0002 [W3XP]");
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Most of the channel leaves, so the model's holes are swept out and its name index built anew: each
// row still mirrors its member.
TEST_F(MemberRowsTest, RowsStayRightAfterMostOfTheChannelLeft) {
    // Fourteen members; removing the ten fillers, odd ones downward then even ones upward, and
    // then one Bob leaves three.
    for (int i = 0; i < 10; ++i) add("Filler" + std::to_string(i), "0000", "[CHAT]");
    add("Bob", "0010", "[STAR]");
    add("bob", "0002", "[CHAT]");
    add("Bob", "0020", "[W3XP]");
    add("Ann", "0000", "[CHAT]");
    for (int i = 9; i >= 0; i -= 2) bot.chat.channel().RemoveUser("Filler" + std::to_string(i));
    for (int i = 0; i < 10; i += 2) bot.chat.channel().RemoveUser("Filler" + std::to_string(i));
    // The exact match takes the 0010 "Bob", ahead of "bob" and the later "Bob".
    bot.chat.channel().RemoveUser("Bob");
    EXPECT_EQ(records(), (Records{"bob 0002 [CHAT]", "Bob 0020 [W3XP]", "Ann 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"bob", "Bob", "Ann"}));

    // "ANN" finds Ann in row 3 despite the case.
    bot.chat.channel().UpdateUser("ANN", UserFlags{0x2});
    EXPECT_EQ(members.row(3).toolTip, "Ann 0002 [CHAT]");
    // Now the 0020 "Bob" is the only exact match, so row 3 empties and Ann moves up.
    bot.chat.channel().RemoveUser("Bob");
    EXPECT_EQ(rowNames(), (Records{"bob", "Ann"}));
    add("Bob", "0000", "[CHAT]");
    // The new member lands at the end as row 3; the label counts three after the show.
    EXPECT_EQ(members.row(3).toolTip, "Bob 0000 [CHAT]");
    EXPECT_EQ(shell.channelLabel, "Foo [3]");
}

TEST_F(MemberRowsTest, SelectedMemberIsTheMemberOfTheSelectedRow) {
    fill({{"Joe", "0010", "[STAR]"}, {"Bob", "0010", "[STAR]"}, {"bob", "0010", "[STAR]"}});

    // With no row selected there is no member.
    EXPECT_EQ(bot.chat.memberRows().SelectedMember(), std::nullopt) << "nothing selected";
    members.select(3);
    // Row 3 yields "bob" with its own spelling, not the earlier "Bob".
    EXPECT_EQ(bot.chat.memberRows().SelectedMember(), "bob");
    // The exact name removes row 3, so the selection no longer points at a member.
    bot.chat.channel().RemoveUser("bob");
    EXPECT_EQ(bot.chat.memberRows().SelectedMember(), std::nullopt) << "the selected row is gone";
}

}  // namespace
}  // namespace morva::testing
