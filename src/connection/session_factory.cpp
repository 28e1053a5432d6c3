#include "connection/session_factory.h"

#include "sessions/binary_session.h"
#include "sessions/chat_api_session.h"
#include "sessions/text_session.h"
#include "settings/bot_config.h"

namespace morva {

ConnectionParameters ParametersOf(const BotConfig& c) {
    return {c.Binary ? Protocol::Binary : Protocol::Text,
            c.Server,
            c.Port,
            c.Username,
            c.Password,
            c.Channel,
            c.BinaryClient};
}

std::unique_ptr<Session> MakeSession(const ConnectionParameters& parameters) {
    switch (parameters.protocol) {
        case Protocol::Binary:
            return std::make_unique<BinarySession>();
        case Protocol::ChatApi:
            return std::make_unique<ChatApiSession>();
        case Protocol::Text:
            break;
    }
    return std::make_unique<TextSession>();
}

}  // namespace morva
