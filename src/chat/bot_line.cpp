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
    const std::vector<std::string> pieces = ChatPieces(text, chat.settings.BotConfig.MaxLine);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        std::function<void()> show;
        if (said(piece))
            show = [&chat, piece] {
                AddChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, piece}});
            };
        if (!chat.connection.SendChat(piece + "\r\n", LineFrom::Bot, std::move(show), pieces.size() - 1 - i))
            return false;
    }
    return true;
}

}  // namespace morva
