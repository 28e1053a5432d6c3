// The session on the connected socket: its logon, whatever the protocol, and what the server's data
// means. Every line the pane shows of a logon is made here.
#include "connection/connection.h"
#include "connection/connection_listener.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "sessions/overloaded.h"

namespace morva {

void Connection::startSession() {
    AddChat(output_, {{ColorStatus, "Bot: (" + std::to_string(ActiveSocket_) + ") Connected!"}});
    session_ = makeSession_(dialed_);
    session_->start(dialed_);
    const std::uint64_t generation = generation_;
    while (generation == generation_ && sessionUp() && handleNextEvent()) {
    }
}

void Connection::announce(LogonStep step) {
    const auto line = [this](Rgb color, const std::string& text) { AddChat(output_, {{color, text}}); };
    switch (step) {
        case LogonStep::SendingAuthInfo:
            return line(ColorGrey, "Bot: Sending SID_AUTH_INFO...");
        case LogonStep::AuthInfoReceived:
            return line(ColorStatus, "Bot: Recv SID_AUTH_INFO.");
        case LogonStep::AuthInfoFailed:
            return line(ColorError, "Bot: Failed SID_AUTH_INFO.");
        case LogonStep::SendingLogonProof:
            return line(ColorGrey, "Bot: Sending SID_LOGONRESPONSE2...");
        case LogonStep::SendingJoin:
            return line(ColorGrey, "Bot: Sending SID_JOINCHANNEL...");
        case LogonStep::LogonReplyReceived:
            return line(ColorStatus, "Bot: Recv SID_LOGONRESPONS2.");
        case LogonStep::SendingAccount:
            return line(ColorGrey, "Bot: Sending username and password.");
        case LogonStep::JoiningChannel:
            return line(ColorGrey, "Bot: Joining channel: " + dialed_.Channel + ".");
    }
}

void Connection::repeatWhileLoggingOn(const SendRepeatedly& repeat) {
    repeated_ = repeat;
    logonTicks_->setInterval(repeat.everyMs);
    logonTicks_->start();
}

// A builder gives no bytes for a packet that the settings' texts would make too long.
void Connection::sendBytes(const std::string& bytes) {
    if (IsConnected() && !bytes.empty()) raceSockets_[static_cast<std::size_t>(ActiveSocket_)]->send(bytes);
}

// Trying again would be refused the same way, and a server bans an address that keeps trying: the
// bot waits for the operator to mend config.bot and Reconnect.
void Connection::logonRefused(const std::string& key) {
    endSession(SessionEnd::Refused);
    AddChat(output_,
            {{ColorError, "Bot: The server refused the logon of \"" + dialed_.Username + "\"; check " + key +
                              "= in section [Profile] of config.bot, then Reconnect."}});
}

// A logon that failed for a reason the bot does not know may pass (a server's hiccup, an account
// closed for a while): the bot tries again after the back-off, so that one left alone recovers.
void Connection::logonFailed(const std::string& why) {
    AddChat(output_, {{ColorError, "Error: The logon of \"" + dialed_.Username + "\" failed: " + why + "."}});
    endSession(SessionEnd::Lost);
    retryAfterFailure();
}

// Takes the session's next output and handles it to its end; false when the session has none until
// it is fed more.
bool Connection::handleNextEvent() {
    const auto output = session_->next();
    if (output) handle(*output);
    return output.has_value();
}

void Connection::handle(const SessionOutput& output) {
    std::visit(
        Overloaded{
            [&](const ChatEvent& chat) {
                if (chat.id == EventId::LoggedOn) loggedOn();
                if (listener_) listener_->chatEvent(chat);
            },
            [&](LogonStep step) { announce(step); },
            [&](const SendNow& send) { sendBytes(send.bytes); },
            [&](const SendRepeatedly& repeat) { repeatWhileLoggingOn(repeat); },
            [&](const LogonSentWithJoin&) { events_.publish(events::LogonSent{}); },
            [&](const LogonAccepted& accepted) {
                AddChat(output_, {{ColorStatus, "Bot: Logged on."}});
                loggedOn();
                events_.publish(events::LoggedOn{accepted.name, false});
            },
            [&](const LogonRefused& refused) {
                const bool account = refused.wrong == Credential::Account;
                AddChat(output_, {{ColorError,
                                   account ? "Error: Account does not exist." : "Error: Invalid password."}});
                logonRefused(account ? "Username" : "Password");
            },
            [&](const LogonFailed& failed) {
                logonFailed(failed.result
                                ? "the server answered with result " + std::to_string(*failed.result)
                                : "the server's answer holds no result");
            },
            [&](const BrokenStream& broken) {
                // The field as it was on the wire: 0x8000 is 32768, not the signed -32768.
                AddChat(output_, {{ColorError, "Bot: The server sent a packet length of " +
                                                   std::to_string(static_cast<std::uint16_t>(broken.length)) +
                                                   "; the connection is broken and is made anew."}});
                connectionLost("");
            },
            [&](const OverlongLine&) {
                AddChat(output_, {{ColorError,
                                   "Bot: The server sent more than 64 KiB without a line "
                                   "end; that text was dropped."}});
            },
            [&](const FriendAdded& notice) {
                if (notice.location.empty()) return;
                AddChat(output_, {{ColorStatus, "Bot: " + notice.account + " using " + notice.product +
                                                    " in channel " + notice.location + "."}});
            },
        },
        output);
}

}  // namespace morva
