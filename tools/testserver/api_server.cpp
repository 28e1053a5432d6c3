/*
 * Listens for WebSocket connections on the loopback address, in secure mode when a certificate
 * file is set, and gives each connection on the expected path an ApiClient that shares the chat
 * server and the options. listen loads the PEM chain and key before binding, so a bad file stops
 * startup, and url reports the port only once listening. Clients ask to be dropped through a
 * callback, and their removal is queued to the event loop.
 */
#include "api_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <cstdio>

namespace testserver {

namespace {

QSslKey readKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pem = file.readAll();
    // The file does not say the key's algorithm, so RSA is tried first and EC second; a key that
    // neither reads yields a null key.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
        QSslKey key(pem, algorithm);
        if (!key.isNull()) return key;
    }
    return {};
}

}  // namespace

ApiServer::ApiServer(Server& server, ApiOptions options)
    : server_(server),
      options_(std::move(options)),
      listener_(QStringLiteral("morva-testserver"),
                options_.tlsCert.empty() ? QWebSocketServer::NonSecureMode : QWebSocketServer::SecureMode) {
    QObject::connect(&listener_, &QWebSocketServer::newConnection, [this] {
        while (QWebSocket* socket = listener_.nextPendingConnection()) accept(socket);
    });
    QObject::connect(&listener_, &QWebSocketServer::serverError, [](QWebSocketProtocol::CloseCode code) {
        std::fprintf(stderr, "morva-testserver: a WebSocket handshake failed (close code %d)\n", code);
    });
}

std::string ApiServer::listen(quint16 port) {
    if (!options_.tlsCert.empty()) {
        if (std::string error = useCertificate(); !error.empty()) return error;
    }
    if (!listener_.listen(QHostAddress::LocalHost, port))
        return "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
               listener_.errorString().toStdString();
    return {};
}

std::string ApiServer::url() const {
    return std::string(options_.tlsCert.empty() ? "ws" : "wss") +
           "://127.0.0.1:" + std::to_string(listener_.serverPort()) + Path;
}

std::string ApiServer::useCertificate() {
    const auto chain = QSslCertificate::fromPath(QString::fromStdString(options_.tlsCert));
    if (chain.isEmpty()) return "no PEM certificate in " + options_.tlsCert;
    const QSslKey key = readKey(QString::fromStdString(options_.tlsKey));
    if (key.isNull()) return "no PEM private key (RSA or EC, unencrypted) in " + options_.tlsKey;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // No client certificate is asked of the bots.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    listener_.setSslConfiguration(tls);
    return {};
}

void ApiServer::accept(QWebSocket* socket) {
    // A connection on any other path is refused with a policy-violation close and freed once it
    // disconnects; it never gets an ApiClient.
    if (socket->requestUrl().path() != Path) {
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("no such path"));
        return;
    }
    clients_.push_back(std::make_unique<ApiClient>(server_, options_, socket,
                                                   [this](const ApiClient& client) { drop(&client); }));
}

void ApiServer::drop(const ApiClient* client) {
    // The client may be deep in its own handler: let it go once the event loop has it back.
    QMetaObject::invokeMethod(
        &listener_,
        [this, client] { std::erase_if(clients_, [&](const auto& c) { return c.get() == client; }); },
        Qt::QueuedConnection);
}

}  // namespace testserver
