/*
 * Plays a bot against the chat API server in tests. ApiPeer opens a WebSocket, parses every text
 * message it receives as JSON and keeps it, and its waits spin the Qt event loop until a stored
 * message matches. Request ids count up from 1, and ask pairs a request with the reply that
 * carries its id and a status. logOn chains opens, authentication, connect and the first connect
 * event. The Field helpers return null for anything absent, so comparisons on missing keys simply
 * come out false.
 */
#include "api_peer.h"

#include <QSslCertificate>

#include <algorithm>

#include "wire_fixture.h"

namespace morva::testing {

using nlohmann::json;

json Status(int area, int code) {
    return {{"area", area}, {"code", code}};
}

json Field(const json& message, const char* key) {
    // Non-objects and absent keys give null instead of throwing, so PayloadField can be used on
    // any message.
    return message.is_object() && message.contains(key) ? message[key] : json();
}

json PayloadField(const json& message, const char* key) {
    return Field(Field(message, "payload"), key);
}

bool IsCommand(const json& message, const std::string& command) {
    return Field(message, "command") == command;
}

QtApp::QtApp() {
    // Makes sure a Qt application exists before any socket member is built. That is why app_ is
    // declared ahead of socket_.
    EnsureQtApp();
}

QSslConfiguration TrustingTheTestCa() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // MORVA_TEST_CERTS holds the certificates directory. The test CA is added to the default
    // configuration's certificates, not put in their place.
    tls.addCaCertificates(QSslCertificate::fromPath(QStringLiteral(MORVA_TEST_CERTS "/ca.pem")));
    return tls;
}

ApiPeer::ApiPeer(int port, const std::string& path, const std::optional<QSslConfiguration>& tls) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        // Parsing is done without exceptions. Text that is not JSON is kept as a discarded value
        // rather than dropped, so message counts still include it.
        messages_.push_back(json::parse(text.toStdString(), nullptr, false));
    });
    QObject::connect(&socket_, &QWebSocket::stateChanged, [this](QAbstractSocket::SocketState state) {
        // ended_ latches: once the socket has been unconnected it stays true, even after a later
        // state change.
        ended_ = ended_ || state == QAbstractSocket::UnconnectedState;
    });
    if (tls) socket_.setSslConfiguration(*tls);
    const std::string scheme = tls ? "wss" : "ws";
    socket_.open(QUrl(QString::fromStdString(scheme + "://127.0.0.1:" + std::to_string(port) + path)));
}

bool ApiPeer::opens() {
    // Waits until the socket is connected or has ended, or until RunUntil gives up.
    RunUntil([this] { return ended_ || socket_.state() == QAbstractSocket::ConnectedState; });
    return !ended_ && socket_.state() == QAbstractSocket::ConnectedState;
}

void ApiPeer::sendText(const std::string& text) {
    socket_.sendTextMessage(QString::fromStdString(text));
}

int ApiPeer::request(const std::string& command, const json& payload) {
    // Ids start at 1, so 0 never names a request.
    const int id = ++lastRequestId_;
    sendText(json{{"command", command}, {"request_id", id}, {"payload", payload}}.dump());
    return id;
}

json ApiPeer::ask(const std::string& command, const json& payload) {
    const int id = request(command, payload);
    // Only a message with a status and this id counts. Events that arrive meanwhile are stored but
    // do not end the wait.
    return waitFor([id](const json& m) { return m.contains("status") && Field(m, "request_id") == id; });
}

json ApiPeer::waitFor(const std::function<bool(const json&)>& match, int timeoutMs) {
    json found;
    RunUntil(
        [&] {
            // Scans the whole stored list on every check, so a message that came before the call
            // also matches, and the earliest match wins.
            const auto it = std::find_if(messages_.begin(), messages_.end(), match);
            if (it != messages_.end()) found = *it;
            return it != messages_.end();
        },
        timeoutMs);
    return found;
}

json ApiPeer::waitForMessage(const std::string& type, const std::string& text) {
    return waitFor([&](const json& m) {
        return IsCommand(m, "Botapichat.MessageEventRequest") && PayloadField(m, "type") == type &&
               PayloadField(m, "message") == text;
    });
}

bool ApiPeer::has(const std::function<bool(const json&)>& match) const {
    return std::any_of(messages_.begin(), messages_.end(), match);
}

bool ApiPeer::logOn(const std::string& key) {
    // Authentication must answer with status 0/0 before connect is even sent.
    if (!opens() || ask("Botapiauth.AuthenticateRequest", {{"api_key", key}})["status"] != Status(0, 0))
        return false;
    return ask("Botapichat.ConnectRequest")["status"] == Status(0, 0) &&
           !waitFor([](const json& m) { return IsCommand(m, "Botapichat.ConnectEventRequest"); }).is_null();
}

std::uint32_t ApiPeer::idOf(const std::string& name) const {
    // Searches newest first, so after a member comes back under a new id, the latest id is
    // returned.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
        if (IsCommand(*it, "Botapichat.UserUpdateEventRequest") && PayloadField(*it, "toon_name") == name)
            return PayloadField(*it, "user_id");
    return 0;
}

}  // namespace morva::testing
