/*
 * Tests WhisperWindows on its own, as a table of slots that each hold a user name and an in-use
 * flag. TakeWhisperWindow returns the first free slot, or appends one when all are in use. open
 * marks a slot in use for a user and returns its index, or nullopt once MaxWhisperWindows slots
 * are in use. close frees a slot and trims free slots off the end of the table, but never slot 0.
 * Name lookups ignore case. fullToBeTold reports a full table once, until a window inside the
 * table closes.
 */
#include "chat/whisper_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace morva::testing {
namespace {

using ::testing::ElementsAre;

class WhisperTable : public ::testing::Test {
protected:
    // The table as "user" for a window in use and "(user)" for a free one.
    std::vector<std::string> table() const {
        std::vector<std::string> slots;
        for (const auto& w : windows.table()) slots.push_back(w.inUse ? w.user : "(" + w.user + ")");
        return slots;
    }

    void openAll(std::initializer_list<const char*> users) {
        for (const char* user : users) windows.open(user);
    }

    WhisperWindows windows;
};

TEST_F(WhisperTable, BeforeTheFirstTakeThereIsNoTable) {
    EXPECT_FALSE(windows.HasWhisperWindow("Bob"));
    // An unknown name also gets index 0, the same as a real slot 0, so an index alone does not
    // prove that a window exists.
    EXPECT_EQ(windows.WhisperWindowIndex("Bob"), 0);
    EXPECT_EQ(windows.userOf(0), nullptr);
    // The first take creates one free slot with an empty name, rendered "()".
    EXPECT_EQ(windows.TakeWhisperWindow(), 0);
    EXPECT_THAT(table(), ElementsAre("()"));
    // Taking does not mark the slot in use, so the same slot 0 comes back.
    EXPECT_EQ(windows.TakeWhisperWindow(), 0) << "a free slot is taken again until it is opened";
}

TEST_F(WhisperTable, OpeningMarksASlotInUseForTheUserFoundInAnyCase) {
    // open returns an optional index. It is compared with nullopt further down, where the table is
    // full.
    EXPECT_EQ(windows.open("Bob"), 0);
    EXPECT_EQ(windows.open("Jim"), 1);
    EXPECT_THAT(table(), ElementsAre("Bob", "Jim"));
    EXPECT_TRUE(windows.HasWhisperWindow("bOB"));
    EXPECT_EQ(windows.WhisperWindowIndex("JIM"), 1);
    ASSERT_NE(windows.userOf(1), nullptr);
    EXPECT_EQ(*windows.userOf(1), "Jim");
    // -1, 2 (one past the end) and 40 all yield null.
    for (const int outside : {-1, 2, 40}) EXPECT_EQ(windows.userOf(outside), nullptr) << outside;
}

TEST_F(WhisperTable, WithEveryWindowInUseTheTableGrowsByExactlyOne) {
    openAll({"Bob", "Jim", "Ann"});
    // With all three slots in use, a take appends slot 3 and the table holds 4 slots.
    EXPECT_EQ(windows.TakeWhisperWindow(), 3);
    EXPECT_EQ(windows.table().size(), 4u);
    // The new free slot does not shift the index found for Ann.
    EXPECT_EQ(windows.WhisperWindowIndex("ann"), 2);
}

struct TrimCase {
    const char* name;
    std::vector<int> closes;
    // One expected table per entry of closes, checked right after that close.
    std::vector<std::vector<std::string>> tables;  // after each close
    friend void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }
};

class Trimming : public WhisperTable, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(Trimming, ClosingDropsFreeSlotsFromTheEndOnly) {
    const TrimCase& c = GetParam();
    openAll({"Bob", "Jim", "Ann"});
    for (std::size_t i = 0; i < c.closes.size(); ++i) {
        windows.close(c.closes[i]);
        EXPECT_EQ(table(), c.tables[i]) << "after closing slot " << c.closes[i];
    }
}

// Traced cases: in MiddleThenLast, closing 1 leaves "(Jim)" because Ann still holds slot 2.
// Closing 2 then trims both Ann and Jim, leaving only Bob. FirstToLast and LastToFirst both end at
// "(Bob)", since slot 0 is kept even when free. Indexes 7 and -1 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Trimming,
    ::testing::Values(
        TrimCase{"LastSlot", {2}, {{"Bob", "Jim"}}},
        TrimCase{"MiddleThenLast", {1, 2}, {{"Bob", "(Jim)", "Ann"}, {"Bob"}}},
        TrimCase{"FirstToLast", {0, 1, 2}, {{"(Bob)", "Jim", "Ann"}, {"(Bob)", "(Jim)", "Ann"}, {"(Bob)"}}},
        TrimCase{"LastToFirst", {2, 1, 0}, {{"Bob", "Jim"}, {"Bob"}, {"(Bob)"}}},
        TrimCase{"PastTheEnd", {7}, {{"Bob", "Jim", "Ann"}}},
        TrimCase{"BeforeTheStart", {-1}, {{"Bob", "Jim", "Ann"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhisperTable, AClosedSlotIsReusedForAnyUser) {
    openAll({"Bob", "Jim"});
    windows.close(0);
    EXPECT_FALSE(windows.HasWhisperWindow("Bob"));
    // The freed slot keeps Bob's name, so the index lookup still finds it even though
    // HasWhisperWindow says no.
    EXPECT_EQ(windows.WhisperWindowIndex("Bob"), 0) << "a free window still answers to its last user";
    // Ann reuses the free slot 0 instead of appending slot 2.
    EXPECT_EQ(windows.open("Ann"), 0);
    EXPECT_THAT(table(), ElementsAre("Ann", "Jim"));
    EXPECT_FALSE(windows.HasWhisperWindow("Bob"));
}

// A full table is told once; closing a window (even one outside the table does not count) lets the
// next full table be told again.
TEST_F(WhisperTable, OpensNoMoreThanItsBoundAndTellsAFullTableOnceUntilAWindowCloses) {
    // Twenty opens get indices 0 through 19 in order.
    for (int i = 0; i < MaxWhisperWindows; ++i) EXPECT_EQ(windows.open("User" + std::to_string(i)), i);
    EXPECT_EQ(windows.open("Ann"), std::nullopt);
    EXPECT_EQ(table().size(), 20u);
    // The full table is reported once; the second query says nothing.
    EXPECT_TRUE(windows.fullToBeTold());
    EXPECT_FALSE(windows.fullToBeTold());
    // Slot 40 lies outside the table, so closing it does not re-arm the report.
    windows.close(40);
    EXPECT_FALSE(windows.fullToBeTold());
    windows.close(7);
    // Closing 7 frees that slot for Ann; Bob is then refused, and the full table is reported
    // again.
    EXPECT_EQ(windows.open("Ann"), 7);
    EXPECT_EQ(windows.open("Bob"), std::nullopt);
    EXPECT_TRUE(windows.fullToBeTold());
}

}  // namespace
}  // namespace morva::testing
