/*
 * Relays loopback TCP connections to a target port. Each accepted client gets a Link whose server
 * socket connects to the target, and readyRead on either side forwards to the other. Once stall()
 * is called, nothing is forwarded and no close is passed on.
 */
#include "stall_proxy.h"

#include <stdexcept>

namespace morva::testing {

StallProxy::StallProxy(int targetPort) : targetPort_(targetPort) {
    if (!listener_.listen(QHostAddress::LocalHost)) throw std::runtime_error("the proxy cannot listen");
    QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* client = listener_.nextPendingConnection()) {
            // Detaches the socket from the listener, which parents the sockets it accepts, so the
            // Link alone owns it.
            client->setParent(nullptr);
            accept(std::unique_ptr<QTcpSocket>(client));
        }
    });
}

void StallProxy::accept(std::unique_ptr<QTcpSocket> client) {
    auto link = std::make_unique<Link>();
    link->client = std::move(client);
    // The references stay valid because each Link lives on the heap, and links_ moves only its
    // unique_ptr.
    QTcpSocket& from = *link->client;
    QTcpSocket& to = link->server;
    QObject::connect(&from, &QTcpSocket::readyRead, [this, &from, &to] { forward(from, to); });
    QObject::connect(&to, &QTcpSocket::readyRead, [this, &from, &to] { forward(to, from); });
    // A close on either side closes the other, unless stalled: a silent server closes nothing either.
    QObject::connect(&from, &QTcpSocket::disconnected, [this, &to] {
        if (!stalled_) to.disconnectFromHost();
    });
    QObject::connect(&to, &QTcpSocket::disconnected, [this, &from] {
        if (!stalled_) from.disconnectFromHost();
    });
    to.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(targetPort_));
    links_.push_back(std::move(link));
}

void StallProxy::forward(QTcpSocket& from, QTcpSocket& to) {
    // While stalled the bytes are not read, so they stay buffered in the source socket.
    if (!stalled_) to.write(from.readAll());
}

}  // namespace morva::testing
