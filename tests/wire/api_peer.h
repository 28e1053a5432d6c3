#pragma once

#include <QSslConfiguration>
#include <QWebSocket>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morva::testing {

// A response's status object.
nlohmann::json Status(int area, int code);

// A field of a message, or of its payload; null when it is not there.
nlohmann::json Field(const nlohmann::json& message, const char* key);
nlohmann::json PayloadField(const nlohmann::json& message, const char* key);

bool IsCommand(const nlohmann::json& message, const std::string& command);

// The Qt application, made before the sockets that need it.
struct QtApp {
    QtApp();
};

// A QSslConfiguration that trusts the test CA of tests/wire/certs besides the system's certificates.
QSslConfiguration TrustingTheTestCa();

// A bot played by the test: a WebSocket client that sends the API's requests and keeps every message.
class ApiPeer {
public:
    explicit ApiPeer(int port, const std::string& path = "/v1/rpc/chat",
                     const std::optional<QSslConfiguration>& tls = std::nullopt);

    // Whether the socket opens (else it fails or is closed).
    bool opens();
    bool ended() const { return ended_; }

    void sendText(const std::string& text);
    // Sends a request; returns its request id.
    int request(const std::string& command, const nlohmann::json& payload = nlohmann::json::object());
    // The response to a request; null when none comes.
    nlohmann::json ask(const std::string& command, const nlohmann::json& payload = nlohmann::json::object());

    // The first message that matches, waiting for one; null when none comes in time.
    nlohmann::json waitFor(const std::function<bool(const nlohmann::json&)>& match, int timeoutMs = 5000);
    // A MessageEvent of that type and text.
    nlohmann::json waitForMessage(const std::string& type, const std::string& text);
    bool has(const std::function<bool(const nlohmann::json&)>& match) const;

    // Authenticates and enters the chat; returns whether both were accepted.
    bool logOn(const std::string& key);
    // The user_id of a member, from the updates so far; 0 when none named it.
    std::uint32_t idOf(const std::string& name) const;

    const std::vector<nlohmann::json>& messages() const { return messages_; }
    QWebSocket& socket() { return socket_; }

private:
    QtApp app_;
    QWebSocket socket_;
    std::vector<nlohmann::json> messages_;
    bool ended_ = false;
    int lastRequestId_ = 0;
};

}  // namespace morva::testing
