#pragma once

#include <memory>
#include <string>

#include "platform/message_socket.h"
#include "platform/socket.h"
#include "sessions/session.h"

namespace morva {

// A socket of whole messages in the place of a race's socket, so that one state machine drives every
// protocol: a dial opens the address of the parameters being dialed, each message arrives as one read
// and each send is one message.
class MessageLink final : public Socket {
public:
    MessageLink(std::unique_ptr<MessageSocket> socket, const ConnectionParameters& dialed);
    void connectTo(const std::string& host, int port) override;
    void close() override;
    void send(const std::string& message) override;
    int state() const override { return state_; }
    // A WebSocket cannot be asked to hold messages back; the server's own rate limit keeps them few.
    void setReading(bool) override {}

private:
    std::unique_ptr<MessageSocket> socket_;
    const ConnectionParameters& dialed_;
    State state_ = Closed;
};

}  // namespace morva
