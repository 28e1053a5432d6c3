#pragma once

#include <QObject>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api_messages.h"
#include "api_options.h"
#include "member_link.h"
#include "rate_limit.h"

namespace testserver {

class Client;
class Server;

// One bot API connection: the key, the bot's place in the chat, its requests and the events it is told.
// A request's answer goes before whatever the request made happen.
class ApiClient : public QObject, public MemberLink {
public:
    // Takes the socket over; ended is called once, when the connection is gone.
    ApiClient(Server& server, const ApiOptions& options, QWebSocket* socket,
              std::function<void(const ApiClient&)> ended);
    ~ApiClient() override;

    void deliver(const ChatEvent& event) override;
    void close() override;
    void expelled() override;

private:
    using Handler = ApiStatus (ApiClient::*)(const nlohmann::json& payload);
    enum class Needs { Nothing, Account, Chat };
    struct Route {
        const char* command;
        Needs needs;
        Handler handler;
    };
    static const Route Routes[];

    void handle(const ApiRequest& request);
    ApiStatus run(const ApiRequest& request);
    ApiStatus authenticate(const nlohmann::json& payload);
    ApiStatus enterChat(const nlohmann::json& payload);
    ApiStatus leaveChat(const nlohmann::json& payload);
    ApiStatus sendMessage(const nlohmann::json& payload);
    ApiStatus sendEmote(const nlohmann::json& payload);
    ApiStatus sendWhisper(const nlohmann::json& payload);
    ApiStatus kickUser(const nlohmann::json& payload);
    ApiStatus banUser(const nlohmann::json& payload);
    ApiStatus unbanUser(const nlohmann::json& payload);
    ApiStatus setModerator(const nlohmann::json& payload);
    // The channel member the payload's user_id names; nothing when there is none.
    Client* target(const nlohmann::json& payload) const;
    void outOfChat();

    void queue(nlohmann::json message);
    void send(const nlohmann::json& message);
    void gone();

    Server& server_;
    const ApiOptions& options_;
    QWebSocket* socket_;
    std::function<void(const ApiClient&)> ended_;
    RateLimit rate_;
    QTimer pings_;
    std::optional<std::string> account_;
    Client* member_ = nullptr;
    // While a request is handled, what it makes happen waits here for the answer to go first.
    bool handling_ = false;
    std::vector<nlohmann::json> pending_;
    // Without pings: nothing is read or sent once the bot is in the chat.
    bool silent_ = false;
};

}  // namespace testserver
