#include "connection/session_factory.h"

#include "sessions/binary_session.h"
#include "sessions/chat_api_session.h"
#include "sessions/text_session.h"
#include "settings/bot_config.h"

namespace morva {

// The bot API takes its own keys only, so that a change to the chat server's while it is in use
// does not count as new connection settings.
ConnectionParameters ParametersOf(const BotConfig& c) {
    if (c.ChatApiEnabled) {
        ConnectionParameters api;
        api.protocol = Protocol::ChatApi;
        api.ApiKey = c.ApiKey;
        api.Url = c.ApiUrl;
        api.CaFile = c.CaFile;
        return api;
    }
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
