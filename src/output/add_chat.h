#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/pane.h"

namespace morva {

class ChatLog;

// "[HH:nn:ss.hh] " for the given time.
std::string TimeStamp(const LocalTime& time);

// The program's panes and the clock their stamps come from: what every layer writes its lines to.
class Output {
public:
    Output(Pane& chat, Pane& whispers, const Clock& clock)
        : chatPane(chat), whispersPane(whispers), clock(clock), stamp_(TimeStamp(stampedAt_)) {}

    Pane& chatPane;
    Pane& whispersPane;
    const Clock& clock;
    // Where the chat and whispers panes' lines are kept on disk, when a log is attached.
    ChatLog* log = nullptr;

    // The stamp for a line shown now. A flood shows many lines within one hundredth of a second,
    // so the last stamp is kept and formatted anew only when the time has moved on.
    const std::string& stampNow() const;
    // The time of the last stamp.
    const LocalTime& stampedAt() const { return stampedAt_; }

private:
    mutable LocalTime stampedAt_;
    mutable std::string stamp_;
};

// Where the chat log keeps a line. By its pane: a chat pane line (the program's own lines, answers
// of the server and of local commands) in the status file, a whispers pane line in the whispers file,
// a whisper window's line nowhere (the whispers pane has it too). The channel's conversation goes to
// the file of the channel the bot is in.
enum class LogAs { ByPane, Channel, Whispers, Nothing };

// Appends one line to a pane: the time stamp, then the runs. A pane past 50000 characters first
// loses whole lines from its front, at least 25000 characters.
void AddChat(Pane& pane, const LocalTime& now, Runs runs);
void AddChat(const Output& output, Pane& pane, Runs runs, LogAs logAs = LogAs::ByPane);
// The chat pane, the usual target.
void AddChat(const Output& output, Runs runs);
// A line of the channel's conversation in the chat pane: talk, emotes, joins, leaves, notices and
// the bot's own lines.
void AddChannelChat(const Output& output, Runs runs);

}  // namespace morva
