/*
 * The operator's whisper-window actions tie the WhisperWindows table to the shell's windows. A
 * slot is taken in the table before the shell shows its window, and typed lines are sent through
 * SendUserLine.
 */
#include "chat/whisper_window_actions.h"

#include "chat/chat.h"
#include "chat/input_line.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "platform/shell.h"

namespace morva {

bool OpenWhisperWindow(Chat& chat, const std::string& user) {
    const auto slot = chat.whisperWindows().open(user);
    // While MaxWhisperWindows are open, the table gives no slot and the shell is not asked to open
    // anything.
    if (!slot) return false;
    chat.shell().whisperWindowOpen(*slot, user + ": Whisper window.");
    return true;
}

void TellWhisperWindowsFull(Chat& chat) {
    AddChat(chat.output(),
            {{ColorError, "Bot: " + std::to_string(MaxWhisperWindows) +
                              " whisper windows are open, as many as there may be; whispers "
                              "with anybody else are shown without one until one is closed."}});
}

void WhisperToSelected(Chat& chat) {
    const auto user = chat.memberRows().SelectedMember();
    if (!user) return;
    // An existing window is reused. Here a full table is told every time, unlike the whisper
    // routing's once-only notice.
    if (!chat.whisperWindows().HasWhisperWindow(*user) && !OpenWhisperWindow(chat, *user))
        return TellWhisperWindowsFull(chat);
    chat.shell().whisperWindowActivate(chat.whisperWindows().WhisperWindowIndex(*user));
}

void WhisperWindowEnter(Chat& chat, int slot, std::string& typed) {
    const std::string* user = chat.whisperWindows().userOf(slot);
    if (!user) return;
    // Without a connection the notice goes to this window's pane, and the typed text stays because
    // clear is not reached.
    if (!chat.connection().IsConnected()) return TellNotSent(chat, chat.shell().whisperWindowPane(slot));
    SendUserLine(chat, requests::Whisper{std::string(*user), typed});
    typed.clear();
}

void WhisperWindowClosed(Chat& chat, int slot) {
    chat.whisperWindows().close(slot);
}

}  // namespace morva
