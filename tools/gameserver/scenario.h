#pragma once
// A scenario: the script the server plays on each connection, and the blocks that its reply rules
// play (format: docs/gameserver.md).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The values that "keep" rules set on one connection, by name.
using Kept = QHash<QByteArray, QByteArray>;

// What a send step writes: wire bytes, and the places where the fields of the frame that a reply
// answers go, or a kept value.
struct Output {
    struct Piece {
        QByteArray bytes;   // field < 0 and no name: these bytes
        int field = -1;     // else the frame's field of that number (0 the command's keyword)
        qint64 offset = 0;  // added to the field when it reads as a whole number
        QByteArray name{};  // else the kept value of this name
        int star = 0;       // else, from 1, the text that this star of the answered match took
    };
    QList<Piece> pieces;
    bool framed = false;  // written as "L|" and the text, L counted once the fields are in

    // The bytes with the fields, kept values and stars' texts filled in; a field the frame does
    // not have, a value not kept yet or a star the rule's pattern does not have is empty.
    QByteArray Bytes(const QList<QByteArray>& fields = {}, const Kept& kept = {},
                     const QList<QByteArray>& stars = {}) const;
};

struct Step {
    enum Kind {
        Send,
        Wait,
        Close,
        ExpectGreeting,
        ExpectFrame,
        ExpectPrefix,
        ExpectMatch,
        ExpectClose,
        OnFrame,
        OnPrefix,
        OnMatch,
        Repeat
    };
    Kind kind = Close;
    int line = 0;  // line in the scenario file, for reports
    int ms = 0;    // Wait: the pause; expectations: their time-out; Repeat: the plays after the first
    Output out;    // Send, and a rule's send step
    // Expectations and rules: the command to match; for a match, the texts around its stars.
    QList<QByteArray> command;
    int block = -1;   // a rule that plays a block: its index in Scenario::blocks
    QByteArray keep;  // a rule that keeps its out's text under this name instead of sending
};

// Steps that a reply rule plays on their own: sends and waits, and a repeat that ends them.
struct Block {
    QString name;
    QList<Step> steps;
};

struct Scenario {
    QList<Step> steps;
    QList<Block> blocks;
};

// Reads the file; on a bad line returns false with "file:line: reason" in error.
bool LoadScenario(const QString& path, Scenario& scenario, QString& error);

// Whether a frame's command (its text after the token) meets an expectation's or a rule's command;
// for a match, stars (when given) receives the text each star took, in order.
bool Matches(const Step& step, const QByteArray& command, QList<QByteArray>* stars = nullptr);

// Text of a scenario line to wire bytes: Windows-1251, with the escapes \\ \r \n \t and \xHH (a
// raw byte). False for a bad escape.
bool WireBytes(const QString& text, QByteArray& out);

// Wire bytes to one printable log line: decoded from Windows-1251, with "\\", control bytes
// escaped as above, so that the log shows byte for byte what was on the wire.
QString LogText(const QByteArray& bytes);
