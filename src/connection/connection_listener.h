#pragma once

namespace morva {

struct ChatEvent;

// Where the connection hands the chat events of its session, whatever the protocol, which the chat
// makes into the core's typed events.
class ConnectionListener {
public:
    virtual ~ConnectionListener() = default;
    // A chat event of the session, in arrival order.
    virtual void chatEvent(const ChatEvent& event) = 0;
};

}  // namespace morva
