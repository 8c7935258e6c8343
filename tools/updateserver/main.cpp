// updateserver: a local update server serving a content folder's Hash.txt over HTTPS and its files
// over plain HTTP on one loopback address, until SIGTERM or SIGINT; or, with --write-hash, a
// writer of Hash.txt. Usage: docs/updateserver.md.
#include "platform/quitsignals.h"
#include "tools/serverlog/log.h"
#include "tools/updateserver/certs.h"
#include "tools/updateserver/hashlist.h"
#include "tools/updateserver/httpconnection.h"
#include "tools/updateserver/listener.h"
#include "tools/updateserver/options.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <csignal>
#include <cstdio>

namespace {

int Usage(const QString& why) {
    std::fprintf(stderr, "updateserver: %s\n", qPrintable(why));
    return 2;
}

int WriteHash(const QString& dir) {
    QStringList warnings;
    QString error;
    const bool ok = WriteHashList(dir, warnings, error);
    for (const QString& w : warnings) std::fprintf(stderr, "updateserver: %s\n", qPrintable(w));
    if (!ok) {
        std::fprintf(stderr, "updateserver: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

bool ReadFile(const QString& path, QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    data = f.readAll();
    return true;
}

QSslKey ReadKey(const QByteArray& pem) {
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        const QSslKey key(pem, algorithm, QSsl::Pem);
        if (!key.isNull()) return key;
    }
    return {};
}

// The server's TLS settings: the given pair, or a generated CA and certificate (CA to --ca-out).
bool TlsConfiguration(const Options& options, QSslConfiguration& config, QString& error) {
    QByteArray certPem;
    QByteArray keyPem;
    QList<QSslCertificate> chain;
    if (!options.Cert.isEmpty()) {
        if (!ReadFile(options.Cert, certPem) || !ReadFile(options.Key, keyPem)) {
            error = QStringLiteral("cannot read --cert or --key");
            return false;
        }
        chain = QSslCertificate::fromData(certPem, QSsl::Pem);
    } else {
        TestCertificates made;
        if (!MakeTestCertificates(options.Listen, made, error)) return false;
        if (!options.CaOut.isEmpty()) {
            QSaveFile out(options.CaOut);
            if (!out.open(QIODevice::WriteOnly) || out.write(made.CaPem) != made.CaPem.size() ||
                !out.commit()) {
                error = QStringLiteral("cannot write --ca-out: ") + out.errorString();
                return false;
            }
        }
        keyPem = made.ServerKeyPem;
        chain = QSslCertificate::fromData(made.ServerPem + made.CaPem, QSsl::Pem);
    }
    const QSslKey key = ReadKey(keyPem);
    if (chain.isEmpty() || key.isNull()) {
        error = QStringLiteral("no PEM certificate or private key");
        return false;
    }
    config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients bring no certificate
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    QString error;
    if (!ParseOptions(app.arguments().mid(1), options, error)) return Usage(error);
    if (options.What == Options::Task::Help) {
        std::fputs(qPrintable(options.HelpText), stdout);
        return 0;
    }
    if (options.What == Options::Task::WriteHash) return WriteHash(options.HashDir);

    if (!QSslSocket::supportsSsl()) {
        std::fprintf(stderr, "updateserver: no TLS backend\n");
        return 1;
    }
    QSslConfiguration tls;
    if (!TlsConfiguration(options, tls, error)) return Usage(error);
    if (!ServerLog::Open(options.Log)) return Usage(QStringLiteral("cannot open the log"));

    FailRules rules;
    for (const auto& [name, mode] : options.Fails) rules.Set(name, mode);
    rules.SetControlFile(options.FailFile);
    const ServeConfig listConfig{options.Content, &rules, true};
    const ServeConfig fileConfig{options.Content, &rules, false};

    // Shut-down on SIGTERM/SIGINT is an ordinary event of the loop.
    if (!QuitSignals::Install([&app] { app.quit(); }))
        return Usage(QStringLiteral("cannot install the signal handlers"));
    std::signal(SIGPIPE, SIG_IGN);

    // Connections are children of their listener, so that they end before the last log line.
    Listener https([&](qintptr handle) {
        auto* socket = new QSslSocket(&https);
        if (!socket->setSocketDescriptor(handle)) return socket->deleteLater();
        socket->setSslConfiguration(tls);
        QObject::connect(socket, &QSslSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) {
            if (!socket->isEncrypted())
                ServerLog::Line(QStringLiteral("tls failed %1: %2")
                                    .arg(socket->peerAddress().toString(), socket->errorString()));
        });
        new HttpConnection(socket, listConfig);
        socket->startServerEncryption();
    });
    Listener http([&](qintptr handle) {
        auto* socket = new QTcpSocket(&http);
        if (!socket->setSocketDescriptor(handle)) return socket->deleteLater();
        new HttpConnection(socket, fileConfig);
    });
    // Hundreds of downloads connect at once: a short accept queue would drop their SYNs.
    https.setListenBacklogSize(1024);
    http.setListenBacklogSize(1024);
    for (auto [server, port] : {std::pair{&https, options.HttpsPort}, std::pair{&http, options.HttpPort}}) {
        if (!server->listen(options.Listen, port)) {
            std::fprintf(stderr, "updateserver: cannot listen on %s port %u: %s\n",
                         qPrintable(options.Listen.toString()), unsigned(port),
                         qPrintable(server->errorString()));
            return 1;
        }
    }
    ServerLog::Line(QStringLiteral("listening %1 https %2 http %3")
                        .arg(options.Listen.toString())
                        .arg(options.HttpsPort)
                        .arg(options.HttpPort));
    const int rc = app.exec();
    for (Listener* listener : {&https, &http}) {
        listener->close();
        qDeleteAll(listener->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
    }
    ServerLog::Line(QStringLiteral("stopped"));
    return rc;
}
