#include "chat/bot_line.h"

#include <algorithm>

#include "chat/chat.h"
#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

namespace {

// Talk, emotes and whispers are what the bot says; other commands show their effect by themselves.
bool said(const ChatRequest& piece) {
    if (const auto* raw = std::get_if<requests::Raw>(&piece)) {
        const LineKind kind = ShapeOf(raw->line).kind;
        return kind != LineKind::KickOrBan && kind != LineKind::Command;
    }
    return std::holds_alternative<requests::Say>(piece) || std::holds_alternative<requests::Emote>(piece) ||
           std::holds_alternative<requests::Whisper>(piece);
}

}  // namespace

std::vector<ChatRequest> PiecesToSend(const Chat& chat, const ChatRequest& request) {
    std::vector<ChatRequest> pieces = ChatPieces(request, chat.settings.config().MaxLine);
    const auto refused = std::ranges::find_if(
        pieces, [&chat](const ChatRequest& piece) { return chat.connection.refusal(piece).has_value(); });
    if (refused != pieces.end()) return {*refused};
    return pieces;
}

bool SendBotLine(Chat& chat, const ChatRequest& request) {
    const std::vector<ChatRequest> pieces = PiecesToSend(chat, request);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ChatRequest& piece = pieces[i];
        std::function<void()> show;
        if (said(piece))
            show = [&chat, line = ChatLine(piece)] {
                AddChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, line}});
            };
        if (!chat.connection.SendChat(piece, LineFrom::Bot, std::move(show), pieces.size() - 1 - i))
            return false;
    }
    return true;
}

}  // namespace morva
