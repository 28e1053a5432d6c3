// Sending requests: the checks every request passes, its pieces, then the flood queue and the socket.
#include <string>

#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "settings/settings.h"

namespace morva {

bool Connection::IsConnected() const {
    return raceSockets_[static_cast<std::size_t>(ActiveSocket_)]->state() == Socket::Connected;
}

// Every piece is checked before the first is queued, so that a refused piece stops the whole line.
bool Connection::SendChat(const ChatRequest& request, LineFrom from, std::function<void()> onSent,
                          PieceHooks hooks) {
    if (!IsConnected() || !session_) return false;
    const std::vector<ChatRequest> pieces = ChatPieces(request, config().MaxLine);
    std::vector<Outgoing> wire;
    for (const ChatRequest& piece : pieces) {
        auto outgoing = session_->bytesOf(piece);
        if (const auto* why = std::get_if<Refusal>(&outgoing)) {
            events_.publish(events::RequestRefused{piece, *why});
            return false;
        }
        wire.push_back(std::get<Outgoing>(std::move(outgoing)));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t following = pieces.size() - 1 - i;
        if (!queuePiece(pieces[i], std::move(wire[i]), from, following == 0 ? std::move(onSent) : nullptr,
                        hooks.leaving, following))
            return false;
        if (hooks.queued) hooks.queued(pieces[i]);
    }
    return true;
}

// following: how many pieces of the same request come right after this one; the queue takes this
// one only when it has room for them all.
bool Connection::queuePiece(const ChatRequest& piece, Outgoing outgoing, LineFrom from,
                            std::function<void()> onSent, std::function<void(const ChatRequest&)> leaving,
                            std::size_t following) {
    const std::string line = SingleLine(piece);
    return queue_.push(
        line, from,
        [this, piece, line, outgoing = std::move(outgoing), onSent = std::move(onSent),
         leaving = std::move(leaving)] {
            if (outgoing.announce) announce(*outgoing.announce);
            sendBytes(outgoing.bytes);
            events_.publish(events::LineSent{line});
            if (leaving) leaving(piece);
            if (onSent) onSent();
        },
        following);
}

void Connection::sendAgainSlower(const RateLimited& limited) {
    queue_.slowDown();
    if (!limited.bytes.empty())
        queue_.retry(limited.line, [this, bytes = limited.bytes] { sendBytes(bytes); });
}

}  // namespace morva
