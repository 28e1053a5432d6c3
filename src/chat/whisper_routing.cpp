#include "chat/whisper_routing.h"

#include "chat/chat.h"
#include "chat/whisper_window_actions.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/shell.h"
#include "settings/settings.h"

namespace morva {

namespace {

// The window of user, opened first when there is none; activated when asked. Null when every window
// that may be open is, which is told once until a window closes.
Pane* windowOf(Chat& chat, const std::string& user, bool activate) {
    WhisperWindows& windows = chat.whisperWindows();
    if (!windows.HasWhisperWindow(user) && !OpenWhisperWindow(chat, user)) {
        if (windows.fullToBeTold()) TellWhisperWindowsFull(chat);
        return nullptr;
    }
    const int slot = windows.WhisperWindowIndex(user);
    if (activate) chat.shell().whisperWindowActivate(slot);
    return &chat.shell().whisperWindowPane(slot);
}

// The whispers pane always gets the line; with windows on, the user's window gets its own form of the
// line; without a window, the chat pane too while the whispers pane is not shown. The chat log keeps
// it once, from the whispers pane.
void route(Chat& chat, const Runs& paneLine, const std::string& user, const Runs& windowLine, bool activate) {
    const BotConfig& c = chat.settings().config();
    AddChat(chat.output(), chat.output().whispersPane, paneLine);
    if (c.WhisperWindow) {
        if (Pane* window = windowOf(chat, user, activate)) return AddChat(chat.output(), *window, windowLine);
    }
    if (!c.WhisperFrame) AddChat(chat.output(), chat.output().chatPane, paneLine, LogAs::Nothing);
}

}  // namespace

void WhisperReceived(Chat& chat, const events::WhisperIn& e) {
    route(chat, {{ColorWhisperFrom, "Whisper from: "}, {ColorUserName, e.name + ": "}, {ColorWhite, e.text}},
          e.name, {{ColorUserName, e.name + ": "}, {ColorWhite, e.text}}, false);
}

void WhisperSent(Chat& chat, const events::WhisperOut& e) {
    if (e.toFriends) {
        const Runs line = {
            {ColorWhisperTo, "Whisper to: "}, {ColorOwnName, e.name + " friends: "}, {ColorWhite, e.text}};
        AddChat(chat.output(),
                chat.settings().config().WhisperFrame ? chat.output().whispersPane : chat.output().chatPane,
                line, LogAs::Whispers);
        return;
    }
    route(chat, {{ColorWhisperTo, "Whisper to: "}, {ColorOwnName, e.name + ": "}, {ColorWhite, e.text}},
          e.name, {{ColorOwnName, chat.CurrentName() + ": "}, {ColorWhite, e.text}}, true);
}

}  // namespace morva
