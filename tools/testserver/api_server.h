#pragma once

#include <QWebSocketServer>

#include <memory>
#include <string>
#include <vector>

#include "api_client.h"
#include "api_options.h"

namespace testserver {

class Server;

// The bot API's endpoint: ws:// (wss:// with a certificate) on 127.0.0.1 at Path; every connection a
// client of the same chat server as the chat protocols' and the demo's members.
class ApiServer {
public:
    static constexpr const char* Path = "/v1/rpc/chat";

    ApiServer(Server& server, ApiOptions options);
    // What keeps it from listening (an unreadable certificate or key, a port in use); empty when it listens.
    std::string listen(quint16 port);
    // The address a bot dials.
    std::string url() const;

private:
    std::string useCertificate();
    void accept(QWebSocket* socket);
    void drop(const ApiClient* client);

    Server& server_;
    ApiOptions options_;
    QWebSocketServer listener_;
    std::vector<std::unique_ptr<ApiClient>> clients_;
};

}  // namespace testserver
