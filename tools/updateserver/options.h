#pragma once
// The command line: serve a content folder, or write its Hash.txt.
#include "tools/updateserver/failrules.h"

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct Options {
    enum class Task { Serve, WriteHash, Help };
    Task What = Task::Serve;
    QString HelpText;
    QString HashDir;  // --write-hash

    QHostAddress Listen;
    quint16 HttpsPort = 0;
    quint16 HttpPort = 0;
    QString Content;
    QString Cert;
    QString Key;
    QString CaOut;
    QString Log;
    QString FailFile;
    QList<QPair<QString, FailMode>> Fails;
};

// Reads args (argv without the program name); false with a reason for bad arguments.
bool ParseOptions(const QStringList& args, Options& out, QString& error);
