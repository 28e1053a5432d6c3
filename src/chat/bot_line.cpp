/*
 * The bot's own lines go to the connection with a leaving hook. That hook echoes each piece that
 * talks, emotes or whispers into the chat pane under the bot's current name.
 */
#include "chat/bot_line.h"

#include "chat/chat.h"
#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"

namespace morva {

namespace {

// Talk, emotes and whispers are what the bot says; other commands show their effect by themselves.
bool said(const ChatRequest& piece) {
    // A raw line counts as said unless its shape is a kick, a ban or another command.
    if (const auto* raw = std::get_if<requests::Raw>(&piece)) {
        const LineKind kind = ShapeOf(raw->line).kind;
        return kind != LineKind::KickOrBan && kind != LineKind::Command;
    }
    return std::holds_alternative<requests::Say>(piece) || std::holds_alternative<requests::Emote>(piece) ||
           std::holds_alternative<requests::Whisper>(piece);
}

}  // namespace

bool SendBotLine(Chat& chat, const ChatRequest& request) {
    const auto show = [&chat](const ChatRequest& piece) {
        if (!said(piece)) return;
        AddChat(chat.output(), {{ColorOwnName, chat.CurrentName() + ": "}, {ColorWhite, ChatLine(piece)}});
    };
    // Nothing is shown when a line is queued; show runs for each piece as it leaves the queue, so
    // the echo follows the order of sending.
    return chat.connection().SendChat(request, LineFrom::Bot, {}, {.queued = {}, .leaving = show});
}

}  // namespace morva
