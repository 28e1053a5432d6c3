/*
 * Tests the channel member list: how a member's flags text and product choose an icon, colour and
 * bold style, and how adding, updating, removing and clearing members keep the records in
 * bot.chat.ChannelUsers, the rows of the members view and the channel label in step. The
 * ChannelUsers fixture fixes the bot's name and channel, feeds members in through ShowMember or
 * event lines, and reads them back as "name flags product" strings and as row names. Records index
 * from 0 while members.row counts from 1, so record i shows as row i + 1. Lookups differ by name
 * matching: FindMember, UpdateUser and IsBotOp ignore case, while RemoveUser and GetFlags need the
 * exact name.
 */
#include "chat/channel_users.h"

#include <gtest/gtest.h>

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

// The constructor fixes the bot's own name and channel, so the own-name styling cases and every
// "Foo [n]" label below depend on these two values.
class ChannelUsers : public BotFixture {
protected:
    ChannelUsers() {
        bot.chat.CurrentName = "MorvaBot";
        bot.chat.CurrentChannel = "Foo";
    }

    // A member shown by the server, as the channel's events bring it.
    void add(const std::string& name, const std::string& flags, const std::string& product,
             std::int32_t ping = 0) {
        // ShowMember lists the member as a server listing would; the ping defaults to 0 and is
        // kept on the record, as the 156 in AddUserAppendsRecordAndRowAndCountsThem shows.
        ShowMember(bot.chat, name, flags, product, ping);
    }

    // An empty name leaves event.name unset, so events that carry only text, such as the channel
    // event, need no name, and a Leave needs only the name because the text defaults to empty.
    void event(EventId id, const std::string& name, const std::string& text = {}) {
        ChatEvent event;
        event.id = id;
        if (!name.empty()) event.name = name;
        event.text = text;
        ProcessEventLine(bot.chat, event);
    }

    // Clearing first gives each call a fresh member set, which the IsBotOp table relies on to run
    // all its cases in one test.
    void fill(const std::vector<Entry>& entries) {
        ClearChannel(bot.chat);
        for (const Entry& e : entries) add(e.name, e.flags, e.product);
    }

    // An empty product still leaves the trailing space after the flags, so such a record reads
    // "Bob 0001 ".
    Records records() const {
        Records texts;
        for (const Member& m : bot.chat.ChannelUsers)
            texts.push_back(m.name + " " + m.flags.text + " " + m.product);
        return texts;
    }

    // Compared with records() to check that the rows keep the same order as the records.
    Records rowNames() const {
        Records names;
        for (const MemberRow& row : members.rows()) names.push_back(row.name);
        return names;
    }
};

// Each case parses the flags text with FlagBitsOfText and passes the bits and the product to
// GetIcon. Unless a flag bit overrides it, the product tag picks the icon, and an unlisted,
// lowercase or empty tag gives 12. Bit 0x02 gives 1 over every other bit, 0x20 gives 14 and 0x01
// gives 16, while 0x10 and 0x08 keep the product's icon; for example "0030" with "[W3XP]" gives
// 14, not the tag's 19.
TEST(GetIcon, ProductGivesTheIconAndFlagsOverrideIt) {
    const struct {
        const char* flags;
        const char* product;
        int icon;
    } cases[] = {
        {"0010", "[CHAT]", 2},
        {"0010", "[DRTL]", 3},
        {"0010", "[DSHR]", 21},
        {"0010", "[D2XP]", 13},
        {"0010", "[STAR]", 6},
        {"0010", "[SEXP]", 9},
        {"0010", "[SSHR]", 7},
        {"0010", "[W2BN]", 10},
        {"0010", "[D2DV]", 5},
        {"0010", "[JSTR]", 11},
        {"0010", "[BRX]", 14},
        {"0010", "[WAR3]", 15},
        {"0010", "[W3XP]", 19},
        {"0010", "[UKWN]", 20},
        {"0010", "[ABCD]", 12},
        {"0010", "[star]", 12},
        {"0010", "", 12},
        {"0000", "[STAR]", 6},
        {"0020", "[STAR]", 14},
        {"0030", "[W3XP]", 14},
        {"0002", "[STAR]", 1},
        {"0012", "[BRX]", 1},
        {"0022", "[ABCD]", 1},
        {"0001", "[CHAT]", 16},
        {"0008", "[WAR3]", 15},
        {"", "[D2DV]", 5},
        // The operator bit wins whatever the other bits and however the text writes it.
        {"2", "[STAR]", 1},
        {"00002", "[STAR]", 1},
        {"0006", "[STAR]", 1},
        {"000A", "[W3XP]", 1},
        {"000a", "[BRX]", 1},
        {"0003", "[CHAT]", 1},
    };
    for (const auto& c : cases) {
        // Labels any failure with its flags and product, since every case runs inside one test.
        SCOPED_TRACE(std::string(c.flags) + " " + c.product);
        EXPECT_EQ(GetIcon(FlagBitsOfText(c.flags), c.product), c.icon);
    }
}

// A std::nullopt colour means the row keeps the default colour.
struct StyleCase {
    const char* name;
    const char* flags;
    const char* product;
    int icon;
    std::optional<Rgb> color;
    bool bold;
};

class RowStyle : public ChannelUsers, public ::testing::WithParamInterface<StyleCase> {};

// "Other" goes in first so the tested member lands in row 2; row 1 staying uncoloured shows that
// the style is set per row. The tooltip repeats the name, flags and product as they were given.
TEST_P(RowStyle, FollowsTheIconAndTheOwnName) {
    const StyleCase& c = GetParam();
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

// The colour follows the icon: 1 gives ColorOperator with bold, and 14 gives ColorError whether it
// comes from bit 0x20 or from the [BRX] tag. Flags 0001 give ColorPaleCyan. The bot's own name, in
// any case, gets ColorOwnName only when no such colour applies.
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

// Ping 156 reaches only the first record. The icon is stored on the record as well as on the row:
// 6 for [STAR] with 0010, and 1 for the operator bit. The label counts members as "Foo [2]".
TEST_F(ChannelUsers, AddUserAppendsRecordAndRowAndCountsThem) {
    add("Bob", "0010", "[STAR]", 156);
    add("Ann", "0002", "[CHAT]");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]", "Ann 0002 [CHAT]"}));
    EXPECT_EQ(bot.chat.ChannelUsers[0].ping, 156);
    EXPECT_EQ(bot.chat.ChannelUsers[0].icon, 6);
    EXPECT_EQ(bot.chat.ChannelUsers[1].ping, 0);
    EXPECT_EQ(bot.chat.ChannelUsers[1].icon, 1);
    EXPECT_EQ(rowNames(), (Records{"Bob", "Ann"}));
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Joe is listed before the Channel event, which empties the list, so the label reads "[0]" and
// counts only later members. A Leave lowers the count, and disconnecting replaces the label with
// "Not connected".
TEST_F(ChannelUsers, LabelFollowsEnteringJoiningAndLeaving) {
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
TEST_F(ChannelUsers, ClearChannelEmptiesRecordsAndRowsButLeavesTheLabel) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    ClearChannel(bot.chat);
    EXPECT_TRUE(bot.chat.ChannelUsers.empty());
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
    // Bob went with the clear, so this removal finds no record and leaves the label alone.
    RemoveUser(bot.chat, "Bob");
    EXPECT_TRUE(bot.chat.ChannelUsers.empty());
    EXPECT_EQ(members.count(), 0);
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Names that differ only in case are separate members: "bob" with the operator bit gets its own
// bold ColorOperator row, while Bob's row stays plain.
TEST_F(ChannelUsers, AddingANamePresentAlreadyGivesASecondRowStyledOnItsOwn) {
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
TEST_F(ChannelUsers, UpdateUserKeepsTheMemberInPlace) {
    add("A", "0010", "[STAR]");
    // AddUser is called directly with ping 77, so the check after the second update shows that
    // UpdateUser keeps the ping.
    AddUser(bot.chat, "B", "0000", "[W3XP]", 77);
    add("C", "0000", "[CHAT]");

    // Only the flags change, and the icon, tooltip, colour and bold are worked out again from
    // them: 0002 gives icon 1, ColorOperator and bold.
    UpdateUser(bot.chat, "A", "0002");
    EXPECT_EQ(records(), (Records{"A 0002 [STAR]", "B 0000 [W3XP]", "C 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"A", "B", "C"}));
    EXPECT_EQ(members.row(1).icon, 1);
    EXPECT_EQ(members.row(1).toolTip, "A 0002 [STAR]");
    EXPECT_EQ(members.row(1).color, ColorOperator);
    EXPECT_TRUE(members.row(1).bold);

    // B's flags 0020 give icon 14 and ColorError on both its record and its row, while A's updated
    // row stays as it was.
    UpdateUser(bot.chat, "B", "0020");
    EXPECT_EQ(records(), (Records{"A 0002 [STAR]", "B 0020 [W3XP]", "C 0000 [CHAT]"}));
    EXPECT_EQ(bot.chat.ChannelUsers[1].ping, 77);
    EXPECT_EQ(bot.chat.ChannelUsers[1].icon, 14);
    EXPECT_EQ(members.row(1).toolTip, "A 0002 [STAR]");
    EXPECT_EQ(members.row(2).icon, 14);
    EXPECT_EQ(members.row(2).toolTip, "B 0020 [W3XP]");
    EXPECT_EQ(members.row(2).color, ColorError);
    EXPECT_EQ(members.row(3).toolTip, "C 0000 [CHAT]");
}

// The lookup ignores case and takes the first match in list order, so "bob" reaches "Bob" before
// "BOB". The record keeps the spelling "Bob", not the one passed in.
TEST_F(ChannelUsers, UpdateUserFindsTheFirstMemberOfTheNameInAnyCaseAndKeepsItsSpelling) {
    add("Joe", "0010", "[STAR]");
    add("Bob", "0010", "[STAR]");
    add("BOB", "0010", "[CHAT]");
    UpdateUser(bot.chat, "bob", "0002");
    EXPECT_EQ(records(), (Records{"Joe 0010 [STAR]", "Bob 0002 [STAR]", "BOB 0010 [CHAT]"}));
    EXPECT_EQ(members.row(2).name, "Bob");
    EXPECT_EQ(members.row(2).toolTip, "Bob 0002 [STAR]");
    EXPECT_EQ(members.row(3).toolTip, "BOB 0010 [CHAT]");
}

TEST_F(ChannelUsers, UpdateUserDropsTheOldStyleAndLeavesTheLabel) {
    add("Bob", "0002", "[CHAT]");
    // CurrentChannel changes before the update, yet the label still reads "Foo [1]", so UpdateUser
    // does not redraw it. Going from 0002 to 0010 drops the operator colour and bold and restores
    // [CHAT]'s icon 2.
    bot.chat.CurrentChannel = "Elsewhere";
    UpdateUser(bot.chat, "Bob", "0010");
    EXPECT_EQ(members.row(1).icon, 2);
    EXPECT_FALSE(members.row(1).color.has_value());
    EXPECT_FALSE(members.row(1).bold);
    EXPECT_EQ(shell.channelLabel, "Foo [1]");
}

TEST_F(ChannelUsers, UpdateUserOfAnAbsentNameChangesNothing) {
    add("Bob", "0010", "[STAR]");
    // No member is named Ann, so nothing changes and Bob keeps icon 6.
    UpdateUser(bot.chat, "Ann", "0002");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]"}));
    EXPECT_EQ(rowNames(), (Records{"Bob"}));
    EXPECT_EQ(members.row(1).icon, 6);
}

TEST_F(ChannelUsers, UpdateUserOfAMemberWithoutProductKeepsAnEmptyProduct) {
    add("Bob", "0010", "");
    // The empty product stays empty, and flags 0001 alone still give icon 16.
    UpdateUser(bot.chat, "Bob", "0001");
    EXPECT_EQ(records(), (Records{"Bob 0001 "}));
    EXPECT_EQ(members.row(1).icon, 16);
    EXPECT_EQ(members.row(1).toolTip, "Bob 0001 ");
}

// A name in another case, a prefix and an absent name each remove nothing, and the preset label
// shows that no recount took place.
TEST_F(ChannelUsers, RemoveUserMatchesRecordsExactly) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    shell.channelLabel = "untouched";
    RemoveUser(bot.chat, "bob");
    RemoveUser(bot.chat, "Bo");
    RemoveUser(bot.chat, "Carl");
    EXPECT_EQ(records(), (Records{"Bob 0010 [STAR]", "Ann 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"Bob", "Ann"}));
    EXPECT_EQ(shell.channelLabel, "untouched");
}

// The Leave removes only the first Bob together with row 1. The later Bob moves up to row 2 and
// the label recounts to 2.
TEST_F(ChannelUsers, RemoveUserTakesTheFirstOfTwoDuplicatesWithItsRow) {
    add("Bob", "0010", "[STAR]");
    add("Ann", "0000", "[CHAT]");
    add("Bob", "0002", "[W3XP]");
    event(EventId::Leave, "Bob");
    EXPECT_EQ(records(), (Records{"Ann 0000 [CHAT]", "Bob 0002 [W3XP]"}));
    EXPECT_EQ(rowNames(), (Records{"Ann", "Bob"}));
    EXPECT_EQ(members.row(2).toolTip, "Bob 0002 [W3XP]");
    EXPECT_EQ(shell.channelLabel, "Foo [2]");
}

// Most of the channel leaves, so the model's holes are swept out and its name index built anew:
// the lookups by name, in any case and exact, still find the first remaining member of the name.
TEST_F(ChannelUsers, LookupsStayRightAfterMostOfTheChannelLeft) {
    // Ten fillers come before the names under test so that removing them, odd ones from the end
    // and then even ones, empties most of the list.
    for (int i = 0; i < 10; ++i) add("Filler" + std::to_string(i), "0000", "[CHAT]");
    add("Bob", "0010", "[STAR]");
    add("bob", "0002", "[CHAT]");
    add("Bob", "0020", "[W3XP]");
    add("Ann", "0000", "[CHAT]");
    for (int i = 9; i >= 0; i -= 2) RemoveUser(bot.chat, "Filler" + std::to_string(i));
    for (int i = 0; i < 10; i += 2) RemoveUser(bot.chat, "Filler" + std::to_string(i));
    // Exact matching removes the first "Bob", the 0010 one, and leaves "bob" first, followed by
    // the 0020 "Bob".
    RemoveUser(bot.chat, "Bob");
    EXPECT_EQ(records(), (Records{"bob 0002 [CHAT]", "Bob 0020 [W3XP]", "Ann 0000 [CHAT]"}));
    EXPECT_EQ(rowNames(), (Records{"bob", "Bob", "Ann"}));
    // "BOB" finds index 0 because "bob" now comes first, while GetFlags tells "Bob" from "bob" by
    // exact name.
    EXPECT_EQ(FindMember(bot.chat, "BOB"), 0);
    EXPECT_EQ(FindMember(bot.chat, "ann"), 2);
    EXPECT_EQ(FindMember(bot.chat, "Filler4"), -1);
    EXPECT_EQ(GetFlags(bot.chat, "Bob"), 0x20u);
    EXPECT_EQ(GetFlags(bot.chat, "bob"), 0x02u);

    // An update spelled "ANN" still reaches Ann's row 3.
    UpdateUser(bot.chat, "ANN", "0002");
    EXPECT_EQ(members.row(3).toolTip, "Ann 0002 [CHAT]");
    // This removes the last exact "Bob". The new Bob is appended after Ann, so a lookup ignoring
    // case still finds "bob" at 0, and GetFlags reads the new Bob's 0.
    RemoveUser(bot.chat, "Bob");
    EXPECT_EQ(rowNames(), (Records{"bob", "Ann"}));
    add("Bob", "0000", "[CHAT]");
    EXPECT_EQ(FindMember(bot.chat, "BOB"), 0);
    EXPECT_EQ(GetFlags(bot.chat, "Bob"), 0u);
    EXPECT_EQ(shell.channelLabel, "Foo [3]");
}

// FindMember returns the index of the first whole name matching in any case, or -1 for a prefix or
// an empty name.
TEST_F(ChannelUsers, FindMemberAndSelectedMember) {
    fill({{"Joe", "0010", "[STAR]"}, {"Bob", "0010", "[STAR]"}, {"bob", "0010", "[STAR]"}});
    EXPECT_EQ(FindMember(bot.chat, "BOB"), 1);
    EXPECT_EQ(FindMember(bot.chat, "joe"), 0);
    EXPECT_EQ(FindMember(bot.chat, "Bo"), -1);
    EXPECT_EQ(FindMember(bot.chat, ""), -1);

    // SelectedMember gives nullopt until a row is selected. Row 3 yields "bob" as spelled there,
    // and removing that member drops the selection.
    EXPECT_EQ(SelectedMember(bot.chat), std::nullopt) << "nothing selected";
    members.select(3);
    EXPECT_EQ(SelectedMember(bot.chat), "bob");
    RemoveUser(bot.chat, "bob");
    EXPECT_EQ(SelectedMember(bot.chat), std::nullopt) << "the selected row is gone";
}

// The text protocol writes flags in hexadecimal.
TEST_F(ChannelUsers, GetFlagsReadsTheFirstMemberOfTheExactName) {
    // The names mix case variants, duplicate names and flags texts that are not four digits long.
    fill({{"Ann", "0012", "[CHAT]"},
          {"ann", "0002", "[CHAT]"},
          {"Bob", "0002", "[STAR]"},
          {"Bob", "0010", "[STAR]"},
          {"Odd", "12ab", "[CHAT]"},
          {"Word", "abc", "[CHAT]"},
          {"Lone", "", ""},
          {"Big", "99999", "[CHAT]"},
          {"Neg", "-0006", "[CHAT]"}});
    // Flags are read as hexadecimal of any length and letter case, such as "12ab" and "abc". The
    // name must match exactly, and the first record wins, so Bob reads 0x02. An absent or empty
    // name, empty flags and the "-0006" text all read 0.
    const struct {
        const char* name;
        std::uint32_t flags;
    } cases[] = {{"Ann", 0x12},   {"ann", 0x02}, {"Bob", 0x02},    {"Carl", 0}, {"Odd", 0x12ab},
                 {"Word", 0xabc}, {"Lone", 0},   {"Big", 0x99999}, {"Neg", 0},  {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetFlags(bot.chat, c.name), c.flags);
    }
}

// IsBotOp needs a record whose name equals the bot's CurrentName in any case and whose flags, read
// as hexadecimal, carry bit 0x02, so "000A" and "2" count. A longer name, flags that are not
// hexadecimal such as "friends", or another member's operator bit do not. With two MorvaBot
// records the second one's 0002 still counts.
TEST_F(ChannelUsers, IsBotOpNeedsTheOwnMemberWithOperatorFlags) {
    const struct {
        std::vector<Entry> entries;
        bool op;
    } cases[] = {
        {{{"MorvaBot", "0002", "[CHAT]"}}, true},
        {{{"morvabot", "0012", "[STAR]"}}, true},
        {{{"Other", "0000", "[CHAT]"}, {"MORVABOT", "0022", "[W3XP]"}}, true},
        {{{"MorvaBot", "0010", "[CHAT]"}}, false},
        {{{"MorvaBot", "0001", "[CHAT]"}}, false},
        {{{"MorvaBot", "0020", "[CHAT]"}}, false},
        {{{"MorvaBot", "0006", "[CHAT]"}}, true},
        {{{"MorvaBot", "000A", "[CHAT]"}}, true},
        {{{"MorvaBot", "2", "[CHAT]"}}, true},
        {{{"MorvaBot", "friends", "[CHAT]"}}, false},
        {{{"MorvaBot2", "0002", "[CHAT]"}}, false},
        {{{"Other", "0002", "[CHAT]"}}, false},
        {{{"MorvaBot", "0010", "[CHAT]"}, {"MorvaBot", "0002", "[CHAT]"}}, true},
        {{{"MorvaBot", "", ""}, {"", "", ""}, {"", "0002", ""}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        fill(c.entries);
        // Prints the case's records, since every case shares one loop.
        SCOPED_TRACE(::testing::PrintToString(records()));
        EXPECT_EQ(IsBotOp(bot.chat), c.op);
    }
}

}  // namespace
}  // namespace morva::testing
