#pragma once

#include <QList>
#include <QSslError>
#include <QTimer>
#include <QWebSocket>

#include "platform/message_socket.h"

namespace morva {

// A MessageSocket on QWebSocket. Only text messages, at most MaxMessageBytes each; wss:// checks the
// server's certificate and name against the system's certificates and the address's CA file, and
// ws:// is for this machine only. Every open ends in one close or error event unless the program closes
// it first; the events come from the event loop, never from inside a call of the program.
//
// Qt answers the server's pings without telling anyone, so the socket watches the connection itself:
// it pings every pingIntervalMs, and when no message and no pong came for idleLimitMs the connection
// is lost. The same limit bounds the opening, which otherwise could wait on a silent server forever.
class QtMessageSocket : public MessageSocket {
public:
    static constexpr int PingIntervalMs = 15000;
    static constexpr int IdleLimitMs = 60000;
    // So that a hostile server cannot make the program hold more than this for one message.
    static constexpr quint64 MaxMessageBytes = 1024 * 1024;
    // A larger CA file is refused rather than read (say a device that never ends).
    static constexpr qint64 MaxCaFileBytes = 4 * 1024 * 1024;

    explicit QtMessageSocket(int pingIntervalMs = PingIntervalMs, int idleLimitMs = IdleLimitMs);
    ~QtMessageSocket() override;
    void open(const MessageAddress& address) override;
    void close() override;
    // Outside an open connection a message goes nowhere.
    void send(const std::string& message) override;
    bool isOpen() const override { return opened_ && !ended_; }

private:
    std::string trust(const std::string& caFile);
    void onConnected();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onIdle();
    void heard();
    void fail(const std::string& reason) { end(&Events::onError, reason); }
    void end(std::function<void(const std::string&)> Events::*event, const std::string& reason);
    void stop();

    QWebSocket socket_;
    QTimer pingTimer_;
    QTimer idleTimer_;
    const int idleLimitMs_;
    QList<QSslError> sslErrors_;
    unsigned attempt_ = 0;  // changes with every open and close: what an earlier one queued is dropped
    bool opened_ = false;
    bool closing_ = false;  // a close frame went out on this connection
    bool ended_ = true;     // this attempt raised its event, or the program closed it
};

class QtMessageSocketFactory : public MessageSocketFactory {
public:
    explicit QtMessageSocketFactory(int pingIntervalMs = QtMessageSocket::PingIntervalMs,
                                    int idleLimitMs = QtMessageSocket::IdleLimitMs)
        : pingIntervalMs_(pingIntervalMs), idleLimitMs_(idleLimitMs) {}
    std::unique_ptr<MessageSocket> makeMessageSocket() override {
        return std::make_unique<QtMessageSocket>(pingIntervalMs_, idleLimitMs_);
    }

private:
    int pingIntervalMs_;
    int idleLimitMs_;
};

}  // namespace morva
