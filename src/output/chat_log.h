#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/pane.h"
#include "platform/timer.h"

namespace morva {

class Output;

// The conversation kept on disk, one file a day in each of three kinds of folder below the log's
// folder: the channel's conversation in <channel>/<YYYY-MM-DD>.log, the whispers in
// Whispers/<YYYY-MM-DD>.log, and the program's own lines and the answers it is given in
// Status/<YYYY-MM-DD>.log (also what belongs to a channel before the first one is joined). A line is
// written as shown (stamp and text, no colours, control characters as placeholders) with an LF. A
// line starts each session in every file it reaches, another each day that a file goes on past
// midnight. The files are private (they hold whispers). Lines wait in memory and are written once a
// second, when much has gathered and when the log goes away, so logging never slows a pane. A file
// that cannot be written is not tried again; the first such failure is reported, later ones not.
class ChatLog {
public:
    ChatLog(TimerFactory& timers, Output& output);
    ~ChatLog();
    ChatLog(const ChatLog&) = delete;
    ChatLog& operator=(const ChatLog&) = delete;

    // Logging on or off, and the folder of the log; lines before the first call are not logged.
    void configure(bool enabled, std::filesystem::path folder);
    bool enabled() const { return enabled_; }
    void setChannel(const std::string& channel);
    // A session begins: the status file says so at once, every other file before its next line.
    void loggedOn(const std::string& name, const LocalTime& when);
    enum class File { Status, Channel, Whispers };
    // A line as shown: its stamp and the text of its runs.
    void add(File file, const LocalTime& when, const std::string& stamp, const Runs& runs);
    void flush();

    static constexpr int FlushMs = 1000;
    static constexpr std::size_t FlushBytes = 64 * 1024;

private:
    // The lines of one kind of file: where they go on the day they were last written for.
    struct Stream {
        int pathDay = -1;
        std::string path;
        int lastDay = -1;  // of the last line kept, to mark the day's change
    };

    // Keeps text (whole lines) for a kind of file, after the lines that mark a new day or session.
    void keep(File file, const LocalTime& when, const std::string& text);
    Stream& streamOf(File file, int day, const LocalTime& when);
    std::string pathOf(File file, const LocalTime& when) const;

    Output& output_;
    std::unique_ptr<Timer> flushTimer_;
    bool enabled_ = false;
    std::filesystem::path folder_;
    std::string channel_;
    std::array<Stream, 3> streams_;
    // The line that starts a session in a file, and the files that have it in this session.
    std::string sessionLine_;
    std::set<std::string> marked_;
    std::map<std::string, std::string> waiting_;
    std::size_t waitingBytes_ = 0;
    std::set<std::string> failed_;
    bool failureTold_ = false;
};

}  // namespace morva
