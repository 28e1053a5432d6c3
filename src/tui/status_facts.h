#pragma once

#include <optional>
#include <string>
#include <vector>

#include "events/core_event.h"
#include "platform/clock.h"

namespace morva {

// What the status line tells of the bot, gathered from the core's events as they happen.
struct StatusFacts {
    LinkState link = LinkState::Idle;
    // The server and port, or the bot API's address, of the last dial.
    std::string server;
    // Empty while the bot is in no channel.
    std::string channel;
    bool operatorStatus = false;
    std::size_t queued = 0;
    std::optional<LocalTime> lastLogon;

    // Takes in one event as it happens; the clock tells when (read only for what keeps its time, not
    // for every event of a flood).
    void observe(const CoreEvent& event, const Clock& clock);
};

// What the face adds of its own: the members shown, the lines that arrived below a view scrolled up,
// and the conversations (their number in the switch keys, partner and whether it holds unread lines).
struct Conversation {
    int number = 0;
    std::string partner;
    bool unread = false;
    bool current = false;
};
struct StatusView {
    int members = 0;
    int arrivedBelow = 0;
    std::vector<Conversation> conversations;
};

// The status line's text: its parts in order of importance, each dropped whole from the end when the
// screen is too narrow for it. Names are bytes as received; the text is UTF-8 with controls visible.
std::string StatusText(const StatusFacts& facts, const StatusView& view, int columns);

}  // namespace morva
