#include "chat/input_line.h"

#include "chat/chat.h"
#include "connection/connection.h"
#include "output/add_chat.h"
#include "output/palette.h"

namespace morva {

// A line too long for the server goes as several, each echoed as it is queued; onSent waits for the
// last. A line the queue refuses is not echoed, for it will not be sent.
void SendUserLine(Chat& chat, const ChatRequest& request, std::function<void()> onSent) {
    const auto echo = [&chat](const ChatRequest& piece) {
        const std::string line = ChatLine(piece);
        if (line.empty() || line[0] != '/')
            AddChannelChat(chat.output(), {{ColorOwnName, chat.CurrentName() + ": "}, {ColorWhite, line}});
    };
    chat.connection().SendChat(request, LineFrom::Operator, std::move(onSent),
                               {.queued = echo, .leaving = {}});
}

void TellNotSent(Chat& chat, Pane& pane) {
    AddChat(chat.output(), pane, {{ColorError, "Bot: Not connected; the line was not sent."}});
}

}  // namespace morva
