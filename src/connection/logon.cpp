// The session on the connected socket: its logon, whatever the protocol, and what the server's data
// means, told as the connection's notices and events.
#include "connection/connection.h"
#include "connection/connection_listener.h"
#include "sessions/overloaded.h"

namespace morva {

void Connection::startSession() {
    notify(notices::SocketConnected{ActiveSocket_});
    queue_.hold();
    session_ = makeSession_(dialed_);
    session_->start(dialed_);
    const std::uint64_t generation = generation_;
    while (generation == generation_ && sessionUp() && handleNextEvent()) {
    }
}

void Connection::announce(LogonStep step) {
    notify(notices::LogonProgress{step, dialed_.Channel});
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
void Connection::logonRefused(Credential wrong) {
    endSession(SessionEnd::Refused);
    notify(notices::WaitingForReconnect{dialed_.Username, wrong});
}

// A logon that failed for a reason the bot does not know may pass (a server's hiccup, an account
// closed for a while): the bot tries again after the back-off, so that one left alone recovers.
void Connection::logonFailed(const LogonFailed& failed) {
    notify(notices::LogonFailed{dialed_.Username, failed.result, failed.status});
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
    std::visit(Overloaded{
                   [&](const ChatEvent& chat) {
                       if (chat.id == EventId::LoggedOn) loggedOn();
                       if (listener_) listener_->chatEvent(chat);
                   },
                   [&](LogonStep step) { announce(step); },
                   [&](const SendNow& send) { sendBytes(send.bytes); },
                   [&](const SendRepeatedly& repeat) { repeatWhileLoggingOn(repeat); },
                   [&](const LogonSentWithJoin&) { events_.publish(events::LogonSent{}); },
                   [&](const LogonAccepted& accepted) {
                       loggedOn();
                       events_.publish(events::LoggedOn{accepted.name, accepted.namedByServer});
                   },
                   [&](const LogonRefused& refused) {
                       notify(refused);
                       logonRefused(refused.wrong);
                   },
                   [&](const LogonFailed& failed) { logonFailed(failed); },
                   [&](const BrokenStream& broken) {
                       notify(broken);
                       connectionLost(std::nullopt);
                   },
                   [&](const RemovedFromChat& removed) {
                       notify(removed);
                       connectionLost(std::nullopt);
                   },
                   [&](const RateLimited& limited) {
                       notify(limited);
                       sendAgainSlower(limited);
                   },
                   // The session's other reports are the connection's notices as they are.
                   [&](const auto& notice) { notify(notice); },
               },
               output);
}

}  // namespace morva
