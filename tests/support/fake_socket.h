#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_socket.h"
#include "platform/socket.h"

namespace morva::testing {

// A socket a test drives by hand: it records what the program does with it and lets the test
// raise the connect, data, close and error events.
class FakeSocket : public Socket {
public:
    void connectTo(const std::string& host, int port) override;
    void close() override;
    void send(const std::string& bytes) override;
    int state() const override { return state_; }
    void setReading(bool on) override { reading = on; }

    // What the program did.
    std::vector<std::string> sent;
    // Runs after each send is recorded, as a server that answers at once would.
    std::function<void(const std::string& bytes)> onSend;
    // Run when the program dials, and when it closes the socket (with the state it had).
    std::function<void()> onDial;
    std::function<void(int stateBefore)> onClose;
    std::vector<std::string> dials;  // "host:port" per connect
    int closes = 0;
    bool reading = true;

    // What the test makes happen.
    void acceptConnect();
    void receive(const std::string& bytes);
    void peerClose();
    void fail(int code = 10061, const std::string& description = "Connection refused");

    std::string allSent() const;

private:
    int state_ = Closed;
};

// A socket of messages that a test drives through its FakeSocket, the wire: each data event of the
// wire is one message, each send one message, and a dial of the wire opens the address's url.
class FakeMessageSocket : public MessageSocket {
public:
    explicit FakeMessageSocket(std::unique_ptr<FakeSocket> wire);
    void open(const MessageAddress& address) override;
    void close() override { wire_->close(); }
    void send(const std::string& message) override { wire_->send(message); }
    bool isOpen() const override { return wire_->state() == Socket::Connected; }

    // Every address opened, in order.
    std::vector<MessageAddress> opened;
    // The socket that carries its messages, one in each send and each data event.
    const FakeSocket& wire() const { return *wire_; }

private:
    std::unique_ptr<FakeSocket> wire_;
};

class FakeSocketFactory : public SocketFactory, public MessageSocketFactory {
public:
    std::unique_ptr<Socket> makeSocket() override;
    // Its wire joins `made`.
    std::unique_ptr<MessageSocket> makeMessageSocket() override;
    // Every socket made and the wire of every socket of messages, in order; the factory's user owns them.
    std::vector<FakeSocket*> made;
    std::vector<FakeMessageSocket*> madeForMessages;
};

}  // namespace morva::testing
