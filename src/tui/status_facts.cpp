/*
 * Gathers the status line's facts from core events and renders them as one line. observe updates
 * StatusFacts from each event it knows and ignores every other kind. StatusText takes the pieces
 * from Parts in order and joins them with separators. It stops at the first piece that would pass
 * the column count, so every later piece is dropped with it.
 */
#include "tui/status_facts.h"

#include <cstdio>
#include <vector>

#include "platform/display_text.h"
#include "sessions/overloaded.h"
#include "tui/text_width.h"

namespace morva {

namespace {

std::string StateText(LinkState state) {
    switch (state) {
        case LinkState::Idle:
            return "Not connected";
        case LinkState::WaitingToRetry:
            return "Waiting to reconnect";
        case LinkState::Racing:
            return "Connecting";
        case LinkState::Connected:
            return "Logging on";
        case LinkState::LoggedOn:
            return "Logged on";
    }
    // Reached only for a value outside the named states; it gives an empty text.
    return "";
}

std::string ClockText(const LocalTime& t) {
    char text[16];
    // Each field is kept to two digits, so the text always fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
    return text;
}

std::vector<std::string> Parts(const StatusFacts& facts, const StatusView& view) {
    std::vector<std::string> parts;
    std::string link = StateText(facts.link);
    // The server is shown only once the link is not idle.
    if (!facts.server.empty() && facts.link != LinkState::Idle) link += " " + VisibleText(facts.server);
    parts.push_back(link);
    // For example, a channel name followed by " (12)" for 12 members shown.
    if (!facts.channel.empty())
        parts.push_back(VisibleText(facts.channel) + " (" + std::to_string(view.members) + ")");
    if (view.arrivedBelow > 0)
        parts.push_back("-- " + std::to_string(view.arrivedBelow) + " new below, End --");
    for (const Conversation& c : view.conversations) {
        // The current conversation is bracketed, as "[2:name]", and takes precedence over unread,
        // which is marked as "*3:name".
        const std::string mark = c.current ? "[" : c.unread ? "*" : "";
        parts.push_back(mark + std::to_string(c.number) + ":" + VisibleText(c.partner) +
                        (c.current ? "]" : ""));
    }
    // Operator status is told only when logged on and in a channel.
    if (facts.link == LinkState::LoggedOn && !facts.channel.empty())
        parts.push_back(facts.operatorStatus ? "operator" : "no operator status");
    if (facts.queued > 0) parts.push_back("queue " + std::to_string(facts.queued));
    if (facts.lastLogon) parts.push_back("logon " + ClockText(*facts.lastLogon));
    return parts;
}

}  // namespace

void StatusFacts::observe(const CoreEvent& event, const Clock& clock) {
    // The clock is read only for LoggedOn; every other event takes no time.
    std::visit(Overloaded{
                   [&](const events::LinkChanged& e) { link = e.state; },
                   [&](const events::LoggedOn&) { lastLogon = clock.now(); },
                   [&](const events::SessionEnded&) {
                       // Leaving the session leaves no channel and no operator status.
                       channel.clear();
                       operatorStatus = false;
                   },
                   [&](const events::ChannelJoined& e) {
                       channel = e.channel.spelling();
                       // A new channel starts without operator status until an OperatorStatus
                       // event says otherwise.
                       operatorStatus = false;
                   },
                   [&](const events::OperatorStatus& e) { operatorStatus = e.held; },
                   [&](const events::QueueLength& e) { queued = e.waiting; },
                   [&](const ConnectionNotice& notice) {
                       // Only a Dialing notice sets the server; other connection notices leave it.
                       if (const auto* dialing = std::get_if<notices::Dialing>(&notice))
                           server = notices::AddressText(dialing->address);
                   },
                   [](const auto&) {},
               },
               event);
}

std::string StatusText(const StatusFacts& facts, const StatusView& view, int columns) {
    std::string text;
    int used = 0;
    for (const std::string& part : Parts(facts, view)) {
        // The first piece is led by a space, each later one by " | ", and the separator counts
        // toward its width.
        const std::string piece = text.empty() ? " " + part : " | " + part;
        const int width = TextColumns(DecodeUtf8(piece));
        // break rather than continue, so that a shorter later piece never shows after a dropped
        // one.
        if (used + width > columns) break;
        text += piece;
        used += width;
    }
    return text;
}

}  // namespace morva
