/*
 * Tests QtMessageSocket against a local QWebSocketServer, a TLS test server process and a stalling
 * proxy. Each test gets a fresh socket with a 100 ms ping and a 1 s idle limit, and Heard records
 * every open, message, close and error it reports. The tests check TLS trust, UTF-8 text in both
 * directions, addresses and CA files refused without dialing, and a single end event for each way
 * a connection ends. They also cover the largest allowed message, idle timeouts, events cut off
 * after close(), and destroying the socket from inside its own callbacks.
 */
#include "qt/qt_message_socket.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QWebSocketServer>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "stall_proxy.h"
#include "wire_fixture.h"

namespace morva::testing {
namespace {

const std::string Certs = MORVA_TEST_CERTS;

std::string Url(const std::string& scheme, const std::string& host, int port) {
    return scheme + "://" + host + ":" + std::to_string(port) + "/v1/rpc/chat";
}

// What a socket told the program.
struct Heard {
    void listenTo(MessageSocket& socket) {
        // The callbacks capture this, so the tests reset heard by assigning to it in place, which
        // keeps the captured address valid.
        socket.setEvents({[this] { ++opens; }, [this](const std::string& m) { messages.push_back(m); },
                          [this](const std::string& r) { closes.push_back(r); },
                          [this](const std::string& r) { errors.push_back(r); }});
    }
    // A connection should end exactly once, either as a close or as an error, so tests compare
    // this sum against 0 or 1.
    std::size_t ends() const { return closes.size() + errors.size(); }

    int opens = 0;
    std::vector<std::string> messages;
    std::vector<std::string> closes;
    std::vector<std::string> errors;
};

// A WebSocket server on 127.0.0.1 that the test speaks for.
class LocalServer {
public:
    LocalServer() : listener_(QStringLiteral("test"), QWebSocketServer::NonSecureMode) {
        // listen() without a port takes one chosen by the system; port() reports it.
        if (!listener_.listen(QHostAddress::LocalHost)) throw std::runtime_error("cannot listen");
        QObject::connect(&listener_, &QWebSocketServer::newConnection, [this] {
            // Takes every queued connection, because one newConnection signal may stand for
            // several.
            while (QWebSocket* peer = listener_.nextPendingConnection()) {
                QObject::connect(peer, &QWebSocket::textMessageReceived,
                                 [this](const QString& text) { received_.push_back(text); });
                QObject::connect(peer, &QWebSocket::disconnected, [this] { ++disconnects_; });
                // Peers are never removed, so peer() is always the latest connection and the
                // earlier ones stay alive until the server is destroyed.
                peers_.emplace_back(peer);
            }
        });
    }
    int port() const { return listener_.serverPort(); }
    // The latest connection.
    QWebSocket* peer() const { return peers_.empty() ? nullptr : peers_.back().get(); }
    const std::vector<QString>& received() const { return received_; }
    int disconnects() const { return disconnects_; }

private:
    QWebSocketServer listener_;
    // Shared by all peers, in order of arrival.
    std::vector<QString> received_;
    int disconnects_ = 0;
    // Last, so that the connections' last signals find the rest still there.
    std::vector<std::unique_ptr<QWebSocket>> peers_;
};

class QtMessageSocketTest : public ::testing::Test {
protected:
    static constexpr int PingMs = 100;
    // Ten pings in an idle limit: a busy machine does not lose a connection that answers.
    static constexpr int IdleMs = 1000;

    void SetUp() override {
        EnsureQtApp();
        server = std::make_unique<LocalServer>();
        socket = std::make_unique<QtMessageSocket>(PingMs, IdleMs);
        heard.listenTo(*socket);
    }

    // Opens the socket at the local server; returns whether it opened.
    bool openLocal(const std::string& host = "127.0.0.1") {
        // Both snapshots are needed so that a reopen counts only when a new open event and a new
        // server-side peer both appear.
        const int before = heard.opens;
        const QWebSocket* last = server->peer();
        socket->open({Url("ws", host, server->port()), ""});
        return RunUntil([&] { return heard.opens > before && server->peer() != last; });
    }

    std::unique_ptr<LocalServer> server;
    std::unique_ptr<QtMessageSocket> socket;
    Heard heard;
};

TEST_F(QtMessageSocketTest, OverTlsOpensOnlyToACertificateItTrustsForTheHost) {
    struct Case {
        const char* certificate;
        const char* host;
        std::string caFile;
        const char* refusal;  // nullptr: it opens
    };
    // Two hosts the certificate is valid for, one certificate for another name, and no CA file;
    // the last expects verification to fail, so the test CA is trusted only when given.
    const Case cases[] = {
        {"server", "127.0.0.1", Certs + "/ca.pem", nullptr},
        {"server", "localhost", Certs + "/ca.pem", nullptr},
        {"wrong-name", "127.0.0.1", Certs + "/ca.pem",
         "The host name did not match any of the valid hosts for this certificate"},
        {"server", "127.0.0.1", "",
         "The issuer certificate of a locally looked up certificate could not be found; "
         "No certificates could be verified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + " at " + c.host + " trusting '" + c.caFile + "'");
        const std::string pem = Certs + "/" + c.certificate;
        // A server process for each case with that certificate and key pair, ended when the
        // iteration ends.
        TestServerProcess api({"--chat-api", "--tls-cert", pem + ".pem", "--tls-key", pem + "-key.pem"});
        heard = {};
        socket->open({Url("wss", c.host, api.port()), c.caFile});
        // Waits for either outcome, so a refused case ends as soon as its error arrives.
        ASSERT_TRUE(RunUntil([&] { return heard.opens > 0 || heard.ends() > 0; }));
        if (c.refusal) {
            EXPECT_EQ(heard.errors, std::vector<std::string>{c.refusal});
            EXPECT_EQ(heard.opens, 0);
            EXPECT_FALSE(socket->isOpen());
            continue;
        }
        EXPECT_TRUE(socket->isOpen());
        // An opened socket must also carry a request and its answer; the answer must echo
        // request_id 7.
        socket->send(
            R"({"command":"Botapiauth.AuthenticateRequest","request_id":7,"payload":{"api_key":"k"}})");
        ASSERT_TRUE(RunUntil([&] { return !heard.messages.empty(); }));
        const auto answer = nlohmann::json::parse(heard.messages[0]);
        EXPECT_EQ(answer["command"], "Botapiauth.AuthenticateResponse");
        EXPECT_EQ(answer["request_id"], 7);
        EXPECT_EQ(heard.ends(), 0u);
    }
}

TEST_F(QtMessageSocketTest, TextTravelsAsUtf8BytesBothWaysToThisMachine) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        ASSERT_TRUE(openLocal(host));
        // Non-ASCII bytes make any conversion other than UTF-8 show up as a mismatch in either
        // direction.
        const std::string text = "{\"message\":\"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80\"}";
        socket->send(text);
        ASSERT_TRUE(RunUntil([&] { return !server->received().empty(); }));
        EXPECT_EQ(server->received().back(),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        server->peer()->sendTextMessage(server->received().back());
        ASSERT_TRUE(RunUntil([&] { return !heard.messages.empty(); }));
        EXPECT_EQ(heard.messages.back(), text);
        // Cleared so the next host's echo is checked on its own.
        heard.messages.clear();
    }
    EXPECT_EQ(heard.ends(), 0u);
}

// Refused before any dial: the listener behind every address that reaches this machine hears nothing,
// and the error comes from the event loop, not from inside open().
TEST_F(QtMessageSocketTest, RefusesAddressesAndCaFilesWithoutDialing) {
    // Only a plain TCP listener, so any dial would leave a pending connection for the check at the
    // end of each case.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const int port = listener.serverPort();
    const std::string missing = Certs + "/missing.pem";
    struct Case {
        std::string url;
        std::string caFile;
        std::string reason;
    };
    // Also covered: port 99999 is out of range, a directory cannot be read as a CA file, a key
    // file holds no certificate, and /dev/zero is over the 4 MiB limit.
    const Case cases[] = {
        // 0.0.0.0 reaches this machine, but is no loopback address.
        {Url("ws", "0.0.0.0", port), "",
         "ws:// is only for this machine (a loopback address): use wss:// for 0.0.0.0"},
        {"ws://chat.invalid/v1/rpc/chat", "",
         "ws:// is only for this machine (a loopback address): use wss:// for chat.invalid"},
        {"http://127.0.0.1:" + std::to_string(port) + "/", "", "is not a ws:// or wss:// address"},
        {"wss:///v1/rpc/chat", "", "\"wss:///v1/rpc/chat\" names no host"},
        {"ws://127.0.0.1:99999/", "", "\"ws://127.0.0.1:99999/\" is not a ws:// or wss:// address"},
        {"", "", "\"\" is not a ws:// or wss:// address"},
        {Url("wss", "127.0.0.1", port), missing,
         "cannot read the CA file " + missing + ": No such file or directory"},
        {Url("wss", "127.0.0.1", port), Certs, "cannot read the CA file " + Certs},
        {Url("wss", "127.0.0.1", port), Certs + "/server-key.pem",
         "the CA file " + Certs + "/server-key.pem holds no PEM certificate"},
        {Url("wss", "127.0.0.1", port), "/dev/zero", "the CA file /dev/zero is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " trusting '" + c.caFile + "'");
        heard = {};
        socket->open({c.url, c.caFile});
        // Checked as soon as open() returns: no event yet, so the error must be delivered later by
        // the event loop.
        EXPECT_EQ(heard.ends(), 0u) << "raised from inside open()";
        ASSERT_TRUE(RunUntil([&] { return heard.ends() > 0; }));
        // A short wait after the first end catches any second, duplicate event.
        RunFor(50);
        ASSERT_EQ(heard.errors.size(), 1u);
        EXPECT_NE(heard.errors[0].find(c.reason), std::string::npos) << heard.errors[0];
        EXPECT_EQ(heard.ends(), 1u);
        EXPECT_EQ(heard.opens, 0);
        EXPECT_FALSE(listener.hasPendingConnections());
    }
}

// However the server ends a connection, the program hears of it once; only a clean close is a close.
TEST_F(QtMessageSocketTest, EachEndOfTheServerIsOneEventWithItsReason) {
    const auto closing = [](QWebSocketProtocol::CloseCode code, const char* reason) {
        // Sends a close frame with the given code and reason.
        return [=](QWebSocket& peer) { peer.close(code, QString::fromLatin1(reason)); };
    };
    // frameBytes sets how the message is split: max+1 bytes in 64 KiB frames tests the limit on a
    // whole message, and a single max+1 frame tests the limit on one frame.
    const auto sendingText = [](quint64 bytes, quint64 frameBytes) {
        return [=](QWebSocket& peer) {
            peer.setOutgoingFrameSize(frameBytes);
            peer.sendTextMessage(QString(static_cast<qsizetype>(bytes), QLatin1Char('x')));
        };
    };
    const quint64 max = QtMessageSocket::MaxMessageBytes;
    struct Case {
        const char* what;
        std::function<void(QWebSocket&)> act;
        std::vector<std::string> closes;
        std::string error;  // a part of it; empty: none
    };
    // Only normal and going-away closes count as closes, with the server's reason; a policy close,
    // a binary message or an oversized message is one error, and a drop is a close with a fixed
    // text.
    const Case cases[] = {
        {"a normal close", closing(QWebSocketProtocol::CloseCodeNormal, ""), {""}, ""},
        {"going away", closing(QWebSocketProtocol::CloseCodeGoingAway, "maintenance"), {"maintenance"}, ""},
        {"a policy close",
         closing(QWebSocketProtocol::CloseCodePolicyViolated, "no such path"),
         {},
         "closed with code 1008: no such path"},
        {"a drop without a close frame",
         [](QWebSocket& peer) { peer.abort(); },
         {"the server dropped the connection without closing it"},
         ""},
        {"a binary message", [](QWebSocket& peer) { peer.sendBinaryMessage("{}"); }, {}, "binary"},
        {"a message one byte too long", sendingText(max + 1, 64 * 1024), {}, "closed with code 1009"},
        {"a frame one byte too long", sendingText(max + 1, max + 1), {}, "closed with code 1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard = {};
        ASSERT_TRUE(openLocal());
        // Snapshot, so the check at the end waits for this case's own peer to disconnect.
        const int disconnects = server->disconnects();
        c.act(*server->peer());
        ASSERT_TRUE(RunUntil([&] { return heard.ends() > 0; }));
        // Waits for a possible second event, which the exact checks below would then catch.
        RunFor(100);
        EXPECT_EQ(heard.closes, c.closes);
        ASSERT_EQ(heard.errors.size(), c.error.empty() ? 0u : 1u);
        if (!c.error.empty()) {
            EXPECT_NE(heard.errors[0].find(c.error), std::string::npos) << heard.errors[0];
        }
        EXPECT_TRUE(heard.messages.empty());
        EXPECT_FALSE(socket->isOpen());
        EXPECT_TRUE(RunUntil([&] { return server->disconnects() > disconnects; })) << "the connection ended";
    }
}

TEST_F(QtMessageSocketTest, AMessageOfTheLargestSizeArrives) {
    ASSERT_TRUE(openLocal());
    const std::string largest(QtMessageSocket::MaxMessageBytes, 'x');
    // One frame of exactly the maximum size: the boundary just below the max+1 cases that end the
    // connection.
    server->peer()->setOutgoingFrameSize(QtMessageSocket::MaxMessageBytes);
    server->peer()->sendTextMessage(QString::fromStdString(largest));
    ASSERT_TRUE(RunUntil([&] { return !heard.messages.empty(); }));
    // EXPECT_TRUE on == avoids printing both huge strings on a failure.
    EXPECT_TRUE(heard.messages[0] == largest);
    EXPECT_EQ(heard.ends(), 0u);
}

// A server that says nothing but answers pings stays; once nothing comes back, not even pongs, the
// connection is lost after the idle limit, and so is an opening that gets no answer.
TEST_F(QtMessageSocketTest, ASilentServerIsLostAfterTheIdleLimit) {
    struct Case {
        bool stallBeforeOpening;
        const char* reason;
    };
    const Case cases[] = {
        {false, "no message and no answer to a ping for 1 s"},
        {true, "the server did not complete the opening of the connection within 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The proxy sits between the socket and the local server; per the expected reasons, after
        // stall() neither pongs nor the opening get through.
        StallProxy proxy(server->port());
        heard = {};
        if (c.stallBeforeOpening) proxy.stall();
        socket->open({Url("ws", "127.0.0.1", proxy.port()), ""});
        if (!c.stallBeforeOpening) {
            ASSERT_TRUE(RunUntil([&] { return heard.opens == 1; }));
            // Twice the idle limit with pings every 100 ms: answered pings alone must keep the
            // connection.
            RunFor(2 * IdleMs);
            ASSERT_EQ(heard.ends(), 0u) << "the pongs keep it";
            proxy.stall();
        }
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(RunUntil([&] { return heard.ends() > 0; }, 5 * IdleMs));
        // Half the limit allows for timer slack while still catching an end that comes far too
        // early.
        EXPECT_GE(waited.elapsed(), IdleMs / 2) << "not before the limit";
        EXPECT_EQ(heard.errors, std::vector<std::string>{c.reason});
        EXPECT_TRUE(heard.closes.empty());
    }
}

// Closed from its own message handler, with more messages already on their way; then an error that
// waits for the event loop is forgotten by a close.
TEST_F(QtMessageSocketTest, AfterTheProgramClosesNothingMoreIsHeard) {
    ASSERT_TRUE(openLocal());
    MessageSocket::Events events;
    events.onMessage = [this](const std::string& message) {
        heard.messages.push_back(message);
        // Closing inside the handler must drop the two messages already on their way.
        socket->close();
    };
    socket->setEvents(events);
    for (const char* message : {"one", "two", "three"}) server->peer()->sendTextMessage(message);
    ASSERT_TRUE(RunUntil([&] { return !heard.messages.empty(); }));
    EXPECT_FALSE(socket->isOpen());
    // Restores all four callbacks, so any late message or end after this would be recorded.
    heard.listenTo(*socket);
    socket->open({"ftp://127.0.0.1/", ""});
    // open() with an unsupported scheme queues an error for the event loop; the close right after
    // must cancel it, so no end is heard.
    socket->close();
    RunFor(200);
    EXPECT_EQ(heard.messages, std::vector<std::string>{"one"});
    EXPECT_EQ(heard.ends(), 0u);
    // One disconnect: the server saw the first connection end when the handler closed it.
    EXPECT_EQ(server->disconnects(), 1);

    // A closed socket can be opened again and used.
    ASSERT_TRUE(openLocal()) << "and opens again";
    socket->send("again");
    EXPECT_TRUE(RunUntil([&] { return server->received().size() == 1u; }));
}

TEST_F(QtMessageSocketTest, ItMayBeDestroyedWhileOpenAndFromItsOwnErrorHandler) {
    ASSERT_TRUE(openLocal());
    // Destroying the socket while it is open must still end the connection on the server side.
    socket.reset();
    EXPECT_TRUE(RunUntil([&] { return server->disconnects() == 1; }));

    socket = std::make_unique<QtMessageSocket>(PingMs, IdleMs);
    MessageSocket::Events events;
    events.onError = [this](const std::string&) { socket.reset(); };
    socket->setEvents(events);
    socket->open({"ws://chat.invalid/", ""});
    EXPECT_TRUE(RunUntil([&] { return socket == nullptr; }));
}

}  // namespace
}  // namespace morva::testing
