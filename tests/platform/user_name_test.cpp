#include "platform/user_name.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "platform/channel_name.h"

namespace morva {
namespace {

struct NamePair {
    const char* a;
    const char* b;
    bool sameUser;
};

class UserNameRule : public ::testing::TestWithParam<NamePair> {};

// Only ASCII letters fold: bytes of other scripts are compared as they stand, so two spellings that a
// locale would fold alike stay two users unless the server says otherwise.
TEST_P(UserNameRule, NamesAreOneUserExactlyWhenEqualInAnyAsciiCase) {
    const NamePair& p = GetParam();
    EXPECT_EQ(UserName(p.a) == UserName(p.b), p.sameUser);
    EXPECT_EQ(UserName(p.b) == UserName(p.a), p.sameUser);
    if (p.sameUser) {
        EXPECT_EQ(UserNameHash()(UserName(p.a)), UserNameHash()(std::string(p.b)));
    }
    // Channels are looked up by the servers under the same rule.
    EXPECT_EQ(ChannelName(p.a) == ChannelName(p.b), p.sameUser);
}

INSTANTIATE_TEST_SUITE_P(Pairs, UserNameRule,
                         ::testing::Values(NamePair{"Joe", "joe", true}, NamePair{"JOE", "jOe", true},
                                           NamePair{"Joe", "Joe ", false}, NamePair{"Joe", "Jo", false},
                                           NamePair{"[Clan]Bob", "[clan]BOB", true},
                                           NamePair{"Jo\xC3\xA9", "JO\xC3\x89", false},
                                           NamePair{"@", "`", false}, NamePair{"", "", true}));

TEST(UserNameSet, FindsAMemberByAnySpellingAndKeepsTheFirstSpelling) {
    std::unordered_set<UserName, UserNameHash, SameUserName> names;
    names.insert(UserName("Joe"));
    EXPECT_FALSE(names.insert(UserName("JOE")).second);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->spelling(), "Joe");
    EXPECT_TRUE(names.contains(std::string("jOE")));
    EXPECT_FALSE(names.contains(std::string("Joey")));
}

}  // namespace
}  // namespace morva
