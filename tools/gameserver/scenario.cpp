#include "tools/gameserver/scenario.h"

#include "platform/cp1251.h"
#include "tools/gameserver/character.h"
#include "tools/gameserver/lines.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

constexpr int kDefaultExpectMs = 10000;

bool ParseMs(const QString& text, int& ms) {
    bool ok = false;
    ms = text.toInt(&ok);
    return ok && ms >= 0;
}

// What a line is read with.
struct Context {
    int expectMs = kDefaultExpectMs;
    QDir folder;                 // files that lines name are found here
    const QList<Block>* blocks;  // the blocks defined so far
    bool answering = false;      // the steps answer a frame: field references allowed
};

int FindBlock(const QList<Block>& blocks, const QString& name) {
    for (int i = 0; i < blocks.size(); ++i)
        if (blocks[i].name == name) return i;
    return -1;
}

// A name that "keep" sets and "{NAME}" reads: a letter, then letters, digits or "_".
const QString kName = QStringLiteral("[A-Za-z][A-Za-z0-9_]*");

// A send text to its pieces: escapes decoded, each "{N}" the frame's field N ("{N+K}", "{N-K}"
// with K added), each "{NAME}" a kept value, each "{*N}" the text of the match's star N. False for
// a bad escape; a literal "{" is "\x7B".
bool ParseOutput(const QString& text, bool framed, Output& out) {
    static const QRegularExpression reference(
        QStringLiteral("\\{(?:(\\d+)([+-]\\d{1,18})?|(%1)|\\*([1-9]\\d{0,8}))\\}").arg(kName));
    out = Output{{}, framed};
    qsizetype at = 0;
    auto literal = [&](qsizetype end) {
        QByteArray bytes;
        if (!WireBytes(text.mid(at, end - at), bytes)) return false;
        if (!bytes.isEmpty()) out.pieces.append({bytes});
        return true;
    };
    for (auto m = reference.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch ref = m.next();
        if (!literal(ref.capturedStart())) return false;
        if (ref.hasCaptured(4)) {
            out.pieces.append({{}, -1, 0, {}, ref.captured(4).toInt()});
        } else if (ref.hasCaptured(3)) {
            out.pieces.append({{}, -1, 0, ref.captured(3).toLatin1()});
        } else {
            bool ok = false;
            const int n = ref.captured(1).toInt(&ok);
            // A number too big is never a field; no offset reads as 0.
            out.pieces.append({{}, ok ? n : std::numeric_limits<int>::max(), ref.captured(2).toLongLong()});
        }
        at = ref.capturedEnd();
    }
    return literal(text.size());
}

bool HasFields(const Output& out) {
    return std::any_of(out.pieces.begin(), out.pieces.end(),
                       [](const Output::Piece& p) { return p.field >= 0 || p.star > 0; });
}

// An expectation's or a rule's command: one text, or for a match the texts around its stars.
bool ParseCommand(const QString& text, Step::Kind kind, QList<QByteArray>& command) {
    const bool stars = kind == Step::ExpectMatch || kind == Step::OnMatch;
    command.clear();
    for (const QString& part : stars ? text.split(u'*') : QStringList{text}) {
        QByteArray bytes;
        if (!WireBytes(part, bytes)) return false;
        command.append(bytes);
    }
    return !text.isEmpty();
}

QString ParseSend(const QString& arg, const QString& text, const Context& ctx, Step& step) {
    step.kind = Step::Send;
    if (arg == u"key") {
        if (text.isEmpty()) return QStringLiteral("send key needs a number");
        if (!ParseOutput(QStringLiteral("KEY|") + text + u'|', false, step.out))
            return QStringLiteral("bad escape");
    } else if (arg == u"saad") {
        step.out = Output{{{"SAAD|"}}};
    } else if (arg == u"frame") {
        const QString token = text.section(u' ', 0, 0);
        if (token.isEmpty() || !ParseOutput(token + u'|' + text.section(u' ', 1), true, step.out))
            return QStringLiteral("send frame needs a token and a payload");
    } else if (arg == u"stats") {
        if (text.isEmpty()) return QStringLiteral("send stats needs a file");
        QString payload, why;
        if (!Character::Load(ctx.folder.filePath(text), payload, why)) return why;
        step.out = Output{{{"0|" + Cp1251::Encode(payload)}}, true};
    } else if (arg == u"raw") {
        if (!ParseOutput(text, false, step.out) || step.out.pieces.isEmpty())
            return QStringLiteral("bad raw text");
    } else {
        return QStringLiteral("send takes key, saad, frame, stats or raw");
    }
    if (!ctx.answering && HasFields(step.out))
        return QStringLiteral("a field reference needs a frame to answer: only in a reply rule or a block");
    return QString();
}

// One line to a step; an empty error means the line is fine.
QString ParseLine(const QString& line, const Context& ctx, Step& step) {
    const QString verb = line.section(u' ', 0, 0);
    const QString arg = line.section(u' ', 1, 1);
    const QString rest = line.section(u' ', 1);          // everything after the verb
    const QString restAfterArg = line.section(u' ', 2);  // everything after the verb's first word
    step.ms = ctx.expectMs;
    if (verb == u"send") return ParseSend(arg, restAfterArg, ctx, step);
    if (verb == u"expect") {
        if (arg == u"greeting") {
            step.kind = Step::ExpectGreeting;
        } else if (arg == u"close") {
            step.kind = Step::ExpectClose;
        } else if (arg == u"frame" || arg == u"prefix" || arg == u"match") {
            step.kind = arg == u"frame"    ? Step::ExpectFrame
                        : arg == u"prefix" ? Step::ExpectPrefix
                                           : Step::ExpectMatch;
            if (!ParseCommand(restAfterArg, step.kind, step.command))
                return QStringLiteral("expect %1 needs a command").arg(arg);
        } else {
            return QStringLiteral("expect takes greeting, frame, prefix, match or close");
        }
    } else if (verb == u"on") {
        // "on frame|prefix|match COMMAND send ..." or "... play NAME": COMMAND is one word.
        if (arg != u"frame" && arg != u"prefix" && arg != u"match")
            return QStringLiteral("on takes frame, prefix or match");
        step.kind = arg == u"frame" ? Step::OnFrame : arg == u"prefix" ? Step::OnPrefix : Step::OnMatch;
        const QString command = restAfterArg.section(u' ', 0, 0);
        if (!ParseCommand(command, step.kind, step.command))
            return QStringLiteral("on %1 needs a command").arg(arg);
        const QString action = restAfterArg.section(u' ', 1);
        if (action.section(u' ', 0, 0) == u"keep") {
            static const QRegularExpression name(QStringLiteral("^%1$").arg(kName));
            const QString keep = action.section(u' ', 1, 1);
            if (!name.match(keep).hasMatch())
                return QStringLiteral("keep needs a name: a letter, then letters, digits or _");
            step.keep = keep.toLatin1();
            if (!ParseOutput(action.section(u' ', 2), false, step.out)) return QStringLiteral("bad escape");
            return QString();
        }
        if (action.section(u' ', 0, 0) == u"play") {
            const QString name = action.section(u' ', 1);
            if (name.isEmpty() || name.contains(u' ')) return QStringLiteral("play needs a block name");
            step.block = FindBlock(*ctx.blocks, name);
            if (step.block < 0)
                return QStringLiteral("no block \"%1\" (a block is defined before the rules that play it)")
                    .arg(name);
            return QString();
        }
        Context answer = ctx;
        answer.answering = true;
        Step send;
        const QString why = ParseLine(action, answer, send);
        if (!why.isEmpty()) return why;
        if (send.kind != Step::Send)
            return QStringLiteral("on %1 %2 needs a send step, play NAME or keep NAME").arg(arg, command);
        step.out = send.out;
    } else if (verb == u"wait") {
        step.kind = Step::Wait;
        if (!ParseMs(rest, step.ms)) return QStringLiteral("wait needs milliseconds");
    } else if (verb == u"repeat") {
        step.kind = Step::Repeat;
        if (!ParseMs(rest, step.ms)) return QStringLiteral("repeat needs a count");
    } else if (verb == u"close") {
        step.kind = Step::Close;
    } else {
        return QStringLiteral("unknown step \"%1\"").arg(verb);
    }
    return QString();
}

// A frame's command against the texts around a match's stars, from part i on: each star stands
// for any text without a bar, the shortest that lets the rest match. On a match the stars' texts
// from this part on go to the front of stars.
bool MatchFrom(const QList<QByteArray>& parts, qsizetype i, QByteArrayView rest, QList<QByteArray>* stars) {
    if (!rest.startsWith(parts[i])) return false;
    rest = rest.sliced(parts[i].size());
    if (i + 1 == parts.size()) return rest.isEmpty();
    for (qsizetype n = 0;; ++n) {  // the star takes n bytes
        if (MatchFrom(parts, i + 1, rest.sliced(n), stars)) {
            if (stars) stars->prepend(rest.first(n).toByteArray());
            return true;
        }
        if (n == rest.size() || rest[n] == '|') return false;
    }
}

}  // namespace

QByteArray Output::Bytes(const QList<QByteArray>& fields, const Kept& kept,
                         const QList<QByteArray>& stars) const {
    QByteArray text;
    for (const Piece& p : pieces) {
        if (p.star > 0) {
            text += stars.value(p.star - 1);
        } else if (!p.name.isEmpty()) {
            text += kept.value(p.name);
        } else if (p.field < 0) {
            text += p.bytes;
        } else {
            const QByteArray field = fields.value(p.field);
            bool number = false;
            const qint64 n = p.offset ? field.toLongLong(&number) : 0;
            qint64 sum = 0;
            text += number && !__builtin_add_overflow(n, p.offset, &sum) ? QByteArray::number(sum) : field;
        }
    }
    return framed ? QByteArray::number(text.size()) + '|' + text : text;
}

bool Matches(const Step& step, const QByteArray& command, QList<QByteArray>* stars) {
    switch (step.kind) {
        case Step::ExpectFrame:
        case Step::OnFrame:
            return command == step.command[0];
        case Step::ExpectPrefix:
        case Step::OnPrefix:
            return command.startsWith(step.command[0]);
        case Step::ExpectMatch:
        case Step::OnMatch:
            return MatchFrom(step.command, 0, command, stars);
        default:
            return false;
    }
}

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

bool LoadScenario(const QString& path, Scenario& scenario, QString& error) {
    Context ctx{kDefaultExpectMs, QFileInfo(path).dir(), &scenario.blocks};
    int open = -1, openLine = 0;  // the block being read and its line
    const bool read = ReadLines(
        path,
        [&](int number, QString line) {
            // Indented lines read as the others: a block's steps may stand indented.
            while (line.startsWith(u' ') || line.startsWith(u'\t')) line.remove(0, 1);
            const QString verb = line.section(u' ', 0, 0);
            const QString rest = line.section(u' ', 1);
            if (verb == u"timeout")
                return ParseMs(rest, ctx.expectMs) ? QString() : QStringLiteral("timeout needs milliseconds");
            if (verb == u"block") {
                if (open >= 0) return QStringLiteral("a block holds only send and wait steps");
                if (rest.isEmpty() || rest.contains(u' ')) return QStringLiteral("block needs a name");
                if (FindBlock(scenario.blocks, rest) >= 0)
                    return QStringLiteral("block \"%1\" defined twice").arg(rest);
                scenario.blocks.append({rest, {}});
                open = int(scenario.blocks.size()) - 1;
                openLine = number;
                return QString();
            }
            if (line == u"end") {
                if (open < 0) return QStringLiteral("end without a block");
                open = -1;
                return QString();
            }
            Step step;
            step.line = number;
            ctx.answering = open >= 0;
            const QString why = ParseLine(line, ctx, step);
            if (!why.isEmpty()) return why;
            if (open < 0) {
                if (step.kind == Step::Repeat) return QStringLiteral("repeat ends a block");
                scenario.steps.append(step);
            } else {
                QList<Step>& steps = scenario.blocks[open].steps;
                if (step.kind != Step::Send && step.kind != Step::Wait && step.kind != Step::Repeat)
                    return QStringLiteral("a block holds only send and wait steps");
                if (!steps.isEmpty() && steps.last().kind == Step::Repeat)
                    return QStringLiteral("repeat ends a block");
                // Plays without a pause between them would hold the server for all of them at once.
                if (step.kind == Step::Repeat && std::none_of(steps.begin(), steps.end(), [](const Step& s) {
                        return s.kind == Step::Wait && s.ms > 0;
                    }))
                    return QStringLiteral("a repeated block needs a wait");
                steps.append(step);
            }
            return QString();
        },
        error);
    if (read && open >= 0) {
        error =
            AtLine(path, openLine, QStringLiteral("block \"%1\" has no end").arg(scenario.blocks[open].name));
        return false;
    }
    if (read) {
        // A kept value read where no rule keeps it is a misspelt name: the first such line fails.
        QSet<QByteArray> kept;
        for (const Step& s : scenario.steps)
            if (!s.keep.isEmpty()) kept.insert(s.keep);
        const Step* first = nullptr;
        QByteArray name;
        auto check = [&](const Step& s) {
            for (const Output::Piece& p : s.out.pieces)
                if (!p.name.isEmpty() && !kept.contains(p.name) && (!first || s.line < first->line)) {
                    first = &s;
                    name = p.name;
                }
        };
        for (const Step& s : scenario.steps) check(s);
        for (const Block& b : scenario.blocks)
            for (const Step& s : b.steps) check(s);
        if (first) {
            error = AtLine(path, first->line,
                           QStringLiteral("no rule keeps \"%1\"").arg(QString::fromLatin1(name)));
            return false;
        }
    }
    return read;
}
