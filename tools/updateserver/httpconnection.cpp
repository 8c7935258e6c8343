#include "tools/updateserver/httpconnection.h"

#include "tools/serverlog/log.h"
#include "tools/updateserver/content.h"
#include "tools/updateserver/hashlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kChunk = 128 * 1024;
constexpr qint64 kHighWater = 256 * 1024;  // socket buffer kept below this: memory stays flat
const QByteArray kPrefix = QByteArrayLiteral("/Android/Update/");

QByteArray Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return "Internal Server Error";
    }
}

QByteArray HeaderValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLower();
    }
    return {};
}

bool HasToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed() == token) return true;
    return false;
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, const ServeConfig& config)
    : QObject(socket), FSocket(socket), FConfig(config) {
    // Headers and small bodies go out at once, not after the peer's delayed ACK.
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(FSocket, &QTcpSocket::readyRead, this, [this] {
        FIn += FSocket->readAll();
        ProcessRequests();
    });
    connect(FSocket, &QTcpSocket::bytesWritten, this, [this] { Pump(); });
    if (auto* tls = qobject_cast<QSslSocket*>(FSocket))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, [this] { Pump(); });
    FTrickle.setInterval(kTrickleIntervalMs);
    connect(&FTrickle, &QTimer::timeout, this, [this] { Trickle(); });
    connect(FSocket, &QTcpSocket::disconnected, this, [this] { OnDisconnected(); });
}

void HttpConnection::ProcessRequests() {
    while (!FBusy && FSocket->state() == QAbstractSocket::ConnectedState) {
        const qsizetype end = FIn.indexOf("\r\n\r\n");
        if (end < 0) {
            if (FIn.size() > kMaxHead) {
                FIn.clear();
                FBusy = true;
                FHead = false;
                FLogHead = QStringLiteral("? ?");
                FKeepAlive = false;
                SendStatus(431);
            }
            return;
        }
        const QByteArray head = FIn.left(end);
        FIn.remove(0, end + 4);
        Handle(head);
    }
}

void HttpConnection::Handle(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.constFirst().trimmed().split(' ');
    FBusy = true;
    FHead = false;
    FStalled = false;
    FEndless = false;
    FSent = 0;
    FToSend = 0;
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        FLogHead = QString::fromLatin1(lines.constFirst().trimmed().left(200));
        FKeepAlive = false;
        SendStatus(400);
        return;
    }
    const QByteArray& method = request[0];
    FLogHead = QString::fromLatin1(method + ' ' + request[1]);
    const QByteArray connection = HeaderValue(lines.mid(1), "connection");
    FKeepAlive =
        request[2] == "HTTP/1.0" ? HasToken(connection, "keep-alive") : !HasToken(connection, "close");
    // Bodies are never read: a request that brings one ends the connection after its answer.
    const QByteArray length = HeaderValue(lines.mid(1), "content-length");
    if ((!length.isEmpty() && length != "0") || !HeaderValue(lines.mid(1), "transfer-encoding").isEmpty())
        FKeepAlive = false;
    if (method != "GET" && method != "HEAD") {
        FKeepAlive = false;
        SendStatus(405, "Allow: GET, HEAD\r\n");
        return;
    }
    FHead = method == "HEAD";
    Route(request[1]);
}

void HttpConnection::Route(const QByteArray& target) {
    QByteArray path = target;
    const qsizetype query = path.indexOf('?');
    if (query >= 0) path.truncate(query);
    if (!path.startsWith(kPrefix)) return SendStatus(404);
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(kPrefix.size())));
    if (!IsPlainName(name) || (FConfig.ListOnly && name != kListName)) return SendStatus(404);

    const FailMode fail = FConfig.Rules->For(name);
    if (fail != FailMode::None) ServerLog::Line(QStringLiteral("fail %1 %2").arg(name, FailModeText(fail)));
    if (fail == FailMode::Status500) return SendStatus(500);

    const QString file = QDir(FConfig.ContentDir).filePath(name);
    if (!QFileInfo(file).isFile()) return SendStatus(404);
    StartBody(file, name == kListName ? "text/plain; charset=utf-8" : "application/octet-stream", fail);
}

void HttpConnection::SendStatus(int status, const QByteArray& extraHeaders) {
    FStatus = status;
    const QByteArray body = FHead ? QByteArray() : Reason(status) + '\n';
    FSocket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) +
                   "\r\nContent-Type: text/plain\r\nContent-Length: " +
                   QByteArray::number(Reason(status).size() + 1) + "\r\n" + extraHeaders +
                   (FKeepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n") + "\r\n" + body);
    FSent = body.size();
    Pump();
}

void HttpConnection::StartBody(const QString& path, const QByteArray& contentType, FailMode fail) {
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::ReadOnly)) {
        ServerLog::Line(QStringLiteral("cannot open %1: %2").arg(path, FFile.errorString()));
        return SendStatus(500);
    }
    FStatus = 200;
    const qint64 size = FFile.size();
    const bool stall = fail == FailMode::Stall;
    FEndless = fail == FailMode::Endless && !FHead;
    // Without a length the body ends only with the connection.
    if (FEndless) FKeepAlive = false;
    FToSend = FHead || FEndless ? 0 : stall ? size / 2 : size;
    FStalled = stall && !FHead;
    const QByteArray length =
        FEndless ? QByteArray() : "Content-Length: " + QByteArray::number(size) + "\r\n";
    const QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n" + length +
                           (FKeepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n") + "\r\n";
    if (fail == FailMode::Trickle && FToSend > 0) {
        FSocket->write(out);
        FTrickle.start();
        return;
    }
    // The first chunk rides with the headers: a small file is one write.
    const QByteArray first = FFile.read(qMin(FToSend, kChunk));
    FToSend -= first.size();
    FSent += first.size();
    FSocket->write(out + first);
    Pump();
}

qint64 HttpConnection::Pending() const {
    // A TLS socket hands its bytes on to the encrypted side at once: count those too.
    const auto* tls = qobject_cast<const QSslSocket*>(FSocket);
    return FSocket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

void HttpConnection::PumpEndless() {
    // The same bytes over and over, at the speed the client takes them.
    static const QByteArray chunk(kChunk, 'x');
    while (Pending() < kHighWater) {
        FSocket->write(chunk);
        FSent += chunk.size();
    }
}

void HttpConnection::Trickle() {
    const QByteArray one = FFile.read(1);
    if (one.isEmpty()) {
        FTrickle.stop();
        ServerLog::Line(QStringLiteral("cannot read %1").arg(FFile.fileName()));
        FKeepAlive = false;
        return Finish(QStringLiteral(" short"));
    }
    --FToSend;
    ++FSent;
    FSocket->write(one);
    if (FToSend == 0) FTrickle.stop();  // the last byte's bytesWritten ends the answer
}

void HttpConnection::Pump() {
    if (!FBusy) return;
    if (FEndless) return PumpEndless();
    if (FTrickle.isActive()) return;
    while (FToSend > 0 && Pending() < kHighWater) {
        const QByteArray chunk = FFile.read(qMin(FToSend, kChunk));
        if (chunk.isEmpty()) {  // the file shrank under us: the promised length cannot be kept
            ServerLog::Line(QStringLiteral("cannot read %1").arg(FFile.fileName()));
            FKeepAlive = false;
            return Finish(QStringLiteral(" short"));
        }
        FToSend -= chunk.size();
        FSent += chunk.size();
        FSocket->write(chunk);
    }
    if (FToSend > 0 || FSocket->bytesToWrite() > 0) return;
    if (FStalled) {
        // Everything up to the stall point has left: hold the connection, send nothing more.
        ServerLog::Line(LogText(QStringLiteral(" stalled")));
        FFile.close();
        FStalled = false;
        FStatus = 0;  // logged; a later disconnect logs nothing more
        return;
    }
    if (FStatus != 0) Finish();
}

QString HttpConnection::LogText(const QString& outcome) const {
    // One pass of arg(): a "%2" in the requested path stays as it is.
    return QStringLiteral("request %1 -> %2 %3%4")
        .arg(FLogHead, QString::number(FStatus), QString::number(FSent), outcome);
}

void HttpConnection::Finish(const QString& outcome) {
    ServerLog::Line(LogText(outcome));
    FFile.close();
    FBusy = false;
    FStatus = 0;
    if (!FKeepAlive) {
        FSocket->disconnectFromHost();
        return;
    }
    ProcessRequests();
}

void HttpConnection::OnDisconnected() {
    FTrickle.stop();
    if (FBusy && FStatus != 0) ServerLog::Line(LogText(QStringLiteral(" aborted")));
    FBusy = true;  // nothing more on this connection
    FSocket->deleteLater();
}
