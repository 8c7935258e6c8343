#include "tools/updateserver/options.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

bool ParsePort(const QCommandLineParser& parser, const QString& name, quint16& port, QString& error) {
    if (!parser.isSet(name)) {
        error = QStringLiteral("--%1 is required").arg(name);
        return false;
    }
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    if (!ok || value == 0 || value > 65535) {
        error = QStringLiteral("--%1 needs a number from 1 to 65535").arg(name);
        return false;
    }
    port = quint16(value);
    return true;
}

}  // namespace

bool ParseOptions(const QStringList& args, Options& out, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local update server: the content list over HTTPS, the content files over HTTP."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Loopback address to listen on."),
         QStringLiteral("address")},
        {QStringLiteral("https-port"), QStringLiteral("Port of the content list (HTTPS)."),
         QStringLiteral("port")},
        {QStringLiteral("http-port"), QStringLiteral("Port of the content files (HTTP)."),
         QStringLiteral("port")},
        {QStringLiteral("content"), QStringLiteral("Folder with Hash.txt and the content files."),
         QStringLiteral("dir")},
        {QStringLiteral("cert"), QStringLiteral("Server certificate (PEM) instead of a generated one."),
         QStringLiteral("file")},
        {QStringLiteral("key"), QStringLiteral("Private key (PEM) of --cert."), QStringLiteral("file")},
        {QStringLiteral("ca-out"), QStringLiteral("Where to write the generated CA certificate (PEM)."),
         QStringLiteral("file")},
        {QStringLiteral("fail"),
         QStringLiteral("Fail a file: NAME=500, stall, endless or trickle (repeatable)."),
         QStringLiteral("rule")},
        {QStringLiteral("fail-file"), QStringLiteral("Control file of fail rules, read for every request."),
         QStringLiteral("file")},
        {QStringLiteral("log"), QStringLiteral("Log file (default: standard output)."),
         QStringLiteral("file")},
        {QStringLiteral("write-hash"), QStringLiteral("Write DIR/Hash.txt for the files in DIR and exit."),
         QStringLiteral("dir")},
    });
    if (!parser.parse(QStringList{QStringLiteral("updateserver")} + args)) {
        error = parser.errorText();
        return false;
    }
    if (parser.isSet(help)) {
        out.What = Options::Task::Help;
        out.HelpText = parser.helpText();
        return true;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().constFirst();
        return false;
    }
    if (parser.isSet(QStringLiteral("write-hash"))) {
        if (parser.optionNames().size() != 1) {
            error = QStringLiteral("--write-hash takes no other option");
            return false;
        }
        out.What = Options::Task::WriteHash;
        out.HashDir = parser.value(QStringLiteral("write-hash"));
        if (!QFileInfo(out.HashDir).isDir()) {
            error = QStringLiteral("--write-hash needs a folder: ") + out.HashDir;
            return false;
        }
        return true;
    }

    if (!out.Listen.setAddress(parser.value(QStringLiteral("listen")))) {
        error = QStringLiteral("--listen needs an IP address");
        return false;
    }
    if (!out.Listen.isLoopback()) {
        error = QStringLiteral("--listen must be a loopback address: ") + out.Listen.toString();
        return false;
    }
    if (!ParsePort(parser, QStringLiteral("https-port"), out.HttpsPort, error) ||
        !ParsePort(parser, QStringLiteral("http-port"), out.HttpPort, error))
        return false;
    if (out.HttpsPort == out.HttpPort) {
        error = QStringLiteral("--https-port and --http-port must differ");
        return false;
    }
    out.Content = parser.value(QStringLiteral("content"));
    if (out.Content.isEmpty() || !QFileInfo(out.Content).isDir()) {
        error = QStringLiteral("--content needs a folder");
        return false;
    }
    out.Cert = parser.value(QStringLiteral("cert"));
    out.Key = parser.value(QStringLiteral("key"));
    if (out.Cert.isEmpty() != out.Key.isEmpty()) {
        error = QStringLiteral("--cert and --key go together");
        return false;
    }
    out.CaOut = parser.value(QStringLiteral("ca-out"));
    if (!out.Cert.isEmpty() && !out.CaOut.isEmpty()) {
        error = QStringLiteral("--ca-out writes the generated CA: not with --cert");
        return false;
    }
    out.Log = parser.value(QStringLiteral("log"));
    out.FailFile = parser.value(QStringLiteral("fail-file"));
    for (const QString& rule : parser.values(QStringLiteral("fail"))) {
        QString name;
        FailMode mode = FailMode::None;
        if (!ParseFailRule(rule, name, mode, error)) return false;
        out.Fails.append({name, mode});
    }
    return true;
}
