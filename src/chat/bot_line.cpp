#include "chat/bot_line.h"

#include "chat/chat.h"
#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

namespace {

// Talk, emotes and whispers are what the bot says; other commands show their effect by themselves.
bool said(const std::string& piece) {
    const LineKind kind = ShapeOf(piece).kind;
    return kind != LineKind::KickOrBan && kind != LineKind::Command;
}

}  // namespace

bool SendBotLine(Chat& chat, const std::string& text) {
    bool sent = true;
    for (const std::string& piece : ChatPieces(text, chat.settings.BotConfig.MaxLine)) {
        std::function<void()> show;
        if (said(piece))
            show = [&chat, piece] {
                AddChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, piece}});
            };
        sent = chat.connection.SendChat(piece + "\r\n", LineFrom::Bot, std::move(show)) && sent;
    }
    return sent;
}

}  // namespace morva
