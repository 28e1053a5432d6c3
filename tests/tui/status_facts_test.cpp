/*
 * Feeds a StatusFacts a series of core events and checks the one-line status text that StatusText
 * builds from those facts, a StatusView and a column limit. LoggedOnInHome gives each test the
 * same start, from dialing through joining a channel, and each test then observes more events
 * before reading the text. The expected strings show parts joined by separators, ordered by
 * importance rather than by arrival, and dropped whole when the width runs out.
 */
#include "tui/status_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_clock.h"
#include "tui/text_width.h"

namespace morva {
namespace {

// Every event is observed at this one fixed virtual time, so the logon part is the same in each
// expected line.
const testing::VirtualClock At{LocalTime{2026, 12, 13, 9, 5, 0, 0}};

StatusFacts LoggedOnInHome() {
    StatusFacts facts;
    for (const CoreEvent& event : std::vector<CoreEvent>{
             ConnectionNotice{notices::Dialing{{"chat.test", 6112}}},
             events::LinkChanged{LinkState::Racing},
             events::LinkChanged{LinkState::LoggedOn},
             events::LoggedOn{"bot1"},
             events::ChannelJoined{"Home"},
         })
        facts.observe(event, At);
    return facts;
}

class StatusLine : public ::testing::Test {
protected:
    void SetUp() override { UseUtf8Widths(); }
};

TEST_F(StatusLine, SaysWhatTheEventsToldInOrderOfImportance) {
    StatusFacts facts = LoggedOnInHome();
    // The view's first number appears in brackets after the channel; the second counts new lines
    // below, and with zero lines and no entries neither adds a part.
    const StatusView view{12, 0, {}};
    EXPECT_EQ(StatusText(facts, view, 200),
              " Logged on chat.test:6112 | Home (12) | no operator status | logon 09:05");

    facts.observe(events::OperatorStatus{true}, At);
    facts.observe(events::QueueLength{3}, At);
    // The first flag of an entry marks it with a star and the second wraps it in brackets, as the
    // expected line shows.
    const StatusView busy{12, 5, {{1, "Ann", true, false}, {2, "Bob", false, true}}};
    EXPECT_EQ(
        StatusText(facts, busy, 200),
        " Logged on chat.test:6112 | Home (12) | -- 5 new below, End -- | *1:Ann | [2:Bob] | operator | "
        "queue 3 | logon 09:05");
}

TEST_F(StatusLine, ASessionThatEndsLeavesTheChannelAndTheStatus) {
    StatusFacts facts = LoggedOnInHome();
    facts.observe(events::OperatorStatus{true}, At);
    facts.observe(events::SessionEnded{SessionEnd::Lost}, At);
    facts.observe(events::LinkChanged{LinkState::WaitingToRetry}, At);
    // Losing the session drops the channel and operator parts without any leave event, and the
    // link state leads the line.
    EXPECT_EQ(StatusText(facts, {}, 200), " Waiting to reconnect chat.test:6112 | logon 09:05");
    facts.observe(events::LinkChanged{LinkState::Idle}, At);
    EXPECT_EQ(StatusText(facts, {}, 200), " Not connected | logon 09:05");
}

TEST_F(StatusLine, PartsThatDoNotFitAreLeftOutWholeAndNamesShowNoControls) {
    StatusFacts facts = LoggedOnInHome();
    facts.observe(events::ChannelJoined{"Ho\x1bme"}, At);
    EXPECT_EQ(StatusText(facts, {3, 0, {}}, 40), " Logged on chat.test:6112 | Ho^[me (3)");
    // At 10 columns not even the first part fits, so the text is empty rather than cut mid-part.
    EXPECT_EQ(StatusText(facts, {3, 0, {}}, 10), "");
    facts.observe(ConnectionNotice{notices::Dialing{{"", 0, "wss://api.test/v1/rpc/chat"}}}, At);
    // With an empty host and port the notice's third field is shown in their place, and at 40
    // columns it leaves no room for the channel.
    EXPECT_EQ(StatusText(facts, {3, 0, {}}, 40), " Logged on wss://api.test/v1/rpc/chat");
}

}  // namespace
}  // namespace morva
