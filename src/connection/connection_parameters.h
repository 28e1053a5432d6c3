#pragma once

#include <string>

namespace morva {

struct BotConfig;

// What a connection dials and logs on with: taken from config.bot when its race starts and fixed
// until it ends, so that a reload never switches the protocol, the server or the account under it.
struct ConnectionParameters {
    // The binary protocol, else the text one.
    bool Binary = false;
    std::string Server;
    int Port = 0;
    std::string Username, Password, Channel, BinaryClient;

    static ConnectionParameters Of(const BotConfig& config);
    bool operator==(const ConnectionParameters&) const = default;
};

}  // namespace morva
