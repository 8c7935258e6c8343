#include "tools/updateserver/failrules.h"

#include "tools/updateserver/content.h"

#include <QFile>

bool ParseFailRule(const QString& text, QString& name, FailMode& mode, QString& error) {
    const qsizetype eq = text.lastIndexOf(u'=');
    if (eq < 0) {
        error = QStringLiteral("a fail rule is NAME=MODE (500, stall, endless, trickle or ok): ") + text;
        return false;
    }
    name = text.left(eq);
    const QString how = text.mid(eq + 1);
    if (!IsPlainName(name)) {
        error = QStringLiteral("a fail rule needs a plain file name: ") + text;
        return false;
    }
    if (how == QStringLiteral("500")) {
        mode = FailMode::Status500;
    } else if (how == QStringLiteral("stall")) {
        mode = FailMode::Stall;
    } else if (how == QStringLiteral("endless")) {
        mode = FailMode::Endless;
    } else if (how == QStringLiteral("trickle")) {
        mode = FailMode::Trickle;
    } else if (how == QStringLiteral("ok")) {
        mode = FailMode::None;
    } else {
        error = QStringLiteral("a fail rule ends in =500, =stall, =endless, =trickle or =ok: ") + text;
        return false;
    }
    return true;
}

QString FailModeText(FailMode mode) {
    switch (mode) {
        case FailMode::Status500:
            return QStringLiteral("500");
        case FailMode::Stall:
            return QStringLiteral("stall");
        case FailMode::Endless:
            return QStringLiteral("endless");
        case FailMode::Trickle:
            return QStringLiteral("trickle");
        case FailMode::None:
            break;
    }
    return QStringLiteral("ok");
}

void FailRules::Set(const QString& name, FailMode mode) {
    FFixed.insert(name, mode);
}

FailMode FailRules::For(const QString& name) const {
    FailMode mode = FFixed.value(name, FailMode::None);
    if (FControlFile.isEmpty()) return mode;
    QFile f(FControlFile);
    if (!f.open(QIODevice::ReadOnly)) return mode;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        QString ruleName;
        FailMode ruleMode = FailMode::None;
        QString error;
        if (ParseFailRule(line, ruleName, ruleMode, error) && ruleName == name) mode = ruleMode;
    }
    return mode;
}
