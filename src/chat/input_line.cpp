#include "chat/input_line.h"

#include "chat/chat.h"
#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

// A line too long for the server goes as several, each echoed as it is queued; onSent waits for the
// last. A line the queue refuses is not echoed, for it will not be sent.
void SendUserLine(Chat& chat, const std::string& text, std::function<void()> onSent) {
    if (!chat.connection.IsConnected()) return;
    const std::vector<std::string> pieces = ChatPieces(text, chat.settings.BotConfig.MaxLine);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const std::size_t following = pieces.size() - 1 - i;
        if (!chat.connection.SendChat(piece + "\r\n", LineFrom::Operator,
                                      following == 0 ? std::move(onSent) : std::function<void()>(),
                                      following))
            return;
        if (piece.empty() || piece[0] != '/')
            AddChannelChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, piece}});
    }
}

void TellNotSent(Chat& chat, Pane& pane) {
    AddChat(chat.output, pane, {{ColorError, "Bot: Not connected; the line was not sent."}});
}

}  // namespace morva
