#include "tools/gameserver/scenario.h"

#include "platform/cp1251.h"
#include "tools/gameserver/character.h"
#include "tools/gameserver/lines.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kDefaultExpectMs = 10000;

bool ParseMs(const QString& text, int& ms) {
    bool ok = false;
    ms = text.toInt(&ok);
    return ok && ms >= 0;
}

QByteArray FrameBytes(const QByteArray& body) {
    return QByteArray::number(body.size()) + '|' + body;
}

// One line to a step; an empty error means the line is fine. Files the line names are found in
// folder.
QString ParseLine(const QString& line, int expectMs, const QDir& folder, Step& step) {
    const QString verb = line.section(u' ', 0, 0);
    const QString arg = line.section(u' ', 1, 1);
    const QString rest = line.section(u' ', 1);          // everything after the verb
    const QString restAfterArg = line.section(u' ', 2);  // everything after the verb's first word
    step.ms = expectMs;
    if (verb == u"send") {
        step.kind = Step::Send;
        if (arg == u"key") {
            if (restAfterArg.isEmpty()) return QStringLiteral("send key needs a number");
            if (!WireBytes(QStringLiteral("KEY|") + restAfterArg + u'|', step.bytes))
                return QStringLiteral("bad escape");
        } else if (arg == u"saad") {
            step.bytes = "SAAD|";
        } else if (arg == u"frame") {
            const QString token = restAfterArg.section(u' ', 0, 0);
            QByteArray body;
            if (token.isEmpty() || !WireBytes(token + u'|' + restAfterArg.section(u' ', 1), body))
                return QStringLiteral("send frame needs a token and a payload");
            step.bytes = FrameBytes(body);
        } else if (arg == u"stats") {
            if (restAfterArg.isEmpty()) return QStringLiteral("send stats needs a file");
            QString payload, why;
            if (!Character::Load(folder.filePath(restAfterArg), payload, why)) return why;
            step.bytes = FrameBytes("0|" + Cp1251::Encode(payload));
        } else if (arg == u"raw") {
            if (!WireBytes(restAfterArg, step.bytes) || step.bytes.isEmpty())
                return QStringLiteral("bad raw text");
        } else {
            return QStringLiteral("send takes key, saad, frame, stats or raw");
        }
    } else if (verb == u"expect") {
        if (arg == u"greeting") {
            step.kind = Step::ExpectGreeting;
        } else if (arg == u"close") {
            step.kind = Step::ExpectClose;
        } else if (arg == u"frame" || arg == u"prefix") {
            step.kind = arg == u"frame" ? Step::ExpectFrame : Step::ExpectPrefix;
            if (!WireBytes(restAfterArg, step.bytes) || step.bytes.isEmpty())
                return QStringLiteral("expect %1 needs a command").arg(arg);
        } else {
            return QStringLiteral("expect takes greeting, frame, prefix or close");
        }
    } else if (verb == u"on") {
        // "on frame|prefix COMMAND send ...": COMMAND is one word; the rest is a send step.
        if (arg != u"frame" && arg != u"prefix") return QStringLiteral("on takes frame or prefix");
        step.kind = arg == u"frame" ? Step::OnFrame : Step::OnPrefix;
        const QString command = restAfterArg.section(u' ', 0, 0);
        if (!WireBytes(command, step.bytes) || step.bytes.isEmpty())
            return QStringLiteral("on %1 needs a command").arg(arg);
        Step send{Step::Close, {}, 0, step.line, {}};
        const QString why = ParseLine(restAfterArg.section(u' ', 1), expectMs, folder, send);
        if (!why.isEmpty()) return why;
        if (send.kind != Step::Send) return QStringLiteral("on %1 %2 needs a send step").arg(arg, command);
        step.reply = send.bytes;
    } else if (verb == u"wait") {
        step.kind = Step::Wait;
        if (!ParseMs(rest, step.ms)) return QStringLiteral("wait needs milliseconds");
    } else if (verb == u"close") {
        step.kind = Step::Close;
    } else {
        return QStringLiteral("unknown step \"%1\"").arg(verb);
    }
    return QString();
}

}  // namespace

bool WireBytes(const QString& text, QByteArray& out) {
    out.clear();
    QString plain;
    auto flush = [&] {
        out += Cp1251::Encode(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            plain += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        const QChar c = text[i];
        if (c == u'\\')
            plain += u'\\';
        else if (c == u'r')
            plain += u'\r';
        else if (c == u'n')
            plain += u'\n';
        else if (c == u't')
            plain += u'\t';
        else if (c == u'x') {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok || text.mid(i + 1, 2).size() != 2) return false;
            flush();
            out += char(byte);
            i += 2;
        } else {
            return false;
        }
    }
    flush();
    return true;
}

QString LogText(const QByteArray& bytes) {
    QString out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\\')
            out += QStringLiteral("\\\\");
        else if (b == '\r')
            out += QStringLiteral("\\r");
        else if (b == '\n')
            out += QStringLiteral("\\n");
        else if (b == '\t')
            out += QStringLiteral("\\t");
        else if (b < 0x20 || b == 0x7F)
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += Cp1251::Decode(QByteArray(1, ch));
    }
    return out;
}

bool LoadScenario(const QString& path, QList<Step>& steps, QString& error) {
    const QDir folder = QFileInfo(path).dir();
    int expectMs = kDefaultExpectMs;
    return ReadLines(
        path,
        [&](int number, const QString& line) {
            if (line.startsWith(QStringLiteral("timeout ")))
                return ParseMs(line.mid(8), expectMs) ? QString()
                                                      : QStringLiteral("timeout needs milliseconds");
            Step step{Step::Close, {}, 0, number, {}};
            const QString why = ParseLine(line, expectMs, folder, step);
            if (why.isEmpty()) steps.append(step);
            return why;
        },
        error);
}
