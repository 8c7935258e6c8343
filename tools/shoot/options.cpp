#include "tools/shoot/options.h"

#include <QRegularExpression>

const char* const kShootUsage =
    "usage: shoot --out FILE.png [--show NAME...] [--hide NAME...] [--open DRAWER]\n"
    "             [--load IMAGE=FILE...] [--action NAME...] [--menu PANEL] [--size WxH]\n"
    "             [--data DIR] [--message PAYLOAD...]\n"
    "  --out   the PNG to write\n"
    "  --show  components to make visible, with their ancestors (repeatable); the start-up\n"
    "          state (LoadScreen, MainMenu and Login hidden) applies first\n"
    "  --hide  controls to hide after the shown ones (repeatable)\n"
    "  --open  a side drawer (LeftMenu or RightMenu) to enable and open\n"
    "  --load  loads a picture file into the TImage of that name (repeatable)\n"
    "  --action  runs the form's action of that name, after the loads (repeatable, in order;\n"
    "          a travel action switches the screens and loads its pictures)\n"
    "  --menu  opens that sub-panel of the left drawer's travel tree, its slide finished\n"
    "  --size  client size of the form, e.g. 356x599 (default: the form's own)\n"
    "  --data  content folder to read (default: a private empty folder)\n";

namespace {

[[noreturn]] void Fail(const QString& why) {
    throw ShootUsageError(why.toStdString());
}

QSize ParseSize(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) Fail(QStringLiteral("--size wants WxH, got '%1'").arg(text));
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        Fail(QStringLiteral("--size %1: each side from 1 to 10000").arg(text));
    return {w, h};
}

QPair<QString, QString> ParseLoad(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0 || eq == text.size() - 1) Fail(QStringLiteral("--load wants IMAGE=FILE, got '%1'").arg(text));
    return {text.left(eq), text.mid(eq + 1)};
}

}  // namespace

ShootOptions ParseShootOptions(const QStringList& args) {
    ShootOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
        auto value = [&]() -> QString {
            if (!hasValue) Fail(QStringLiteral("%1 needs a value").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.Help = true;
        } else if (a == QLatin1String("--out")) {
            o.Out = value();
        } else if (a == QLatin1String("--size")) {
            o.Size = ParseSize(value());
        } else if (a == QLatin1String("--data")) {
            o.DataDir = value();
        } else if (a == QLatin1String("--show") || a == QLatin1String("--hide") ||
                   a == QLatin1String("--action")) {
            QStringList& names = a == QLatin1String("--show")   ? o.Show
                                 : a == QLatin1String("--hide") ? o.Hide
                                                                : o.Actions;
            names << value();
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) names << args[++i];
        } else if (a == QLatin1String("--open") || a == QLatin1String("--menu")) {
            QString& name = a == QLatin1String("--open") ? o.Open : o.Menu;
            if (!name.isEmpty()) Fail(QStringLiteral("%1 is given once").arg(a));
            name = value();
        } else if (a == QLatin1String("--load")) {
            o.Load << ParseLoad(value());
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                o.Load << ParseLoad(args[++i]);
        } else {
            Fail(QStringLiteral("unknown argument '%1'").arg(a));
        }
    }
    if (!o.Help && o.Out.isEmpty()) Fail(QStringLiteral("--out is required"));
    return o;
}
