#pragma once

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace morva::testing {

// A TCP proxy on 127.0.0.1 in front of a port of this machine. Once stalled it forwards nothing either
// way while both connections stay open: a server that went silent, down to its answers to pings.
class StallProxy {
public:
    explicit StallProxy(int targetPort);
    int port() const { return listener_.serverPort(); }
    void stall() { stalled_ = true; }

private:
    struct Link {
        // Neither socket's last signals may reach the other, half destroyed.
        ~Link() {
            client->disconnect();
            server.disconnect();
        }
        std::unique_ptr<QTcpSocket> client;
        QTcpSocket server;
    };
    void accept(std::unique_ptr<QTcpSocket> client);
    void forward(QTcpSocket& from, QTcpSocket& to);

    QTcpServer listener_;
    int targetPort_;
    bool stalled_ = false;
    std::vector<std::unique_ptr<Link>> links_;
};

}  // namespace morva::testing
