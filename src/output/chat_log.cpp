/*
 * Keeps the chat log on disk. Lines given to add are turned into visible text and passed to keep,
 * which finds the file's stream for the day, puts a day-change or session line before them when
 * one is due, and holds them in waiting_ under the file's path. flush writes the waiting lines,
 * appending to each file; it runs on a one-second timer, when 64 KiB has gathered, on
 * reconfiguration and in the destructor. configure, setChannel and loggedOn reset the streams and
 * session marks they affect, so later paths and marker lines follow the new state.
 */
#include "output/chat_log.h"

#include <cstdio>

#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/display_text.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/text_case.h"

namespace morva {

namespace {

constexpr const char* StatusFolder = "Status";
constexpr const char* WhispersFolder = "Whispers";
// Logs hold whispers: for the user alone.
constexpr mode_t PrivateFile = 0600;

// Year 1, month 12, day 31 gives 11231; one integer per day, compared only for equality.
int dayOf(const LocalTime& when) {
    return (when.year * 100 + when.month) * 100 + when.day;
}

std::string clockText(const LocalTime& when) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.hour % 100, when.minute % 100, when.second % 100);
    return text;
}

// A channel named like one of the log's own folders gets its first character escaped, which no other
// channel's folder can give.
std::string channelFolder(const std::string& channel) {
    std::string folder = SafeFolderName(channel);
    const std::string lower = LowerCase(folder);
    if (lower == LowerCase(StatusFolder) || lower == LowerCase(WhispersFolder))
        folder = EscapedFolderCharacter(static_cast<unsigned char>(folder[0])) + folder.substr(1);
    return folder;
}

}  // namespace

ChatLog::ChatLog(TimerFactory& timers, Output& output) : output_(output), flushTimer_(timers.makeTimer()) {
    // Each tick flushes; keep starts the timer and flush stops it, so it runs only while lines are
    // waiting.
    flushTimer_->setInterval(FlushMs);
    flushTimer_->setOnTick([this] { flush(); });
}

ChatLog::~ChatLog() {
    flush();
}

void ChatLog::configure(bool enabled, std::filesystem::path folder) {
    // A reload that changes nothing goes on with the same files, without marking them again.
    if (enabled == enabled_ && folder == folder_) return;
    // Flushed first, so lines already waiting go to the old folder.
    flush();
    enabled_ = enabled;
    folder_ = std::move(folder);
    // Fresh streams recompute their paths and mark no day change.
    streams_ = {};
    marked_.clear();
}

void ChatLog::setChannel(const std::string& channel) {
    channel_ = channel;
    // The new channel's path is recomputed on the next line, and no day-change line carries over
    // from the old channel.
    streams_[static_cast<std::size_t>(File::Channel)] = {};
}

void ChatLog::loggedOn(const std::string& name, const LocalTime& when) {
    sessionLine_ =
        "--- Logged on as " + VisibleText(name) + ", " + DateText(when) + " " + clockText(when) + " ---\n";
    // Cleared, so every file gets the new session line before its next line.
    marked_.clear();
    // Empty text: the session line reaches the status file at once.
    keep(File::Status, when, "");
}

std::string ChatLog::pathOf(File file, const LocalTime& when) const {
    const std::string name = DateText(when) + ".log";
    if (file == File::Whispers) return (folder_ / WhispersFolder / name).string();
    // Before any channel is set, channel lines go to the status file.
    if (file == File::Channel && !channel_.empty())
        return (folder_ / channelFolder(channel_) / name).string();
    return (folder_ / StatusFolder / name).string();
}

ChatLog::Stream& ChatLog::streamOf(File file, int day, const LocalTime& when) {
    Stream& stream = streams_[static_cast<std::size_t>(file)];
    // The path is rebuilt only when the day changes, which moves the files on at midnight.
    if (stream.pathDay != day) {
        stream.pathDay = day;
        stream.path = pathOf(file, when);
    }
    return stream;
}

void ChatLog::add(File file, const LocalTime& when, const std::string& stamp, const Runs& runs) {
    if (!enabled_) return;
    std::string line = stamp;
    for (const Run& run : runs) AppendVisibleText(line, run.text);
    line += '\n';
    keep(file, when, line);
}

void ChatLog::keep(File file, const LocalTime& when, const std::string& text) {
    if (!enabled_) return;
    const int day = dayOf(when);
    Stream& stream = streamOf(file, day, when);
    // Lines for a file that failed before are dropped.
    if (failed_.contains(stream.path)) return;
    std::string& lines = waiting_[stream.path];
    const std::size_t before = lines.size();
    if (stream.lastDay != -1 && stream.lastDay != day) {
        lines += "--- Day changed to " + DateText(when) + " ---\n";
        // Marking the file here means the session line is not added after a day-change line.
        marked_.insert(stream.path);
    }
    stream.lastDay = day;
    if (!sessionLine_.empty() && marked_.insert(stream.path).second) lines += sessionLine_;
    lines += text;
    // Counts only the bytes added by this call, marker lines included.
    waitingBytes_ += lines.size() - before;
    if (waitingBytes_ >= FlushBytes) {
        flush();
    } else if (!flushTimer_->isRunning()) {
        flushTimer_->start();
    }
}

void ChatLog::flush() {
    // The timer is stopped so it cannot tick again with nothing to write.
    flushTimer_->stop();
    // Taken first: the line that reports a failure comes back here as a line of its own.
    auto waiting = std::move(waiting_);
    // Cleared explicitly, since a moved-from map is left in an unspecified state.
    waiting_.clear();
    waitingBytes_ = 0;
    for (const auto& [file, lines] : waiting) {
        const auto failure = AppendToFile(std::filesystem::path(file), lines, PrivateFile);
        if (!failure) continue;
        failed_.insert(file);
        // Once one failure is reported, failureTold_ stays set for this log's lifetime.
        if (failureTold_) continue;
        failureTold_ = true;
        AddChat(output_, {{ColorError, "Bot: The chat log could not be written: " + file + ": " + *failure +
                                           ". What cannot be written is not logged; this is said once."}});
    }
}

}  // namespace morva
