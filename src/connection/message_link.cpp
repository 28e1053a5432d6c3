/*
 * Puts a message socket behind the Socket interface. The constructor routes the socket's open,
 * message, close and error callbacks to state changes and to whichever events() handlers are set.
 * connectTo ignores host and port and opens the URL and CA file of the dialed parameters, held by
 * reference, so those parameters must outlive the link.
 */
#include "connection/message_link.h"

namespace morva {

MessageLink::MessageLink(std::unique_ptr<MessageSocket> socket, const ConnectionParameters& dialed)
    : socket_(std::move(socket)), dialed_(dialed) {
    socket_->setEvents(MessageSocket::Events{
        [this] {
            state_ = Connected;
            if (events().onConnect) events().onConnect();
        },
        [this](const std::string& message) {
            if (events().onData) events().onData(message);
        },
        [this](const std::string& reason) {
            state_ = Closed;
            // An empty reason is a clean close and reports onClose; any other reason goes to
            // onError with code 0, and with no onError set it reports nothing.
            if (reason.empty()) {
                if (events().onClose) events().onClose();
            } else if (events().onError) {
                events().onError(0, reason);
            }
        },
        [this](const std::string& reason) {
            state_ = Error;
            if (events().onError) events().onError(0, reason);
        },
    });
}

void MessageLink::connectTo(const std::string&, int) {
    state_ = Connecting;
    socket_->open({dialed_.Url, dialed_.CaFile});
}

void MessageLink::close() {
    state_ = Closed;
    socket_->close();
}

void MessageLink::send(const std::string& message) {
    socket_->send(message);
}

}  // namespace morva
