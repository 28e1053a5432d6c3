#pragma once

#include <functional>
#include <memory>
#include <string>

namespace morva {

// Where a socket of messages opens: a ws:// or wss:// address, and a PEM file of certificates to
// trust besides the system's (none when empty).
struct MessageAddress {
    std::string url;
    std::string caFile;
};

// A client socket that carries whole text messages (a WebSocket), for a protocol of messages. Each
// open ends in at most one close or error event; a close by the program itself raises none.
class MessageSocket {
public:
    struct Events {
        std::function<void()> onOpen;
        std::function<void(const std::string& message)> onMessage;
        // Closed by the peer, or lost: the reason says which, empty when the peer simply closed.
        std::function<void(const std::string& reason)> onClose;
        std::function<void(const std::string& reason)> onError;
    };

    virtual ~MessageSocket() = default;
    virtual void open(const MessageAddress& address) = 0;
    virtual void close() = 0;
    virtual void send(const std::string& message) = 0;
    virtual bool isOpen() const = 0;

    void setEvents(Events events) { events_ = std::move(events); }

protected:
    const Events& events() const { return events_; }

private:
    Events events_;
};

class MessageSocketFactory {
public:
    virtual ~MessageSocketFactory() = default;
    virtual std::unique_ptr<MessageSocket> makeMessageSocket() = 0;
};

}  // namespace morva
