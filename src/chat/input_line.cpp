#include "chat/input_line.h"

#include "chat/bot_line.h"
#include "chat/chat.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/settings.h"

namespace morva {

// A line too long for the server goes as several, each echoed as it is queued; onSent waits for the
// last. A line the queue refuses is not echoed, for it will not be sent.
void SendUserLine(Chat& chat, const ChatRequest& request, std::function<void()> onSent) {
    if (!chat.connection.IsConnected()) return;
    const std::vector<ChatRequest> pieces = PiecesToSend(chat, request);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ChatRequest& piece = pieces[i];
        const std::size_t following = pieces.size() - 1 - i;
        if (!chat.connection.SendChat(piece, LineFrom::Operator,
                                      following == 0 ? std::move(onSent) : std::function<void()>(),
                                      following))
            return;
        const std::string line = ChatLine(piece);
        if (line.empty() || line[0] != '/')
            AddChannelChat(chat.output, {{ColorOwnName, chat.CurrentName + ": "}, {ColorWhite, line}});
    }
}

void TellNotSent(Chat& chat, Pane& pane) {
    AddChat(chat.output, pane, {{ColorError, "Bot: Not connected; the line was not sent."}});
}

}  // namespace morva
