#include "platform/tcpclient.h"

#include "platform/cp1251.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kWriteTimeoutMs = 10000;

QString FamilyName(TIpVersion v) {
    return v == TIpVersion::V4 ? QStringLiteral("IPv4") : QStringLiteral("IPv6");
}

QAbstractSocket::NetworkLayerProtocol Protocol(TIpVersion v) {
    return v == TIpVersion::V4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
}

// The address to connect to: a literal of the right family, or the first one the name resolves
// to for that family.
QHostAddress Resolve(const QString& host, TIpVersion version) {
    QHostAddress literal;
    if (literal.setAddress(host)) {
        if (literal.protocol() == Protocol(version)) return literal;
        throw EIdResolveError(
            QStringLiteral("Address %1 is not an %2 address").arg(host, FamilyName(version)));
    }
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == Protocol(version)) return a;
    QString message = QStringLiteral("Host \"%1\" has no %2 address").arg(host, FamilyName(version));
    if (info.error() != QHostInfo::NoError) message += QStringLiteral(": ") + info.errorString();
    throw EIdResolveError(message);
}

}  // namespace

std::unique_ptr<ITcpClient> CreateQtTcpClient() {
    return std::make_unique<QtTcpClient>();
}

// --- QtTcpClient ------------------------------------------------------------------------------

QtTcpClient::QtTcpClient() : FWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

QtTcpClient::~QtTcpClient() {
    FSocket.reset();
    if (FWakeFd >= 0) ::close(FWakeFd);
}

void QtTcpClient::ThrowIfAborted() const {
    if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
}

void QtTcpClient::ThrowSocketError() {
    if (!FSocket) throw EIdSocketError(QStringLiteral("Not Connected."));
    if (FSocket->error() == QAbstractSocket::RemoteHostClosedError)
        throw EIdConnClosedGracefully(QStringLiteral("Connection Closed Gracefully."));
    QString message = FSocket->errorString();
    if (FSocket->error() == QAbstractSocket::UnknownSocketError &&
        FSocket->state() == QAbstractSocket::UnconnectedState)
        message = QStringLiteral("Not Connected.");
    throw EIdSocketError(message);
}

QtTcpClient::Ready QtTcpClient::Poll(bool forWrite, int ms) {
    ThrowIfAborted();
    QDeadlineTimer deadline(ms);
    pollfd fds[2] = {{int(FSocket->socketDescriptor()), short(forWrite ? POLLOUT : POLLIN), 0},
                     {FWakeFd, POLLIN, 0}};
    for (;;) {
        const int r = ::poll(fds, FWakeFd >= 0 ? 2 : 1, int(deadline.remainingTime()));
        ThrowIfAborted();
        if (r > 0) return Ready::Yes;
        if (r == 0) return Ready::TimedOut;
        if (errno != EINTR) throw EIdSocketError(QString::fromLocal8Bit(strerror(errno)));
    }
}

void QtTcpClient::Connect(const QString& host, quint16 port, TIpVersion version) {
    ThrowIfAborted();
    Disconnect();
    const QHostAddress address = Resolve(host, version);
    ThrowIfAborted();

    FSocket = std::make_unique<QTcpSocket>();
    FSocket->connectToHost(address, port);
    QDeadlineTimer deadline(kConnectTimeoutMs);
    while (FSocket->state() == QAbstractSocket::ConnectingState) {
        ThrowIfAborted();
        // Without a descriptor Qt has not issued the connect yet; with one, wait until it is
        // writable. Then let Qt start, finish or fail the connect.
        if (deadline.hasExpired() || (FSocket->socketDescriptor() >= 0 &&
                                      Poll(true, int(deadline.remainingTime())) == Ready::TimedOut)) {
            Disconnect();
            throw EIdSocketError(QStringLiteral("Connect timed out."));
        }
        FSocket->waitForConnected(1);
    }
    if (FSocket->state() != QAbstractSocket::ConnectedState) {
        const QString message = FSocket->errorString();
        Disconnect();
        throw EIdSocketError(message);
    }
}

bool QtTcpClient::Connected() const {
    return FSocket && FSocket->state() == QAbstractSocket::ConnectedState;
}

bool QtTcpClient::WaitForData(int ms) {
    ThrowIfAborted();
    if (FSocket && FSocket->bytesAvailable() > 0) return true;
    if (!Connected()) ThrowSocketError();
    QDeadlineTimer deadline(ms < 0 ? kReadTimeoutMs : ms);
    for (;;) {
        if (Poll(false, int(deadline.remainingTime())) == Ready::TimedOut) return false;
        // Qt reports a reset like a clean close; the peer's reset is a failure, so look first.
        char probe;
        if (::recv(int(FSocket->socketDescriptor()), &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
            errno == ECONNRESET) {
            Disconnect();
            throw EIdSocketError(QString::fromLocal8Bit(strerror(ECONNRESET)));
        }
        // Readable, hung up or failed: Qt reads what is there, or records the end.
        if (FSocket->waitForReadyRead(0)) return true;
        if (FSocket->state() != QAbstractSocket::ConnectedState) {
            if (FSocket->bytesAvailable() > 0) return true;
            ThrowSocketError();
        }
        if (deadline.hasExpired()) return false;
    }
}

QString QtTcpClient::ReadAllText() {
    return FSocket ? Cp1251::Decode(FSocket->readAll()) : QString();
}

void QtTcpClient::Write(const QString& text) {
    ThrowIfAborted();
    if (!Connected()) ThrowSocketError();
    if (text.isEmpty()) return;
    if (FSocket->write(Cp1251::Encode(text)) < 0) ThrowSocketError();
    QDeadlineTimer deadline(kWriteTimeoutMs);
    while (FSocket->bytesToWrite() > 0) {
        if (Poll(true, int(deadline.remainingTime())) == Ready::TimedOut)
            throw EIdSocketError(QStringLiteral("Write timed out."));
        FSocket->waitForBytesWritten(0);
        if (FSocket->state() != QAbstractSocket::ConnectedState) ThrowSocketError();
    }
}

void QtTcpClient::Disconnect() {
    if (!FSocket) return;
    FSocket->abort();
    FSocket.reset();
}

void QtTcpClient::ClearInput() {
    if (FSocket) FSocket->skip(FSocket->bytesAvailable());
}

void QtTcpClient::Abort() {
    FAborted = true;
    if (FWakeFd >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FWakeFd, &one, sizeof one);
    }
}

// --- FakeTcpClient ----------------------------------------------------------------------------

void FakeTcpClient::FailNextConnect(const QString& message, bool unresolved) {
    QMutexLocker l(&FLock);
    FOutcomes.push_back({false, message, unresolved});
}

void FakeTcpClient::SucceedNextConnect() {
    QMutexLocker l(&FLock);
    FOutcomes.push_back({true, {}, false});
}

void FakeTcpClient::PushInput(const QString& text) {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Input, text});
    FChanged.wakeAll();
}

void FakeTcpClient::PushGracefulClose() {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Close, {}});
    FChanged.wakeAll();
}

void FakeTcpClient::PushError(const QString& message) {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Error, message});
    FChanged.wakeAll();
}

QList<FakeTcpClient::Attempt> FakeTcpClient::Attempts() const {
    QMutexLocker l(&FLock);
    return FAttempts;
}

QString FakeTcpClient::Written() const {
    QMutexLocker l(&FLock);
    return FWrites.join(QString());
}

QStringList FakeTcpClient::Writes() const {
    QMutexLocker l(&FLock);
    return FWrites;
}

bool FakeTcpClient::WasDisconnected() const {
    QMutexLocker l(&FLock);
    return FDisconnected;
}

void FakeTcpClient::Connect(const QString& host, quint16 port, TIpVersion version) {
    QMutexLocker l(&FLock);
    if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
    FAttempts.append({host, port, version});
    Outcome outcome{true, {}, false};
    if (!FOutcomes.empty()) {
        outcome = FOutcomes.front();
        FOutcomes.pop_front();
    }
    if (!outcome.ok) {
        if (outcome.unresolved) throw EIdResolveError(outcome.message);
        throw EIdSocketError(outcome.message);
    }
    FConnected = true;
}

bool FakeTcpClient::Connected() const {
    QMutexLocker l(&FLock);
    return FConnected;
}

void FakeTcpClient::ThrowPendingEnd() {
    const Event e = FEvents.front();
    FEvents.pop_front();
    FConnected = false;
    if (e.kind == Event::Close)
        throw EIdConnClosedGracefully(QStringLiteral("Connection Closed Gracefully."));
    throw EIdSocketError(e.text);
}

bool FakeTcpClient::WaitForData(int ms) {
    QMutexLocker l(&FLock);
    QDeadlineTimer deadline(ms < 0 ? kReadTimeoutMs : ms);
    for (;;) {
        if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
        if (!FEvents.empty()) {
            if (FEvents.front().kind == Event::Input) return true;
            ThrowPendingEnd();
        }
        if (!FConnected) throw EIdSocketError(QStringLiteral("Not Connected."));
        if (!FChanged.wait(&FLock, deadline)) return false;
    }
}

QString FakeTcpClient::ReadAllText() {
    QMutexLocker l(&FLock);
    QString text;
    while (!FEvents.empty() && FEvents.front().kind == Event::Input) {
        text += FEvents.front().text;
        FEvents.pop_front();
    }
    return text;
}

void FakeTcpClient::Write(const QString& text) {
    QMutexLocker l(&FLock);
    if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
    if (!FConnected) throw EIdSocketError(QStringLiteral("Not Connected."));
    // What the wire would carry: unrepresentable characters become "?".
    FWrites.append(Cp1251::Decode(Cp1251::Encode(text)));
}

void FakeTcpClient::Disconnect() {
    QMutexLocker l(&FLock);
    FConnected = false;
    FDisconnected = true;
}

void FakeTcpClient::ClearInput() {
    QMutexLocker l(&FLock);
    std::erase_if(FEvents, [](const Event& e) { return e.kind == Event::Input; });
}

void FakeTcpClient::Abort() {
    QMutexLocker l(&FLock);
    FAborted = true;
    FChanged.wakeAll();
}

bool FakeTcpClient::Aborted() const {
    QMutexLocker l(&FLock);
    return FAborted;
}
