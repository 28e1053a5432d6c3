/*
 * Core events are mapped to the window's caption and channel label through one std::visit. Each
 * event kind that matters has its own lambda, and the generic lambda ignores the rest. The label
 * shows the current channel and its member count.
 */
#include "bot/window_status.h"

#include <string>

#include "chat/chat.h"
#include "output/program_texts.h"
#include "platform/shell.h"
#include "sessions/overloaded.h"

namespace morva {

namespace {

void showCount(const Chat& chat, Shell& shell) {
    shell.setChannelLabel(chat.channel().CurrentChannel().spelling() + " [" +
                          std::to_string(chat.channel().ChannelUsers().size()) + "]");
}

// A connection that is replaced keeps the caption and label until the new one says more.
void sessionEnded(Shell& shell, SessionEnd why) {
    // Lost and Disconnected share one caption and Refused has its own. Replaced changes nothing,
    // and any other reason only resets the label.
    if (why == SessionEnd::Lost || why == SessionEnd::Disconnected)
        shell.setCaption(std::string(TitleText) + "; Disconnected.");
    if (why == SessionEnd::Refused) shell.setCaption(std::string(TitleText) + "; Logon refused.");
    if (why != SessionEnd::Replaced) shell.setChannelLabel("Not connected");
}

}  // namespace

void ShowWindowStatus(const Chat& chat, Shell& shell, const CoreEvent& event) {
    std::visit(Overloaded{
                   [&](const events::LogonSent&) { shell.setCaption(chat.LoggedInCaption()); },
                   [&](const events::ChannelJoined&) {
                       showCount(chat, shell);
                       shell.setCaption(chat.LoggedInCaption());
                   },
                   [&](const events::MemberShown&) { showCount(chat, shell); },
                   [&](const events::MemberJoined& e) {
                       // A join that is not listed leaves the count as it was.
                       if (e.listed) showCount(chat, shell);
                   },
                   [&](const events::MemberLeft&) { showCount(chat, shell); },
                   [&](const events::SessionEnded& e) { sessionEnded(shell, e.why); },
                   [](const auto&) {},
               },
               event);
}

}  // namespace morva
