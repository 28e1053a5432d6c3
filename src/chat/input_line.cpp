#include "chat/input_line.h"

#include "chat/chat.h"
#include "connection/chat_pieces.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

// A line too long for the server goes as several, each echoed as it is queued; onSent waits for the
// last. A piece the queue refuses is not echoed, for it will not be sent.
void SendUserLine(Chat& chat, const std::string& text, std::function<void()> onSent) {
    if (!chat.connection.IsConnected()) return;
    const BotConfig& c = chat.settings.BotConfig;
    const std::vector<std::string> pieces = ChatPieces(text, c.MaxLine);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        const bool queued =
            chat.connection.SendChat(chat.connection.binary() ? piece : piece + "\r\n", LineFrom::Operator,
                                     last ? std::move(onSent) : std::function<void()>());
        if (queued && (piece.empty() || piece[0] != '/'))
            AddChannelChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, piece}});
    }
}

void TellNotSent(Chat& chat, Pane& pane) {
    AddChat(chat.output, pane, {{ColorError, "Bot: Not connected; the line was not sent."}});
}

}  // namespace morva
