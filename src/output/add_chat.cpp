/*
 * Appends time-stamped lines to panes and copies them to the chat log when one is attached. Every
 * AddChat overload ends in appendTrimmed, which trims a long pane before appending.
 * Output::stampNow reuses its cached stamp while the clock stays within the same hundredth.
 * logFile picks the log file from the LogAs choice or, by default, from the pane the line goes to.
 */
#include "output/add_chat.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "output/chat_log.h"
#include "output/palette.h"

namespace morva {

namespace {

constexpr int TrimThreshold = 50000;
constexpr int TrimAmount = 25000;

void appendTrimmed(Pane& pane, const std::string& stamp, Runs runs) {
    // At 50001 characters, the front 25000 go before the new line is added.
    if (pane.length() > TrimThreshold) pane.dropFront(TrimAmount);
    pane.appendLine(PaneLine{{ColorTimeStamp, stamp}, std::move(runs)});
}

}  // namespace

std::string TimeStamp(const LocalTime& time) {
    char stamp[32];
    // Taking each field modulo 100 keeps it to two digits, so the stamp is at most 14 characters
    // and fits the buffer.
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d.%02d] ", time.hour % 100, time.minute % 100,
                  time.second % 100, time.hundredths % 100);
    return stamp;
}

const std::string& Output::stampNow() const {
    const LocalTime now = clock.now();
    // The whole time is compared, hundredths included; within one hundredth the cached string is
    // returned.
    if (!(now == stampedAt_)) {
        stampedAt_ = now;
        stamp_ = TimeStamp(now);
    }
    return stamp_;
}

void AddChat(Pane& pane, const LocalTime& now, Runs runs) {
    appendTrimmed(pane, TimeStamp(now), std::move(runs));
}

namespace {

std::optional<ChatLog::File> logFile(const Output& output, const Pane& pane, LogAs logAs) {
    switch (logAs) {
        case LogAs::Channel:
            return ChatLog::File::Channel;
        case LogAs::Whispers:
            return ChatLog::File::Whispers;
        case LogAs::Nothing:
            return std::nullopt;
        case LogAs::ByPane:
            break;
    }
    // ByPane: the chat pane goes to Status, the whispers pane to Whispers, and any other pane is
    // not logged.
    if (&pane == &output.chatPane) return ChatLog::File::Status;
    if (&pane == &output.whispersPane) return ChatLog::File::Whispers;
    return std::nullopt;
}

}  // namespace

void AddChat(const Output& output, Pane& pane, Runs runs, LogAs logAs) {
    const std::string& stamp = output.stampNow();
    // With no log attached, lines reach the pane only.
    if (output.log) {
        // stampedAt() is read after stampNow(), so it is the time of this very line.
        if (const auto file = logFile(output, pane, logAs))
            output.log->add(*file, output.stampedAt(), stamp, runs);
    }
    appendTrimmed(pane, stamp, std::move(runs));
}

void AddChat(const Output& output, Runs runs) {
    AddChat(output, output.chatPane, std::move(runs));
}

void AddChannelChat(const Output& output, Runs runs) {
    AddChat(output, output.chatPane, std::move(runs), LogAs::Channel);
}

}  // namespace morva
