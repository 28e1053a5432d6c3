/*
 * Checks ChannelModel, the list of members in the current channel, together with GetIcon and
 * IconTag, which turn flags and product into an icon and its short tag. RecordingObserver turns
 * each observer callback into a text, so a test can compare the order and the positions of
 * notifications. The fixture registers that observer in its constructor, and fill rebuilds the
 * model and then drops what was recorded, so each test sees only what its own calls cause.
 * FindMember and UpdateUser match a name in any case, while RemoveUser and GetFlags need the exact
 * spelling, and each takes the first match.
 */
#include "chat/channel_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sessions/user_flags.h"

namespace morva::testing {
namespace {

using Texts = std::vector<std::string>;

// What the model tells its observer, one text per change.
class RecordingObserver : public ChannelObserver {
public:
    void memberAdded(std::size_t position, const Member& m) override {
        told.push_back("add " + std::to_string(position) + " " + describe(m));
    }
    void memberRemoved(std::size_t position) override {
        told.push_back("remove " + std::to_string(position));
    }
    void memberUpdated(std::size_t position, const Member& m) override {
        told.push_back("update " + std::to_string(position) + " " + describe(m));
    }
    void membersCleared() override { told.push_back("clear"); }

    // Unlike records, this includes ping and icon, so a notification shows the icon the model
    // computed for the member.
    static std::string describe(const Member& m) {
        return m.name + " " + FlagsText(m.flags) + " " + m.product.tag() + " ping " + std::to_string(m.ping) +
               " icon " + std::to_string(m.icon);
    }

    Texts told;
};

// Flags are written as hexadecimal text for FlagsOfText, and the product as a bracketed tag for
// ProductCode::FromTag.
struct Entry {
    const char* name;
    const char* flags;
    const char* product;
};

class ChannelModelTest : public ::testing::Test {
protected:
    ChannelModelTest() { model.setObserver(observer); }

    // Going through ClearChannel and AddUser sets up the members the way real events would.
    // Clearing the record afterwards hides the notifications this causes.
    void fill(const std::vector<Entry>& entries) {
        model.ClearChannel();
        for (const Entry& e : entries)
            model.AddUser(e.name, FlagsOfText(e.flags), ProductCode::FromTag(e.product));
        observer.told.clear();
    }

    Texts records() const {
        Texts texts;
        for (const Member& m : model.ChannelUsers())
            texts.push_back(m.name + " " + FlagsText(m.flags) + " " + m.product.tag());
        return texts;
    }

    ChannelModel model;
    RecordingObserver observer;
};

// The product picks the icon unless certain bits override it. With 0x10 and [STAR] the icon is 6,
// adding 0x20 gives 14, 0x02 gives 1 and 0x01 gives 16, while 0x08 changes nothing. Unknown,
// lowercase and empty tags all give 12. In "0003" and "0022" the operator bit beats the other
// overriding bits.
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
        SCOPED_TRACE(std::string(c.flags) + " " + c.product);
        EXPECT_EQ(GetIcon(FlagsOfText(c.flags), ProductCode::FromTag(c.product)), c.icon);
    }
}

// Operator shows as "@", icon 14 as "x", icon 16 as "*", and icon 12 as "?".
TEST(IconTag, TellsTheProductOrWhatOverrodeIt) {
    const struct {
        const char* flags;
        const char* product;
        std::string_view tag;
    } cases[] = {
        {"0010", "[W3XP]", "W3XP"},
        {"0000", "[CHAT]", "CHAT"},
        {"0010", "[DSHR]", "DSHR"},
        {"0010", "[UKWN]", "UKWN"},
        {"0002", "[STAR]", "@"},
        {"0020", "[STAR]", "x"},
        {"0001", "[CHAT]", "*"},
        {"0010", "[ABCD]", "?"},
        {"0010", "", "?"},
        // BRX shares its picture with the squelched members' mark, so it shows as that mark.
        {"0010", "[BRX]", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconTag(GetIcon(FlagsOfText(c.flags), ProductCode::FromTag(c.product))), c.tag)
            << c.flags << " " << c.product;
    // Values that no case above produces also read as "?", negatives included.
    for (const std::int16_t never : {0, 4, 8, 17, 18, 22, -1}) EXPECT_EQ(IconTag(never), "?") << never;
}

// Positions follow the order of addition, and the ping is 0 when AddUser is not given one. Names
// differing only in case are kept as separate members.
TEST_F(ChannelModelTest, AddUserAppendsAMemberWithItsIconAndTellsItsPosition) {
    model.AddUser("Bob", UserFlags{0x10}, ProductCode("STAR"), 156);
    model.AddUser("Ann", UserFlags{0x2}, ProductCode("CHAT"));
    model.AddUser("bob", UserFlags{0x20}, ProductCode("W3XP"));
    EXPECT_EQ(records(), (Texts{"Bob 0010 [STAR]", "Ann 0002 [CHAT]", "bob 0020 [W3XP]"}));
    EXPECT_EQ(observer.told,
              (Texts{"add 0 Bob 0010 [STAR] ping 156 icon 6", "add 1 Ann 0002 [CHAT] ping 0 icon 1",
                     "add 2 bob 0020 [W3XP] ping 0 icon 14"}));
}

// The member keeps its place, spelling, product and ping; its icon follows the new flags.
TEST_F(ChannelModelTest, UpdateUserChangesTheFirstMemberOfTheNameInAnyCase) {
    // "Pinged" is added after fill so its ping of 77 can be seen surviving the update.
    fill({{"Joe", "0010", "[STAR]"},
          {"Bob", "0010", "[STAR]"},
          {"BOB", "0010", "[CHAT]"},
          {"Lone", "0010", ""}});
    model.AddUser("Pinged", UserFlags{}, ProductCode("W3XP"), 77);
    observer.told.clear();
    // "bob" matches "Bob" at position 1 rather than "BOB" at 2, because the first match in any
    // case wins.
    model.UpdateUser("bob", UserFlags{0x2});
    model.UpdateUser("Pinged", UserFlags{0x20});
    // With an empty product, the 0x01 flag alone gives icon 16.
    model.UpdateUser("Lone", UserFlags{0x1});
    model.UpdateUser("Ann", UserFlags{0x2});
    EXPECT_EQ(records(), (Texts{"Joe 0010 [STAR]", "Bob 0002 [STAR]", "BOB 0010 [CHAT]", "Lone 0001 ",
                                "Pinged 0020 [W3XP]"}));
    EXPECT_EQ(observer.told,
              (Texts{"update 1 Bob 0002 [STAR] ping 0 icon 1", "update 4 Pinged 0020 [W3XP] ping 77 icon 14",
                     "update 3 Lone 0001  ping 0 icon 16"}))
        << "an absent name changes nothing and tells nothing";
}

TEST_F(ChannelModelTest, RemoveUserTakesTheFirstMemberOfTheExactName) {
    // Removal needs the exact name, so "bob", the prefix "Bo" and the empty name remove nothing
    // and send no notification.
    fill({{"Bob", "0010", "[STAR]"}, {"Ann", "0000", "[CHAT]"}, {"Bob", "0002", "[W3XP]"}});
    for (const char* absent : {"bob", "Bo", "Carl", ""}) model.RemoveUser(absent);
    EXPECT_TRUE(observer.told.empty());
    model.RemoveUser("Bob");
    EXPECT_EQ(records(), (Texts{"Ann 0000 [CHAT]", "Bob 0002 [W3XP]"}));
    // After the first removal Ann moves to position 0 and the second Bob to 1, so this removal is
    // reported at position 1.
    model.RemoveUser("Bob");
    EXPECT_EQ(records(), (Texts{"Ann 0000 [CHAT]"}));
    EXPECT_EQ(observer.told, (Texts{"remove 0", "remove 1"}));
}

// Entering names the channel and empties it; clearing empties it and keeps the name, so a member who
// leaves afterwards finds nothing to remove.
TEST_F(ChannelModelTest, EnteringAChannelNamesItAndEmptiesIt) {
    model.AddUser("Bob", UserFlags{0x10}, ProductCode("STAR"));
    model.enter("Clan Foo");
    EXPECT_EQ(model.CurrentChannel(), "Clan Foo");
    EXPECT_TRUE(model.ChannelUsers().empty());
    model.AddUser("Ann", UserFlags{}, ProductCode("CHAT"));
    model.ClearChannel();
    // After ClearChannel nothing is left to remove, so this sends no notification.
    model.RemoveUser("Ann");
    EXPECT_EQ(model.CurrentChannel(), "Clan Foo");
    EXPECT_TRUE(model.ChannelUsers().empty());
    EXPECT_EQ(observer.told, (Texts{"add 0 Bob 0010 [STAR] ping 0 icon 6", "clear",
                                    "add 0 Ann 0000 [CHAT] ping 0 icon 2", "clear"}));
}

// Most of the channel leaves, so the member list's holes are swept out and its name index built anew:
// the lookups by name, in any case and exact, and the positions told still find the right member.
TEST_F(ChannelModelTest, LookupsAndPositionsStayRightAfterMostOfTheChannelLeft) {
    // Ten fillers are added and cleared first, so the model has held members before the list under
    // test is built.
    for (int i = 0; i < 10; ++i)
        model.AddUser("Filler" + std::to_string(i), UserFlags{}, ProductCode("CHAT"));
    fill({});
    for (int i = 0; i < 10; ++i)
        model.AddUser("Filler" + std::to_string(i), UserFlags{}, ProductCode("CHAT"));
    model.AddUser("Bob", UserFlags{0x10}, ProductCode("STAR"));
    model.AddUser("bob", UserFlags{0x2}, ProductCode("CHAT"));
    model.AddUser("Bob", UserFlags{0x20}, ProductCode("W3XP"));
    model.AddUser("Ann", UserFlags{}, ProductCode("CHAT"));
    // Odd fillers are removed from the back, then even ones from the front, so holes open at many
    // positions before the lookups.
    for (int i = 9; i >= 0; i -= 2) model.RemoveUser("Filler" + std::to_string(i));
    for (int i = 0; i < 10; i += 2) model.RemoveUser("Filler" + std::to_string(i));
    observer.told.clear();
    model.RemoveUser("Bob");
    EXPECT_EQ(records(), (Texts{"bob 0002 [CHAT]", "Bob 0020 [W3XP]", "Ann 0000 [CHAT]"}));
    // The case-blind lookup finds "bob" at 0, ahead of both "Bob" members. The exact lookups below
    // tell the two spellings apart.
    EXPECT_EQ(model.FindMember("BOB"), 0u);
    EXPECT_EQ(model.FindMember("ann"), 2u);
    EXPECT_EQ(model.FindMember("Filler4"), std::nullopt);
    EXPECT_EQ(model.GetFlags("Bob"), 0x20u);
    EXPECT_EQ(model.GetFlags("bob"), 0x02u);

    model.UpdateUser("ANN", UserFlags{0x2});
    model.RemoveUser("Bob");
    // The new Bob is appended after Ann at position 2, so "BOB" still finds "bob" at 0, while the
    // exact GetFlags("Bob") sees the new member's zero flags.
    model.AddUser("Bob", UserFlags{}, ProductCode("CHAT"));
    EXPECT_EQ(model.FindMember("BOB"), 0u);
    EXPECT_EQ(model.GetFlags("Bob"), 0u);
    EXPECT_EQ(observer.told, (Texts{"remove 0", "update 2 Ann 0002 [CHAT] ping 0 icon 1", "remove 1",
                                    "add 2 Bob 0000 [CHAT] ping 0 icon 2"}));
}

TEST_F(ChannelModelTest, FindMemberGivesTheFirstMemberOfTheNameInAnyCase) {
    fill({{"Joe", "0010", "[STAR]"}, {"Bob", "0010", "[STAR]"}, {"bob", "0010", "[STAR]"}});
    const struct {
        const char* name;
        std::optional<std::size_t> position;
    } cases[] = {{"BOB", 1}, {"bob", 1}, {"joe", 0}, {"Bo", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.FindMember(c.name), c.position);
    }
}

// The text protocol writes flags in hexadecimal.
TEST_F(ChannelModelTest, GetFlagsReadsTheFirstMemberOfTheExactName) {
    // Flag texts of other lengths and letters are read as hexadecimal: "12ab" is 0x12ab, "abc" is
    // 0xabc and "99999" is 0x99999. "-0006", an empty text and an absent name all give 0, and the
    // exact "ann" gets 0x02 rather than Ann's 0x12.
    fill({{"Ann", "0012", "[CHAT]"},
          {"ann", "0002", "[CHAT]"},
          {"Bob", "0002", "[STAR]"},
          {"Bob", "0010", "[STAR]"},
          {"Odd", "12ab", "[CHAT]"},
          {"Word", "abc", "[CHAT]"},
          {"Lone", "", ""},
          {"Big", "99999", "[CHAT]"},
          {"Neg", "-0006", "[CHAT]"}});
    const struct {
        const char* name;
        std::uint32_t flags;
    } cases[] = {{"Ann", 0x12},   {"ann", 0x02}, {"Bob", 0x02},    {"Carl", 0}, {"Odd", 0x12ab},
                 {"Word", 0xabc}, {"Lone", 0},   {"Big", 0x99999}, {"Neg", 0},  {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.GetFlags(c.name), c.flags);
    }
}

// The own name matches in any case, and the operator bit is read from hexadecimal text, so "0006",
// "000A" and "2" count while "friends" does not. The case with two MorvaBot entries is true
// although the first lacks the bit, so IsBotOp does not stop at the first match.
TEST_F(ChannelModelTest, IsBotOpNeedsTheOwnMemberWithOperatorFlags) {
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
        SCOPED_TRACE(::testing::PrintToString(records()));
        EXPECT_EQ(model.IsBotOp("MorvaBot"), c.op);
    }
}

// Counting past MaxBanCount leaves the count at 32767, and only resetBanCount brings it back to 0.
TEST_F(ChannelModelTest, BanCountCountsUpToItsLimitUntilReset) {
    model.countBan();
    model.countBan();
    EXPECT_EQ(model.BanCount(), 2);
    model.resetBanCount();
    EXPECT_EQ(model.BanCount(), 0);
    for (int i = 0; i < ChannelModel::MaxBanCount + 5; ++i) model.countBan();
    EXPECT_EQ(model.BanCount(), 32767);
    model.enter("Elsewhere");
    EXPECT_EQ(model.BanCount(), 32767) << "entering a channel keeps the count; only a join resets it";
}

}  // namespace
}  // namespace morva::testing
