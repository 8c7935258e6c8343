#include "platform/http.h"

#include "platform/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QThreadStorage>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

namespace Http {
namespace {

// Deleted by Qt when its thread ends (for the main thread: with the application object).
QThreadStorage<QNetworkAccessManager*> gManagers;

QNetworkAccessManager& ThreadManager() {
    if (!gManagers.hasLocalData()) gManagers.setLocalData(new QNetworkAccessManager);
    return *gManagers.localData();
}

// The TLS settings for every HTTPS request, built once for the configured extra CA file.
class Trust {
public:
    QSslConfiguration Configuration() {
        const QString path = AppSettings::ExtraCaCertificates();
        QMutexLocker lock(&FLock);
        if (!FLoaded || path != FPath) Load(path);
        if (!FError.isEmpty()) throw ENetHTTPCertificateException(FError);
        return FConfig;
    }

private:
    void Load(const QString& path) {
        FLoaded = true;
        FPath = path;
        FError.clear();
        FConfig = QSslConfiguration::defaultConfiguration();
        if (path.isEmpty()) return;  // the system store, loaded by Qt as needed
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            FError = QStringLiteral("Cannot read the extra CA certificates \"%1\": %2")
                         .arg(path, file.errorString());
            return;
        }
        // A device or a huge file is never read whole: no certificate list comes near this.
        const QByteArray pem = file.read(kMaxExtraCaBytes + 1);
        if (pem.size() > kMaxExtraCaBytes) {
            FError = QStringLiteral("The extra CA certificates \"%1\" are larger than %2 bytes")
                         .arg(path)
                         .arg(kMaxExtraCaBytes);
            return;
        }
        const QList<QSslCertificate> extra = QSslCertificate::fromData(pem, QSsl::Pem);
        if (extra.isEmpty()) {
            FError = QStringLiteral("No PEM certificate in the extra CA certificates \"%1\"").arg(path);
            return;
        }
        // Setting the list turns off Qt's on-demand loading of the system roots: add them here.
        FConfig.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }

    QMutex FLock;
    bool FLoaded = false;
    QString FPath;
    QString FError;
    QSslConfiguration FConfig;
};

Trust& TheTrust() {
    static Trust trust;
    return trust;
}

// Qt maps an HTTP error status to these codes; every other error is the transport's.
bool IsStatusError(QNetworkReply::NetworkError code) {
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError) ||
           code == QNetworkReply::ProtocolInvalidOperationError;
}

bool Is2xx(int status) {
    return status >= 200 && status <= 299;
}

// One request on the calling thread: its timers, its reply and what ended it.
class Transfer {
public:
    Transfer(const QUrl& url, QIODevice& sink, const Options& options)
        : FUrl(url), FSink(sink), FOptions(options) {}

    int Run(QNetworkAccessManager& manager, const QNetworkRequest& request) {
        QEventLoop loop;
        StartTimer(FConnectTimer, FOptions.connectTimeoutMs, [this] {
            Fail(ENetHTTPTimeoutException(QStringLiteral("No connection to %1:%2 within %3 ms")
                                              .arg(FUrl.host())
                                              .arg(FUrl.port(DefaultPort()))
                                              .arg(FOptions.connectTimeoutMs)));
        });
        StartTimer(FResponseTimer, FOptions.responseTimeoutMs, [this] {
            Fail(ENetHTTPTimeoutException(QStringLiteral("No answer from %1 within %2 ms")
                                              .arg(Shown(), QString::number(FOptions.responseTimeoutMs))));
        });
        StartTimer(FStallTimer, FOptions.inactivityTimeoutMs, [this] {
            Fail(ENetHTTPTimeoutException(QStringLiteral("No data from %1 for %2 ms")
                                              .arg(Shown(), QString::number(FOptions.inactivityTimeoutMs))));
        });
        StartTimer(FTotalTimer, FOptions.totalTimeoutMs, [this] {
            Fail(ENetHTTPTimeoutException(QStringLiteral("The answer from %1 did not end within %2 ms")
                                              .arg(Shown(), QString::number(FOptions.totalTimeoutMs))));
        });
        if (FOptions.cancelled) {
            FCancelPoll.setInterval(kCancelPollMs);
            QObject::connect(&FCancelPoll, &QTimer::timeout, [this] {
                if (FOptions.cancelled())
                    Fail(ENetHTTPClientException(
                        QStringLiteral("The request for %1 was cancelled").arg(Shown())));
            });
            FCancelPoll.start();
        }

        FReply.reset(manager.get(request));
        QNetworkReply* reply = FReply.get();
        // Qt reads no further ahead than this while the body waits to be drained.
        reply->setReadBufferSize(kReadAheadBytes);
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, [this] { Progress(); });
        QObject::connect(reply, &QNetworkReply::encrypted, [this] { Progress(); });
        QObject::connect(reply, &QNetworkReply::requestSent, [this] {
            FConnectTimer.stop();
            Progress();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [this] { HeadersArrived(); });
        QObject::connect(reply, &QNetworkReply::readyRead, [this] { Drain(); });
        QObject::connect(reply, &QNetworkReply::sslErrors, [this](const QList<QSslError>& errors) {
            for (const QSslError& e : errors) FSslErrors << e.errorString();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();

        if (!FFailure) Drain();  // what arrived with the end of the transfer
        for (QTimer* t : {&FConnectTimer, &FResponseTimer, &FStallTimer, &FTotalTimer, &FCancelPoll})
            t->stop();
        return Outcome();
    }

private:
    int DefaultPort() const { return FUrl.scheme() == QLatin1String("https") ? 443 : 80; }
    QString Shown() const { return FUrl.toDisplayString(); }

    static void StartTimer(QTimer& timer, int ms, std::function<void()> onTimeout) {
        if (ms <= 0) return;
        timer.setSingleShot(true);
        timer.setInterval(ms);
        QObject::connect(&timer, &QTimer::timeout, std::move(onTimeout));
        timer.start();
    }

    void Progress() {
        if (FOptions.inactivityTimeoutMs > 0 && !FFailure) FStallTimer.start();
    }

    int Status() const { return FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    bool Refused(int status) const { return FOptions.errorOnStatus && status != 0 && !Is2xx(status); }

    EHTTPProtocolException StatusError(int status) const {
        const QString reason =
            QString::fromUtf8(FReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        return EHTTPProtocolException(status, QStringLiteral("HTTP status %1 %2 for %3")
                                                  .arg(QString::number(status), reason, Shown())
                                                  .simplified());
    }

    void HeadersArrived() {
        FResponseTimer.stop();
        Progress();
        const int status = Status();
        // A redirect is followed by Qt; its final answer comes with its own headers.
        if (status >= 300 && status <= 399) return;
        if (Refused(status)) return FailLater(StatusError(status));
        const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && TooLarge(length.toLongLong())) FailLater(TooLargeError());
    }

    bool TooLarge(qint64 bytes) const { return FOptions.maxBodyBytes > 0 && bytes > FOptions.maxBodyBytes; }

    ENetHTTPTooLargeException TooLargeError() const {
        return ENetHTTPTooLargeException(QStringLiteral("The answer from %1 is larger than %2 bytes")
                                             .arg(Shown())
                                             .arg(FOptions.maxBodyBytes));
    }

    // From inside Qt's own reports (headers, an error status) the reply is aborted only once they
    // have returned: an abort there trips Qt's "called once" check.
    template <class E>
    void FailLater(const E& error) {
        if (!FFailure) FFailure = std::make_exception_ptr(error);
        FStallTimer.stop();
        QMetaObject::invokeMethod(
            FReply.get(),
            [this] {
                if (FReply->isRunning()) FReply->abort();
            },
            Qt::QueuedConnection);
    }

    void Drain() {
        Progress();
        if (FFailure || Refused(Status())) return;
        while (FReply->bytesAvailable() > 0) {
            const QByteArray chunk = FReply->read(FReply->bytesAvailable());
            if (chunk.isEmpty()) break;
            FReceived += chunk.size();
            if (TooLarge(FReceived)) return Fail(TooLargeError());
            if (FSink.write(chunk) != chunk.size()) {
                Fail(EWriteError(
                    QStringLiteral("Cannot store the body of %1: %2").arg(Shown(), FSink.errorString())));
                return;
            }
        }
    }

    template <class E>
    void Fail(const E& error) {
        // The first failure is the one reported; a later one still ends the transfer.
        if (!FFailure) FFailure = std::make_exception_ptr(error);
        FStallTimer.stop();
        if (FReply && FReply->isRunning()) FReply->abort();
    }

    int Outcome() const {
        if (FFailure) std::rethrow_exception(FFailure);
        const QNetworkReply::NetworkError code = FReply->error();
        const int status = Status();
        if (!FSslErrors.isEmpty() || code == QNetworkReply::SslHandshakeFailedError) {
            const QString why =
                FSslErrors.isEmpty() ? FReply->errorString() : FSslErrors.join(QStringLiteral("; "));
            throw ENetHTTPCertificateException(
                QStringLiteral("Secure connection to %1 failed: %2").arg(FUrl.host(), why));
        }
        if (code == QNetworkReply::RemoteHostClosedError && status != 0) {
            throw ENetHTTPClientException(
                QStringLiteral("The answer from %1 ended early: %2").arg(Shown(), FReply->errorString()));
        }
        if (code != QNetworkReply::NoError && !(status != 0 && IsStatusError(code))) {
            throw ENetHTTPClientException(QStringLiteral("%1 (%2)").arg(FReply->errorString(), Shown()));
        }
        if (status == 0) throw ENetHTTPClientException(QStringLiteral("No HTTP answer from %1").arg(Shown()));
        if (Refused(status)) throw StatusError(status);
        return status;
    }

    const QUrl FUrl;
    QIODevice& FSink;
    const Options FOptions;
    QTimer FConnectTimer;
    QTimer FResponseTimer;
    QTimer FStallTimer;
    QTimer FTotalTimer;
    QTimer FCancelPoll;
    std::unique_ptr<QNetworkReply> FReply;
    qint64 FReceived = 0;
    QStringList FSslErrors;
    std::exception_ptr FFailure;
};

}  // namespace

int Get(const QString& url, QIODevice& sink, const Options& options) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw ENetHTTPClientException(QStringLiteral("Not an HTTP or HTTPS address: \"%1\"").arg(url));
    }
    QNetworkRequest request(parsed);
    if (scheme == QLatin1String("https")) request.setSslConfiguration(TheTrust().Configuration());
    Transfer transfer(parsed, sink, options);
    return transfer.Run(ThreadManager(), request);
}

}  // namespace Http
