/*
 * Exercises TextLines, which takes text-protocol data in arbitrary chunks through feed() and hands
 * back one event per complete line through next(). Each test feeds chunks, drains the events and
 * compares their Describe strings, so a case states both the bytes and the exact fields parsed.
 * The cases cover where lines end, how long an unfinished line may grow before it is dropped as
 * overlong, binary friend notices mixed into the line stream, event order across feeds, and
 * reset().
 */
#include "sessions/text_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessions/session_samples.h"

namespace morva::testing {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Chunks fed one after the other, each with the events it gives.
struct Step {
    std::string chunk;
    std::vector<std::string> events;
};
struct ChunkCase {
    const char* what;
    std::vector<Step> steps;
};

// A fresh TextLines per case keeps one case's leftovers out of the next. The steps of a case share
// it, so a chunk's expected events depend on what earlier chunks left pending.
void ExpectSteps(const std::vector<ChunkCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextLines session;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Feed(session, c.steps[i].chunk), c.steps[i].events);
        }
    }
}

// The event the plain TALK line parses to; many cases end with it to show the reader is back in
// step.
const std::string Talk = "1005 name=Joe flags=0000 ping=0 text=hi";

TEST(TextLines, GivesTheEventOfEachCompleteLine) {
    // Lines with numbers such as 1000 or 3001, empty lines and lines without a number give no
    // event. A CR without an LF after it, or an LF without a CR before it, stays inside the line,
    // and an LF right after a line end is dropped instead of starting a line.
    ExpectSteps({
        {"lines in order",
         {{"1002 JOIN Ann 0010 [STAR] 0\r\n1002 JOIN Bob 0010 [CHAT] 7\r\n1003 LEAVE Ann\r\n",
           {"1002 name=Ann flags=0010 product=[STAR] ping=0 text=",
            "1002 name=Bob flags=0010 product=[CHAT] ping=7 text=", "1003 name=Ann ping=0 text="}}}},
        {"numbers out of range give nothing",
         {{"1000 TALK A 0000 \"a\"\r\n3001 X\r\n\r\nhello\r\n1005 TALK Joe 0000 \"hi\"\r\n2010 NAME Bot\r\n",
           {Talk, "2010 name=Bot ping=0 text="}}}},
        {"quotes inside the text",
         {{"1005 TALK Joe 0000 \"say \"hi\" \"\"\r\n",
           {"1005 name=Joe flags=0000 ping=0 text=say \"hi\" \""}}}},
        {"a leading line feed is dropped",
         {{"1003 LEAVE Ann\r\n\n1003 LEAVE Bob\r\n",
           {"1003 name=Ann ping=0 text=", "1003 name=Bob ping=0 text="}}}},
        {"a lone CR stays in its line",
         {{"1005 TALK Joe 0000 \"a\rb\"\r", {}},
          {"x\"\r\n", {"1005 name=Joe flags=0000 ping=0 text=a\rb\"\rx"}}}},
        {"a lone LF stays in its line",
         {{"1005 TALK Joe 0000 \"a\nb\"\r\n", {"1005 name=Joe flags=0000 ping=0 text=a\nb"}}}},
    });
}

TEST(TextLines, LinesWaitForTheirLineEnd) {
    // A CR at a chunk's end is held until the next byte shows whether it ends the line. An LF
    // completes the line end, while a second CR leaves the first one inside the line for the
    // following CR LF to close.
    ExpectSteps({
        {"a line over three chunks", {{"1005 TALK Joe 0000 \"h", {}}, {"i\"", {}}, {"\r\n", {Talk}}}},
        {"CR LF cut between CR and LF", {{"1005 TALK Joe 0000 \"hi\"\r", {}}, {"\n", {Talk}}}},
        {"CR LF cut and the next line after it",
         {{"1005 TALK Joe 0000 \"hi\"\r", {}},
          {"\n1003 LEAVE Joe\r\n", {Talk, "1003 name=Joe ping=0 text="}}}},
        {"a CR that is not followed by LF",
         {{"1005 TALK Joe 0000 \"hi\"\r", {}}, {"\r\n", {"1005 name=Joe flags=0000 ping=0 text=hi\""}}}},
        {"empty chunks", {{"", {}}, {"1005 TALK Joe 0000 \"hi\"\r\n", {Talk}}, {"", {}}}},
    });
}

TEST(TextLines, AStreamCutAnywhereGivesTheSameEvents) {
    const std::string stream =
        "1007 CHANNEL \"Op Test\"\r\n\n1002 JOIN Ann 0010 [STAR] 0\r\n1005 TALK Ann 0010 \"a \"b\"\"\r\n1003 "
        "LEAVE Ann\r\n";
    const std::vector<std::string> expected = {
        "1007 ping=0 text=Op Test", "1002 name=Ann flags=0010 product=[STAR] ping=0 text=",
        "1005 name=Ann flags=0010 ping=0 text=a \"b\"", "1003 name=Ann ping=0 text="};
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        // second is first, the midpoint of first and the end, or the end, so it is never below
        // first and the middle piece may be empty. A stream of n bytes runs 3(n+1) times.
        for (const std::size_t second : {first, (first + stream.size()) / 2, stream.size()}) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
            TextLines session;
            std::vector<std::string> events;
            for (const auto& piece :
                 {stream.substr(0, first), stream.substr(first, second - first), stream.substr(second)})
                for (const auto& event : Feed(session, piece)) events.push_back(event);
            EXPECT_EQ(events, expected);
        }
    }
}

TEST(TextLines, AnUnfinishedEndPastTheLimitIsDroppedUpToItsLineEnd) {
    // Exactly MaxPendingLine bytes with no line end; one more byte pushes the pending end past the
    // limit.
    const std::string limit(TextLines::MaxPendingLine, 'x');
    // After the overlong event, everything up to the next CR LF is skipped, over as many chunks as
    // it takes. A lone CR or LF in that stretch does not end it. Only an unfinished chunk end is
    // measured, so a complete line longer than the limit still parses.
    ExpectSteps({
        {"exactly the limit waits", {{limit, {}}, {"\r\n" + "1005 TALK Joe 0000 \"hi\"\r\n"s, {Talk}}}},
        {"one byte more is dropped with one event, then its rest",
         {{limit, {}},
          {"y", {"overlong"}},
          {"the rest of the long line", {}},
          {" still\r", {}},
          {"\n1005 TALK Joe 0000 \"hi\"\r\n", {Talk}}}},
        {"the lines of the chunk come first",
         {{"1003 LEAVE Ann\r\n" + limit + "y", {"1003 name=Ann ping=0 text=", "overlong"}},
          {"z\r\n1005 TALK Joe 0000 \"hi\"\r\n", {Talk}}}},
        {"the rest may end in the same chunk",
         {{limit + "y", {"overlong"}},
          {"z\r\n1005 TALK Joe 0000 \"hi\"\r\n" + limit + "y", {Talk, "overlong"}}}},
        {"a complete long line is no overlong line",
         {{"1005 TALK Joe 0000 \"" + limit + "\"\r\n", {"1005 name=Joe flags=0000 ping=0 text=" + limit}}}},
        {"a CR ending the dropped end may be half of its line end",
         {{limit + "\r", {"overlong"}}, {"\n1005 TALK Joe 0000 \"hi\"\r\n", {Talk}}}},
        {"a CR ending a skipped piece may be half of its line end",
         {{limit + "y", {"overlong"}}, {"zz\r", {}}, {"\n1005 TALK Joe 0000 \"hi\"\r\n", {Talk}}}},
        {"a CR inside a skipped piece is not a line end",
         {{limit + "y", {"overlong"}},
          {"\r", {}},
          {"z\n1005 TALK Joe 0000 \"hi\"\r\n", {}},
          {"1003 LEAVE Ann\r\n", {"1003 name=Ann ping=0 text="}}}},
        {"a limit reached again is dropped again",
         {{limit + "y", {"overlong"}}, {"\r\n" + limit, {}}, {"y", {"overlong"}}}},
    });
}

TEST(TextLines, ALongLineDrippedByteByByteIsDroppedOnce) {
    TextLines session;
    std::vector<std::string> events;
    const std::string stream =
        std::string(TextLines::MaxPendingLine + 100, 'x') + "\r\n1005 TALK Joe 0000 \"hi\"\r\n";
    // One-byte feeds check that the skip state holds: the 100 bytes past the limit give no second
    // overlong event.
    for (const char byte : stream)
        for (const auto& event : Feed(session, std::string_view(&byte, 1))) events.push_back(event);
    EXPECT_THAT(events, ElementsAre("overlong", Talk));
}

// However the stream is cut into reads: a notice split over two is not lost, and one is looked for
// only where a line starts, never inside a member's text.
TEST(TextLines, AFriendNoticeIsALineOfItsOwn) {
    // Bytes 0 and 1 are the marker, 2 and 3 the length, and "Alice" follows, so the split below
    // cuts after the first marker byte and again just before the account's NUL.
    const std::string alice = FriendAddedMessage("Alice", "STAR", "Lobby");
    const std::string limit(TextLines::MaxPendingLine, 'x');
    ExpectSteps({
        {"in line order",
         {{"1005 TALK Joe 0000 \"hi\"\r\n" + alice + "\r\n", {Talk, "friend Alice STAR Lobby"}}}},
        {"split over reads",
         {{alice.substr(0, 1), {}},
          {alice.substr(1, 8), {}},
          {alice.substr(9) + "\r", {}},
          {"\n1005 TALK Joe 0000 \"hi\"\r\n", {"friend Alice STAR Lobby", Talk}}}},
        {"waits for its line end", {{alice, {}}, {"\r\n", {"friend Alice STAR Lobby"}}}},
        {"not inside a member's text",
         {{"1005 TALK Joe 0000 \"" + alice + "\"\r\n1005 TALK Joe 0000 \"hi\"\r\n",
           {"1005 name=Joe flags=0000 ping=0 text=" + alice, Talk}}}},
        {"not inside a dropped line", {{limit + "y", {"overlong"}}, {"zz" + alice + "\r\n", {}}}},
    });
}

// Three feeds come before any next(). Events queue in the order their bytes arrived: the TALK line
// split over two feeds comes out whole, and overlong sits between the lines around the dropped
// stretch.
TEST(TextLines, ChunksFedBeforeTheirEventsAreTakenKeepTheirOrder) {
    const std::string limit(TextLines::MaxPendingLine, 'x');
    TextLines session;
    session.feed("1003 LEAVE Ann\r\n1005 TALK Joe 0000 \"h");
    session.feed("i\"\r\n" + FriendAddedMessage("Al", "STAR", "Home") + "\r\n1003 LEAVE Bob\r\n" + limit +
                 "y");
    session.feed("z\r\n1003 LEAVE Cy\r\n" + FriendAddedMessage("Bo", "W3XP", "Lobby") + "\r\n");
    EXPECT_THAT(Drain(session), ElementsAre("1003 name=Ann ping=0 text=", Talk, "friend Al STAR Home",
                                            "1003 name=Bob ping=0 text=", "overlong",
                                            "1003 name=Cy ping=0 text=", "friend Bo W3XP Lobby"));
}

TEST(TextLines, ChunksFedWhileEventsAreTakenKeepTheirOrder) {
    TextLines session;
    // The trailing "1003 LE" stays pending across the next() call and is completed by the later
    // feed.
    session.feed("1003 LEAVE Ann\r\n1003 LEAVE Bob\r\n1003 LE");
    const auto first = session.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Describe(*first), "1003 name=Ann ping=0 text=");
    session.feed("AVE Cy\r\n");
    EXPECT_THAT(Drain(session), ElementsAre("1003 name=Bob ping=0 text=", "1003 name=Cy ping=0 text="));
}

TEST(TextLines, ViewsStayValidWhileTheCallerReadsThem) {
    TextLines session;
    session.feed("1002 JOIN Ann 0010 [STAR] 5\r\n1005 TALK Ann 0010 \"hello\"\r\n");
    const auto join = session.next();
    ASSERT_TRUE(join.has_value());
    EXPECT_EQ(testing::Describe(std::get<ChatEvent>(*join)),
              "1002 name=Ann flags=0010 product=[STAR] ping=5 text=");
    const auto talk = session.next();
    ASSERT_TRUE(talk.has_value());
    EXPECT_EQ(testing::Describe(std::get<ChatEvent>(*talk)), "1005 name=Ann flags=0010 ping=0 text=hello");
}

// Each case leaves a different kind of state behind. The data after reset starts with an LF, so a
// held CR, a pending line or a skip still in force would change the result instead of giving just
// the TALK event.
TEST(TextLines, ResetForgetsEverythingOfTheOldConnection) {
    const std::string limit(TextLines::MaxPendingLine, 'x');
    const struct {
        const char* what;
        std::string before;
    } cases[] = {
        {"an unfinished line", "1005 TALK Joe 0000 \"from the old connection"},
        {"a half line end", "1005 TALK Joe 0000 \"old\"\r"},
        {"the rest of a dropped line", limit + "y"},
        {"events not taken", "1003 LEAVE Ann\r\n" + FriendAddedMessage("Al", "STAR", "Home")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextLines session;
        session.feed(c.before);
        session.reset();
        EXPECT_THAT(Feed(session, "\n1005 TALK Joe 0000 \"hi\"\r\n"), ElementsAre(Talk));
    }
}

}  // namespace
}  // namespace morva::testing
