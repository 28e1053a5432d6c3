#pragma once

#include <map>
#include <optional>
#include <string>

namespace testserver {

// How the server speaks the bot API (--chat-api).
struct ApiOptions {
    // API key -> account name (lower case); without any, every key is accepted as the account "demo".
    std::map<std::string, std::string> keys;
    // The channel every bot is registered in.
    std::string channel = "Morva Bots";
    int rateRequests = 5;
    int rateWindowMs = 1000;
    // Without pings the server also falls silent once a bot is in the chat: a server that stops answering.
    bool pings = true;
    int pingIntervalMs = 10000;
    // PEM files; with them the server speaks wss://.
    std::string tlsCert;
    std::string tlsKey;

    std::optional<std::string> accountOf(const std::string& key) const {
        if (key.empty()) return std::nullopt;
        if (keys.empty()) return "demo";
        const auto account = keys.find(key);
        if (account == keys.end()) return std::nullopt;
        return account->second;
    }
};

}  // namespace testserver
