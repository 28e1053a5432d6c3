/*
 * Test doubles of sockets that record what the bot asks of them and let a test play the peer's
 * side. Calls from the bot (connectTo, send, close) are logged and passed to the optional onDial,
 * onSend and onClose hooks. Calls from the test (acceptConnect, receive, peerClose, fail) change
 * the state and fire the events the bot registered. FakeMessageSocket lays a message interface
 * over a FakeSocket, and the factory adds each socket it makes to made, message sockets included,
 * so tests reach them in creation order.
 */
#include "support/fake_socket.h"

namespace morva::testing {

void FakeSocket::connectTo(const std::string& host, int port) {
    dials.push_back(host + ":" + std::to_string(port));
    state_ = Connecting;
    if (onDial) onDial();
}

void FakeSocket::close() {
    ++closes;
    // onClose gets the state from before the close, so a hook can tell a dial still connecting
    // from an open connection being closed.
    const int before = state_;
    state_ = Closed;
    if (onClose) onClose(before);
}

void FakeSocket::send(const std::string& bytes) {
    sent.push_back(bytes);
    if (onSend) onSend(bytes);
}

void FakeSocket::acceptConnect() {
    state_ = Connected;
    if (events().onConnect) events().onConnect();
}

void FakeSocket::receive(const std::string& bytes) {
    if (events().onData) events().onData(bytes);
}

void FakeSocket::peerClose() {
    state_ = Closed;
    if (events().onClose) events().onClose();
}

void FakeSocket::fail(int code, const std::string& description) {
    state_ = Error;
    if (events().onError) events().onError(code, description);
}

std::string FakeSocket::allSent() const {
    std::string all;
    for (const auto& bytes : sent) all += bytes;
    return all;
}

FakeMessageSocket::FakeMessageSocket(std::unique_ptr<FakeSocket> wire) : wire_(std::move(wire)) {
    wire_->setEvents(Socket::Events{
        [this] {
            if (events().onOpen) events().onOpen();
        },
        [this](const std::string& message) {
            if (events().onMessage) events().onMessage(message);
        },
        [this] {
            if (events().onClose) events().onClose("");
        },
        [this](int, const std::string& description) {
            if (events().onError) events().onError(description);
        },
    });
}

void FakeMessageSocket::open(const MessageAddress& address) {
    opened.push_back(address);
    // The URL is dialed on the wire with port 0, so it shows in the wire's dials as the URL
    // followed by ":0".
    wire_->connectTo(address.url, 0);
}

std::unique_ptr<MessageSocket> FakeSocketFactory::makeMessageSocket() {
    auto wire = std::make_unique<FakeSocket>();
    made.push_back(wire.get());
    auto socket = std::make_unique<FakeMessageSocket>(std::move(wire));
    madeForMessages.push_back(socket.get());
    return socket;
}

std::unique_ptr<Socket> FakeSocketFactory::makeSocket() {
    auto socket = std::make_unique<FakeSocket>();
    made.push_back(socket.get());
    return socket;
}

}  // namespace morva::testing
