#include "qt/qt_message_socket.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace morva {

namespace {

bool IsLoopback(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// What keeps the address from being dialed; empty when nothing does.
std::string UrlProblem(const QUrl& url, const std::string& text) {
    if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss")))
        return "\"" + text + "\" is not a ws:// or wss:// address";
    if (url.host().isEmpty()) return "\"" + text + "\" names no host";
    // Without TLS anyone on the way could read and change the traffic, the API key included.
    if (url.scheme() == QLatin1String("ws") && !IsLoopback(url.host()))
        return "ws:// is only for this machine (a loopback address): use wss:// for " +
               url.host().toStdString();
    return {};
}

// The certificates of a PEM file; the reason when the file cannot serve, else empty.
std::string ReadCaFile(const std::string& path, QList<QSslCertificate>& certificates) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "cannot read the CA file " + path + ": " + file.errorString().toStdString();
    const QByteArray pem = file.read(QtMessageSocket::MaxCaFileBytes + 1);
    if (pem.size() > QtMessageSocket::MaxCaFileBytes)
        return "the CA file " + path + " is larger than " +
               std::to_string(QtMessageSocket::MaxCaFileBytes / (1024 * 1024)) + " MiB";
    certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty()) return "the CA file " + path + " holds no PEM certificate";
    return {};
}

// Qt finds the system's certificates as a check needs them, unless the program names certificates of
// its own: then it must name them all. Reading the system's takes long (a second for some 300), so it is
// done once, and only for a CA file.
const QList<QSslCertificate>& SystemCertificates() {
    static const QList<QSslCertificate> certificates = QSslConfiguration::systemCaCertificates();
    return certificates;
}

std::string Seconds(int ms) {
    return QString::number(ms / 1000.0).toStdString() + " s";
}

std::string Joined(const QList<QSslError>& errors) {
    QStringList texts;
    for (const QSslError& error : errors) texts << error.errorString();
    return texts.join(QLatin1String("; ")).toStdString();
}

}  // namespace

QtMessageSocket::QtMessageSocket(int pingIntervalMs, int idleLimitMs) : idleLimitMs_(idleLimitMs) {
    socket_.setMaxAllowedIncomingFrameSize(MaxMessageBytes);
    socket_.setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    pingTimer_.setInterval(pingIntervalMs);
    idleTimer_.setInterval(idleLimitMs);
    idleTimer_.setSingleShot(true);
    QObject::connect(&pingTimer_, &QTimer::timeout, [this] { socket_.ping(); });
    QObject::connect(&idleTimer_, &QTimer::timeout, [this] { onIdle(); });
    QObject::connect(&socket_, &QWebSocket::connected, [this] { onConnected(); });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { onDisconnected(); });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QObject::connect(&socket_, &QWebSocket::errorOccurred,
#else
    QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
#endif
                     [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    QObject::connect(&socket_, &QWebSocket::sslErrors,
                     [this](const QList<QSslError>& errors) { sslErrors_ = errors; });
    QObject::connect(&socket_, &QWebSocket::textFrameReceived, [this] { heard(); });
    QObject::connect(&socket_, &QWebSocket::pong, [this] { heard(); });
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& message) {
        if (!ended_ && events().onMessage) events().onMessage(message.toStdString());
    });
    QObject::connect(&socket_, &QWebSocket::binaryFrameReceived, [this] {
        if (ended_) return;
        fail("the server sent a binary message, where only text is spoken");
        socket_.close(QWebSocketProtocol::CloseCodeDatatypeNotSupported, QStringLiteral("text only"));
    });
    // Qt keeps the close code of an earlier connection, so whether this one saw a closing handshake
    // is noted here: Qt sends its close frame (its own, or the answer to the server's) just before this.
    QObject::connect(&socket_, &QWebSocket::aboutToClose, [this] {
        if (!ended_) closing_ = true;
    });
}

// Going away is the program's own close: nothing may reach the handlers of an owner being destroyed.
QtMessageSocket::~QtMessageSocket() {
    socket_.disconnect();
    socket_.abort();
}

void QtMessageSocket::open(const MessageAddress& address) {
    close();
    ended_ = false;
    const QUrl url(QString::fromStdString(address.url), QUrl::StrictMode);
    std::string problem = UrlProblem(url, address.url);
    if (problem.empty() && url.scheme() == QLatin1String("wss")) problem = trust(address.caFile);
    if (!problem.empty()) return fail(problem);
    idleTimer_.start();
    socket_.open(url);
}

// Qt checks the server's certificate against the system's certificates and those of the CA file, and
// its name against the host. The reason when the CA file cannot serve, else empty.
std::string QtMessageSocket::trust(const std::string& caFile) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.empty()) {
        QList<QSslCertificate> own;
        if (std::string problem = ReadCaFile(caFile, own); !problem.empty()) return problem;
        tls.setCaCertificates(SystemCertificates() + own);
    }
    socket_.setSslConfiguration(tls);
    return {};
}

void QtMessageSocket::close() {
    ++attempt_;
    ended_ = true;
    stop();
}

void QtMessageSocket::stop() {
    pingTimer_.stop();
    idleTimer_.stop();
    // A polite close frame first when there is a connection to say it on.
    if (socket_.state() == QAbstractSocket::ConnectedState) socket_.close();
    socket_.abort();
    opened_ = false;
    closing_ = false;
    sslErrors_.clear();
}

void QtMessageSocket::send(const std::string& message) {
    if (isOpen()) socket_.sendTextMessage(QString::fromStdString(message));
}

void QtMessageSocket::onConnected() {
    if (ended_) return;
    opened_ = true;
    heard();
    pingTimer_.start();
    if (events().onOpen) events().onOpen();
}

void QtMessageSocket::heard() {
    if (!ended_) idleTimer_.start();
}

void QtMessageSocket::onIdle() {
    if (opened_)
        fail("no message and no answer to a ping for " + Seconds(idleLimitMs_));
    else
        fail("the server did not complete the opening of the connection within " + Seconds(idleLimitMs_));
}

void QtMessageSocket::onSocketError(QAbstractSocket::SocketError error) {
    // A close by the server is reported by the disconnected signal that follows.
    if (ended_ || error == QAbstractSocket::RemoteHostClosedError) return;
    const bool certificate = error == QAbstractSocket::SslHandshakeFailedError && !sslErrors_.isEmpty();
    fail(certificate ? Joined(sslErrors_) : socket_.errorString().toStdString());
}

// A clean close (normal, or the server going away) is a close; any other code says something went
// wrong, on either side.
void QtMessageSocket::onDisconnected() {
    if (ended_) return;
    if (!opened_) return fail("the server closed the connection before it opened");
    if (!closing_) return end(&Events::onClose, "the server dropped the connection without closing it");
    const QWebSocketProtocol::CloseCode code = socket_.closeCode();
    const std::string reason = socket_.closeReason().toStdString();
    if (code == QWebSocketProtocol::CloseCodeNormal || code == QWebSocketProtocol::CloseCodeGoingAway)
        return end(&Events::onClose, reason);
    fail("the connection was closed with code " + std::to_string(code) +
         (reason.empty() ? "" : ": " + reason));
}

// The event waits for the event loop, so that no handler of the program runs inside a call of its own.
void QtMessageSocket::end(std::function<void(const std::string&)> Events::*event, const std::string& reason) {
    if (ended_) return;
    ended_ = true;
    pingTimer_.stop();
    idleTimer_.stop();
    const unsigned attempt = attempt_;
    QMetaObject::invokeMethod(
        &socket_,
        [this, attempt, event, reason] {
            if (attempt != attempt_) return;
            stop();
            if (events().*event) (events().*event)(reason);
        },
        Qt::QueuedConnection);
}

}  // namespace morva
