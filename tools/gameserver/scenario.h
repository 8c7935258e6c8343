#pragma once
// A scenario: the script the server plays on each connection (format: docs/gameserver.md).
#include <QByteArray>
#include <QList>
#include <QString>

struct Step {
    enum Kind {
        Send,
        Wait,
        Close,
        ExpectGreeting,
        ExpectFrame,
        ExpectPrefix,
        ExpectClose,
        OnFrame,
        OnPrefix
    };
    Kind kind;
    QByteArray
        bytes;     // Send: the bytes to write; ExpectFrame/Prefix and OnFrame/Prefix: the command to match
    int ms = 0;    // Wait: the pause; expectations: their time-out
    int line = 0;  // line in the scenario file, for reports
    QByteArray reply;  // OnFrame/Prefix: the bytes that answer each matching frame
};

// Reads the file; on a bad line returns false with "file:line: reason" in error.
bool LoadScenario(const QString& path, QList<Step>& steps, QString& error);

// Text of a scenario line to wire bytes: Windows-1251, with the escapes \\ \r \n \t and \xHH (a
// raw byte). False for a bad escape.
bool WireBytes(const QString& text, QByteArray& out);

// Wire bytes to one printable log line: decoded from Windows-1251, with "\\", control bytes
// escaped as above, so that the log shows byte for byte what was on the wire.
QString LogText(const QByteArray& bytes);
