/*
 * Checks ParseFriendAdded against messages built by FriendAddedMessage. Each message is a marker
 * at offset 0, a two-byte length, a zero-terminated account, the product and the location. The
 * first test reads each field, including empty ones, and from two messages run together it reads
 * only the first. The second test lists inputs that must give nothing: no marker, a marker that is
 * not first, or a message that stops inside or right after a field.
 */
#include "sessions/friend_notice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sessions/session_samples.h"

namespace morva::testing {
namespace {

TEST(ParseFriendAdded, ReadsAccountProductAndLocation) {
    const std::string alice = FriendAddedMessage("Alice", "STAR", "Lobby");
    const std::string bob = FriendAddedMessage("Bob", "W3XP", "Op Test");
    const struct {
        const char* name;
        std::string line;
        FriendAdded expected;
    } cases[] = {
        {"alone", alice, {"Alice", "STAR", "Lobby"}},
        {"first of two", alice + bob, {"Alice", "STAR", "Lobby"}},
        {"product as received", FriendAddedMessage("Alice", "RATS", "Lobby"), {"Alice", "RATS", "Lobby"}},
        {"empty account", FriendAddedMessage("", "STAR", "Lobby"), {"", "STAR", "Lobby"}},
        {"empty location", FriendAddedMessage("Alice", "STAR", ""), {"Alice", "STAR", ""}},
        // The length then reads 00 01: its zero byte is not the end of the account.
        {"length with a zero low byte",
         FriendAddedMessage("Alice", "STAR", std::string(239, 'c')),
         {"Alice", "STAR", std::string(239, 'c')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseFriendAdded(c.line);
        // Stops a case whose parse failed before the optional is dereferenced.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->account, c.expected.account);
        EXPECT_EQ(parsed->product, c.expected.product);
        EXPECT_EQ(parsed->location, c.expected.location);
    }
}

// A message that ends right after the account's zero byte is incomplete. A marker found only
// inside a member's quoted text does not count, because only offset 0 is checked.
TEST(ParseFriendAdded, NothingWithoutAWholeMessage) {
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"no marker", "1005 TALK Joe 0000 \"hi\""},
        {"marker not at the start", "x" + FriendAddedMessage("Alice", "STAR", "Lobby")},
        {"marker in a member's text",
         "1005 TALK Joe 0000 \"" + FriendAddedMessage("Alice", "STAR", "Lobby") + "\""},
        {"marker only", "\xFF\x67"},
        {"one length byte", "\xFF\x67\x10"},
        {"account without its end", std::string("\xFF\x67\x10\x00", 4) + "Alice"},
        {"nothing after the account", std::string("\xFF\x67\x10\x00", 4) + "Alice" + '\0'},
        {"product cut short", std::string("\xFF\x67\x10\x00", 4) + "Al" + '\0' + "\x01\x02" + "ST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseFriendAdded(c.line).has_value());
    }
}

}  // namespace
}  // namespace morva::testing
