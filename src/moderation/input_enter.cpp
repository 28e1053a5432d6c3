/*
 * Handles Enter in the input line; the text is cleared only when a layer above takes it or it is
 * sent.
 */
#include "moderation/input_enter.h"

#include "chat/chat.h"
#include "chat/input_line.h"
#include "connection/connection.h"
#include "moderation/commands.h"
#include "output/add_chat.h"

namespace morva {

bool EnterTypedLine(Chat& chat, std::string& typed) {
    if (typed.empty()) return false;
    if (chat.hooks().InputTaken(typed)) {
        typed.clear();
        return true;
    }
    const std::string line = typed;
    // While offline, RunsWithoutServer lets some lines through; any other line stays in the box.
    if (!chat.connection().IsConnected() && !RunsWithoutServer(line)) {
        TellNotSent(chat, chat.output().chatPane);
        return true;
    }
    SendUserLine(chat, requests::Raw{line});
    // The raw line goes to the server first, and then a slash line also runs locally.
    if (line[0] == '/') LocalCommand(chat, line);
    typed.clear();
    return true;
}

}  // namespace morva
