#pragma once

#include "chat_event.h"

namespace testserver {

// The far end of a member whose connection the server does not read itself (a bot API client):
// the member's events go there, and so do the server's decisions about it.
class MemberLink {
public:
    virtual void deliver(const ChatEvent& event) = 0;
    // Ends the connection.
    virtual void close() = 0;
    // A kick or ban took the member out of its channel; it has no other channel to go to.
    virtual void expelled() = 0;

protected:
    ~MemberLink() = default;
};

}  // namespace testserver
