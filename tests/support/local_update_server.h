#pragma once
// The local update server as a child process of a test: started on one loopback address with a
// content folder and two ports, stopped with the test. Its generated CA is at CaPath(); Fail()
// changes which files fail while it runs; its log tells what was requested.
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <signal.h>

class LocalUpdateServer {
public:
    ~LocalUpdateServer() {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished();
        }
    }

    static QString Program() {
        const QString bin = qEnvironmentVariable("KORVALEND_BINARY_DIR");
        return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : bin) +
               QStringLiteral("/tools/updateserver/updateserver");
    }

    // Serves contentDir on address (HTTPS list on httpsPort, HTTP files on httpPort) with a
    // generated CA; extra goes on the command line (e.g. --fail NAME=500). True once it listens.
    bool Start(const QString& address, const QString& contentDir, quint16 httpsPort, quint16 httpPort,
               const QStringList& extra = {}) {
        FAddress = address;
        FHttpsPort = httpsPort;
        FHttpPort = httpPort;
        QStringList args{QStringLiteral("--listen"),     address,
                         QStringLiteral("--https-port"), QString::number(httpsPort),
                         QStringLiteral("--http-port"),  QString::number(httpPort),
                         QStringLiteral("--content"),    contentDir,
                         QStringLiteral("--ca-out"),     CaPath()};
        return StartWith(args + extra) && WaitListening();
    }
    // Starts with these arguments (log and control file added); true once the process runs.
    bool StartWith(QStringList args) {
        args << QStringLiteral("--log") << LogPath() << QStringLiteral("--fail-file") << ControlPath();
        FProc.setProcessChannelMode(QProcess::SeparateChannels);
        FProc.start(Program(), args);
        return FProc.waitForStarted();
    }
    // True once the log says it listens; false when it ended first or the bound ran out.
    bool WaitListening(int timeoutMs = 10000) {
        WaitFor([this] { return Listening() || FProc.state() == QProcess::NotRunning; }, timeoutMs);
        return Listening();
    }
    // SIGTERM, then waits for the exit; true when it ended with code 0.
    bool Stop() {
        if (FProc.state() == QProcess::NotRunning) return false;
        ::kill(pid_t(FProc.processId()), SIGTERM);
        return FProc.waitForFinished(10000) && FProc.exitStatus() == QProcess::NormalExit &&
               FProc.exitCode() == 0;
    }

    // From the next request on, name answers 500 ("500"), stalls ("stall") or is served ("ok").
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
        qputenv("KORVALEND_UPDATE_HOST", FAddress.toUtf8());
        qputenv("KORVALEND_UPDATE_HTTPS_PORT", QByteArray::number(FHttpsPort));
        qputenv("KORVALEND_UPDATE_HTTP_PORT", QByteArray::number(FHttpPort));
        qputenv("KORVALEND_EXTRA_CA_CERTS", CaPath().toUtf8());
    }
    QString ListUrl() const {
        return QStringLiteral("https://%1:%2/Android/Update/Hash.txt").arg(FAddress).arg(FHttpsPort);
    }
    QString FileUrl(const QString& name) const {
        return QStringLiteral("http://%1:%2/Android/Update/").arg(FAddress).arg(FHttpPort) + name;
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

    QProcess& Process() { return FProc; }
    QString CaPath() const { return FDir.filePath(QStringLiteral("ca.pem")); }
    QString LogPath() const { return FDir.filePath(QStringLiteral("server.log")); }
    QString ControlPath() const { return FDir.filePath(QStringLiteral("fail-rules.txt")); }
    QString Log() const {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // "METHOD PATH -> STATUS BYTES[ stalled| aborted]" for each answered request, in order.
    QStringList Requests() const {
        QStringList out;
        for (const QString& line : Log().split(u'\n'))
            if (line.startsWith(QStringLiteral("request "))) out << line.mid(8);
        return out;
    }

private:
    bool Listening() const { return Log().startsWith(QStringLiteral("listening ")); }

    QTemporaryDir FDir;
    QProcess FProc;
    QMap<QString, QString> FRules;
    QString FAddress;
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
