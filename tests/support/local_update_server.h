#pragma once
// The local update server as a child process of a test: started on a free loopback address with
// a content folder and two ports, stopped with the test. Its generated CA is at CaPath(); Fail()
// changes which files fail while it runs; its log tells what was requested.
#include "tests/support/local_server_process.h"

#include <QMap>
#include <QSaveFile>

#include <signal.h>

class LocalUpdateServer : public LocalServerProcess {
public:
    LocalUpdateServer() : LocalServerProcess("updateserver", "listening ") {}

    static QString Program() { return ProgramOf("updateserver"); }

    // Serves contentDir on a free loopback address (Address()), the HTTPS list on httpsPort and
    // the HTTP files on httpPort, with a generated CA; extra goes on the command line (e.g.
    // --fail NAME=500). Succeeds once it listens.
    testing::AssertionResult Start(const QString& contentDir, quint16 httpsPort, quint16 httpPort,
                                   const QStringList& extra = {}) {
        FHttpsPort = httpsPort;
        FHttpPort = httpPort;
        return StartOnFreeAddress(QStringList{QStringLiteral("--https-port"), QString::number(httpsPort),
                                              QStringLiteral("--http-port"), QString::number(httpPort),
                                              QStringLiteral("--content"), contentDir,
                                              QStringLiteral("--ca-out"), CaPath()} +
                                  extra + Control());
    }
    // The arguments that give the server its control file; StartWith and StartAt callers add them.
    QStringList Control() const { return {QStringLiteral("--fail-file"), ControlPath()}; }
    // SIGTERM, then waits for the exit; true when it ended with code 0.
    bool Stop() {
        if (Process().state() == QProcess::NotRunning) return false;
        ::kill(pid_t(Process().processId()), SIGTERM);
        return Process().waitForFinished(10000) && Process().exitStatus() == QProcess::NormalExit &&
               Process().exitCode() == 0;
    }

    // From the next request on, name answers 500 ("500"), stalls ("stall"), sends an endless body
    // ("endless"), trickles ("trickle") or is served ("ok").
    bool Fail(const QString& name, const QString& mode) {
        FRules.insert(name, mode);
        QByteArray text;
        for (auto it = FRules.cbegin(); it != FRules.cend(); ++it)
            text += (it.key() + u'=' + it.value()).toUtf8() + '\n';
        QSaveFile f(ControlPath());
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
    }

    // Points the client's update settings at this server and trusts its CA.
    void PointClient() const {
        qputenv("KORVALEND_UPDATE_HOST", Address().toUtf8());
        qputenv("KORVALEND_UPDATE_HTTPS_PORT", QByteArray::number(FHttpsPort));
        qputenv("KORVALEND_UPDATE_HTTP_PORT", QByteArray::number(FHttpPort));
        qputenv("KORVALEND_EXTRA_CA_CERTS", CaPath().toUtf8());
    }
    QString ListUrl() const {
        return QStringLiteral("https://%1:%2/Android/Update/Hash.txt").arg(Address()).arg(FHttpsPort);
    }
    QString FileUrl(const QString& name) const {
        return QStringLiteral("http://%1:%2/Android/Update/").arg(Address()).arg(FHttpPort) + name;
    }

    // Runs --write-hash on dir; true on exit 0. Messages (skipped names) go to messages.
    static bool WriteHash(const QString& dir, QString* messages = nullptr) {
        QProcess p;
        p.start(Program(), {QStringLiteral("--write-hash"), dir});
        const bool ok =
            p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (messages) *messages = QString::fromUtf8(p.readAllStandardError());
        return ok;
    }

    QString CaPath() const { return FilePath(QStringLiteral("ca.pem")); }
    QString ControlPath() const { return FilePath(QStringLiteral("fail-rules.txt")); }
    // "METHOD PATH -> STATUS BYTES[ stalled| aborted]" for each answered request, in order.
    QStringList Requests() const { return LogLines(QStringLiteral("request ")); }

private:
    QMap<QString, QString> FRules;
    quint16 FHttpsPort = 0;
    quint16 FHttpPort = 0;
};

// Content bytes that differ for every seed, the same on every run.
inline QByteArray Pattern(qsizetype size, quint32 seed) {
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}
