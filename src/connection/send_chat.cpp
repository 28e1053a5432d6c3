// Sending requests: the checks every request passes, then the flood queue and the socket.
#include <string>

#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"

namespace morva {

namespace {

std::string refusalText(const ChatRequest& request, Refusal why) {
    switch (why) {
        case Refusal::SaidCommand:
            return "Bot: A line to say that starts with \"/\" would be a server command; it was not sent.";
        case Refusal::TooLongForPacket:
            break;
    }
    return "Bot: A chat line of " + std::to_string(SingleLine(request).size()) +
           " bytes is too long for one packet; it was not sent.";
}

}  // namespace

bool Connection::IsConnected() const {
    return raceSockets_[static_cast<std::size_t>(ActiveSocket_)]->state() == Socket::Connected;
}

std::variant<std::string, Refusal> Connection::bytesOf(const ChatRequest& request) const {
    return dialed_.Binary ? BinarySession::bytesOf(request) : TextSession::bytesOf(request);
}

std::optional<Refusal> Connection::refusal(const ChatRequest& request) const {
    const auto bytes = bytesOf(request);
    if (const auto* why = std::get_if<Refusal>(&bytes)) return *why;
    return std::nullopt;
}

void Connection::refuse(const ChatRequest& request, Refusal why) {
    AddChat(output_, {{ColorError, refusalText(request, why)}});
    events_.publish(events::RequestRefused{request, why});
}

bool Connection::SendChat(const ChatRequest& request, LineFrom from, std::function<void()> onSent,
                          std::size_t following) {
    if (!IsConnected()) return false;
    auto bytes = bytesOf(request);
    if (const auto* why = std::get_if<Refusal>(&bytes)) {
        refuse(request, *why);
        return false;
    }
    const bool joinPacket = dialed_.Binary && std::holds_alternative<requests::Rejoin>(request);
    const std::string line = SingleLine(request);
    return queue_.push(
        line, from,
        [this, line, joinPacket, bytes = std::get<std::string>(std::move(bytes)),
         onSent = std::move(onSent)] {
            joinPacket ? sendJoinPacket(bytes) : sendBytes(bytes);
            events_.publish(events::LineSent{line});
            if (onSent) onSent();
        },
        following);
}

}  // namespace morva
