#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "chat/channel_model.h"
#include "chat/info_capture.h"
#include "chat/member_rows.h"
#include "chat/whisper_windows.h"

namespace morva {

class Connection;
class EventBus;
class MemberView;
class Output;
class Settings;
class Shell;
class TimerFactory;

// What the layers above the chat may take before it does.
class ChatHooks {
public:
    virtual ~ChatHooks() = default;
    // A trigger command that the bot's own commands do not know, from a speaker who may command the bot;
    // true when something above took it.
    virtual bool OtherCommand(const std::string& speaker, const std::string& word,
                              const std::string& argument) = 0;
    // A line the operator typed; true when something above took it and it goes no further.
    virtual bool InputTaken(const std::string& line) = 0;
};

// The chat subsystem: the channel the bot is in (whose model the member list mirrors), the name of the
// logon, the whisper-window table and the capture of information lines, over the settings, the
// connection and the outside world's panes, member list and shell. It makes the chat events of the
// connection into the core's typed events; the first observers of those are its own: the name of the
// logon, then the panes.
class Chat {
public:
    Chat(Output& output, Settings& settings, Connection& connection, EventBus& events, Shell& shell,
         MemberView& memberView, TimerFactory& timers);
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    void setHooks(ChatHooks& hooks) { hooks_ = &hooks; }
    ChatHooks& hooks() { return *hooks_; }

    Output& output() const { return output_; }
    Settings& settings() const { return settings_; }
    Connection& connection() const { return connection_; }
    // The name the bot is logged on as: the last logon's.
    const std::string& CurrentName() const { return currentName_; }
    // Takes the name a logon gave the bot; the logon's event calls it.
    void loggedOnAs(std::string name) { currentName_ = std::move(name); }

    EventBus& events() { return events_; }
    Shell& shell() { return shell_; }
    ChannelModel& channel() { return channel_; }
    const ChannelModel& channel() const { return channel_; }
    const MemberRows& memberRows() const { return memberRows_; }
    WhisperWindows& whisperWindows() { return whisperWindows_; }
    InfoCapture& capture() { return capture_; }

    std::string LoggedInCaption() const;
    // Whether a name is the bot's own: the server may spell it in other letter case than the logon.
    bool IsOwnName(std::string_view name) const;
    // Whether the bot holds operator status in its channel.
    bool IsBotOp() const { return channel_.IsBotOp(currentName_); }

private:
    Output& output_;
    Settings& settings_;
    Connection& connection_;
    std::string currentName_;
    EventBus& events_;
    Shell& shell_;
    ChannelModel channel_;
    MemberRows memberRows_;
    WhisperWindows whisperWindows_;
    InfoCapture capture_;
    ChatHooks* hooks_ = nullptr;
};

}  // namespace morva
