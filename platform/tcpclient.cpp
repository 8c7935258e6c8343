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
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kWriteTimeoutMs = 10000;

void Signal(int eventFd) {
    if (eventFd < 0) return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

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

QtTcpClient::QtTcpClient()
    : FAbortFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), FWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

QtTcpClient::~QtTcpClient() {
    FSocket.reset();
    for (int fd : {FAbortFd, FWakeFd})
        if (fd >= 0) ::close(fd);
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

QtTcpClient::Ready QtTcpClient::Poll(bool forWrite, int ms, bool wakeable) {
    ThrowIfAborted();
    QDeadlineTimer deadline(ms);
    pollfd fds[3] = {{int(FSocket->socketDescriptor()), short(forWrite ? POLLOUT : POLLIN), 0}};
    nfds_t n = 1;
    if (FAbortFd >= 0) fds[n++] = {FAbortFd, POLLIN, 0};
    const nfds_t wake = n;
    // Only a wait for data watches the wake-up; a write or a connect goes on through it.
    if (wakeable && FWakeFd >= 0) fds[n++] = {FWakeFd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(fds, n, int(deadline.remainingTime()));
        ThrowIfAborted();
        if (r > 0) {
            if (wake < n && fds[wake].revents) {
                quint64 count;  // reading resets the counter: one wake-up, however many were given
                [[maybe_unused]] const ssize_t got = ::read(FWakeFd, &count, sizeof count);
                if (!fds[0].revents) return Ready::Woken;
            }
            return Ready::Yes;
        }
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
    const auto timedOut = [this] {
        Disconnect();
        throw EIdSocketError(QStringLiteral("Connect timed out."));
    };
    while (FSocket->state() == QAbstractSocket::ConnectingState) {
        ThrowIfAborted();
        // Without a descriptor Qt has not issued the connect yet; with one, wait until it is
        // writable. Then let Qt start, finish or fail the connect.
        if (deadline.hasExpired() || (FSocket->socketDescriptor() >= 0 &&
                                      Poll(true, int(deadline.remainingTime())) == Ready::TimedOut))
            timedOut();
        // Qt gives the connect up once the time it is given runs out, even before it has looked at
        // the socket: a slice shorter than what is left fails a connect that a busy machine merely
        // delayed. Qt's wait returns at once for a socket that is writable.
        FSocket->waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    if (FSocket->state() != QAbstractSocket::ConnectedState) {
        if (FSocket->error() == QAbstractSocket::SocketTimeoutError) timedOut();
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
        if (Poll(false, int(deadline.remainingTime()), true) != Ready::Yes) return false;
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
    Signal(FAbortFd);
}

void QtTcpClient::Wake() {
    Signal(FWakeFd);
}
