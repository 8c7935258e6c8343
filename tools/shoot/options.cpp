/*
 * Turns the shoot tool's command-line arguments into a ShootOptions: one-off settings (output
 * file, client size, data folder, drawer, query and help flags) plus an ordered list of ShootStep
 * entries to replay on the form. ParseShootOptions walks the arguments once. Options listed in
 * kStepOptions are handled by one shared branch that takes a single value, or, for repeating ones,
 * every following argument not starting with "--"; the other options are matched one by one in an
 * else-if chain. The Parse* helpers check the values, and every error, theirs or the loop's,
 * throws ShootUsageError through Fail, so a caller gets either complete options or an exception
 * carrying the reason.
 */
#include "tools/shoot/options.h"

#include <QRegularExpression>

// Help text for the tool; its option names should match those accepted by kStepOptions and the
// else-if chain in ParseShootOptions.
const char* const kShootUsage =
    "usage: shoot --out FILE.png [--size WxH] [--data DIR] [STEP...] [--open DRAWER]\n"
    "  --out   the PNG to write\n"
    "  --size  client size of the form, e.g. 356x599 (default: the form's own)\n"
    "  --data  content folder to read (default: a private empty folder); the shot writes into\n"
    "          a private folder of links to its files, so the folder stays as it is\n"
    "The steps run in the order given, after the start-up state (LoadScreen, MainMenu and Login\n"
    "hidden); the form is shown and laid out before the first message, scroll, refresh, click,\n"
    "long tap or drag, else after the last step:\n"
    "  --show NAME...        makes components visible, with their ancestors\n"
    "  --hide NAME...        hides controls\n"
    "  --load IMAGE=FILE...  loads a picture file (a relative one from the content folder) into\n"
    "                        the TImage of that name\n"
    "  --action NAME...      runs the form's actions (a travel action switches the screens and\n"
    "                        loads its pictures)\n"
    "  --menu PANEL          opens that sub-panel of the left drawer's travel tree, its slide\n"
    "                        finished\n"
    "  --edit EDIT=TEXT...   sets the text of a TEdit (the login's Edit1 and Edit2 before a game\n"
    "                        start)\n"
    "  --click NAME...       clicks each control as a tap does (its click handlers run), e.g. a\n"
    "                        slot picture or a button; the control must be shown and enabled;\n"
    "                        the work the click defers (a chat reply's question) is done before\n"
    "                        the next step\n"
    "  --drag NAME=DX,DY...  presses the mouse on the control's centre, moves it DX, DY pixels\n"
    "                        and releases it there, e.g. the chat's bar Splitter2=0,-300\n"
    "  --long-tap NAME...    long-taps each control as holding a press on it does; the control\n"
    "                        must take long taps, as the slot pictures do, and the work the long\n"
    "                        tap defers (the slot dialog) is done before the next step\n"
    "  --pick LIST=ITEM...   taps the list's item of that text as a press and release on it do\n"
    "                        (selected, then its item click, click and tap handlers run); the\n"
    "                        list must be enabled, and the work the tap defers is done before\n"
    "                        the next step\n"
    "  --scroll-to NAME      scrolls the box around that control until the control's top edge\n"
    "                        stands at the top of the view\n"
    "  --message PAYLOAD     a server payload (no length, no token) handed to the form's message\n"
    "                        handler; the value is taken as it is, \"--\" included\n"
    "  --message-file FILE   the same with the payload read from a UTF-8 file (one line end at\n"
    "                        its end dropped), e.g. a game start from gameserver --print-stats\n"
    "  --refresh             runs the status refresh a few times, as its timer would, the bars'\n"
    "                        slides it starts ended at their end, so that bars, texts and the\n"
    "                        main view show their laid out state; give it again after a screen\n"
    "                        switch, and before hits, whose pop-ups start at the target panel\n"
    "                        as the refresh placed it\n"
    "  --animate-ms N        lets N ms (0 to 60000) of animation time pass: the running\n"
    "                        animations move on as their ticker would move them and end when\n"
    "                        their time is up (a hit pop-up rises and fades in 400 ms)\n"
    "  --resize WxH          gives the window that client size now, as the player turning or\n"
    "                        resizing it; a --refresh after it lays the main screen out anew\n"
    "  --keyboard EDIT=H     focuses that TEdit and shows a stand-in on-screen keyboard H pixels\n"
    "                        high across the bottom, announced as the platform's; the picture\n"
    "                        shows what the keyboard handler scrolled or lifted, with the\n"
    "                        keyboard drawn over the bottom\n"
    "  --download            the content check's end after a download: the form was made with an\n"
    "                        empty data folder, the files of --data arrive now, the check's\n"
    "                        last progress shows and play starts (the login screen, as nothing\n"
    "                        is stored), as the first start from an empty folder goes\n"
    "  --progress DONE/TOTAL the download bar and its text as the check shows them with DONE of\n"
    "                        TOTAL megabytes downloaded, e.g. 3.6/6.2 (after --show LoadScreen)\n"
    "  An input query that a step opens (ENTERCOUNT, a stack's quantity prompt) is cancelled as\n"
    "  it opens, since nobody types into a shot; the shot says so and goes on.\n"
    "Animations move only through --animate-ms: a shot's clock stands still, so the same\n"
    "command line gives the same picture (the game's random pop-up offsets aside).\n"
    "Then:\n"
    "  --open  a side drawer (LeftMenu or RightMenu) to enable and open\n"
    "  --query the picture is taken when the first input query opens, the query drawn over the\n"
    "          form where it stands (centred on it); the query is then cancelled and the steps\n"
    "          go on; no query opening is an error\n"
    "Drawers slide at once; sounds are not played; the credential store refuses every call; the\n"
    "commands that the steps send are written to standard output (\"shoot: sent UseSlot|9|\"),\n"
    "never to a server.\n";

namespace {

// Every parse error goes through here; [[noreturn]] lets callers write a bare if before it and
// still return a value afterwards.
[[noreturn]] void Fail(const QString& why) {
    throw ShootUsageError(why.toStdString());
}

QSize ParseSize(const QString& text) {
    // Capping each side at five digits keeps toInt from overflowing, and the static regex is
    // compiled only once. "356x599" gives 356 by 599; "0x10" matches the pattern but fails the
    // range check below.
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) Fail(QStringLiteral("a size wants WxH, got '%1'").arg(text));
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        Fail(QStringLiteral("size %1: each side from 1 to 10000").arg(text));
    return {w, h};
}

// The milliseconds of --animate-ms, kept as their decimal text.
QString ParseMilliseconds(const QString& text) {
    // Five digits at most keep toInt within int range; "00500" passes and is returned as "500", so
    // later steps see a normalised number.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}$"));
    if (!re.match(text).hasMatch() || text.toInt() > 60000)
        Fail(QStringLiteral("--animate-ms wants milliseconds from 0 to 60000, got '%1'").arg(text));
    return QString::number(text.toInt());
}

// "DONE/TOTAL" of --progress: megabytes, 0 <= DONE <= TOTAL, with a decimal point.
ShootStep ParseProgress(const QString& text) {
    // Each side has up to six integer digits and three decimals, and no sign, so negatives never
    // match. "3.6/6.2" keeps "3.6" and "6.2" as written; "7/6.2" fails because DONE would exceed
    // TOTAL.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,6}(?:\\.[0-9]{1,3})?)/([0-9]{1,6}(?:\\.[0-9]{1,3})?)$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || m.captured(1).toDouble() > m.captured(2).toDouble())
        Fail(QStringLiteral("--progress wants DONE/TOTAL megabytes, DONE not above TOTAL, got '%1'")
                 .arg(text));
    return {ShootStep::Kind::Progress, m.captured(1), m.captured(2)};
}

// "NAME=VALUE" of --load, --edit, --pick, --drag and --keyboard; the value of --edit may be empty,
// that of --drag is two whole numbers, that of --keyboard a height from 1 to 10000.
ShootStep ParsePair(ShootStep::Kind kind, const QString& option, const QString& text) {
    // The split is at the first '=', so a value may itself contain '=': "Edit1=a=b" gives name
    // "Edit1" and text "a=b". An eq of -1 (no '=') or 0 (empty name) is rejected below.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (kind == ShootStep::Kind::Drag) {
        // Each offset may be negative, with up to five digits: "Splitter2=0,-300" gives Name
        // "Splitter2" and Value "0,-300", kept as text.
        static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,5},-?[0-9]{1,5}$"));
        if (eq <= 0 || !re.match(text.mid(eq + 1)).hasMatch())
            Fail(QStringLiteral("%1 wants NAME=DX,DY, got '%2'").arg(option, text));
        return {kind, text.left(eq), text.mid(eq + 1)};
    }
    const bool keyboard = kind == ShootStep::Kind::Keyboard;
    const bool valueNeeded = kind == ShootStep::Kind::Load || kind == ShootStep::Kind::Pick || keyboard;
    static const QRegularExpression height(QStringLiteral("^[0-9]{1,5}$"));
    // Without '=', eq is -1 and this is the whole argument, but the eq <= 0 test below fails
    // first, so such a value is never returned.
    const QString value = text.mid(eq + 1);
    const bool badHeight =
        keyboard && (!height.match(value).hasMatch() || value.toInt() < 1 || value.toInt() > 10000);
    // Only used in the error message, to show the expected form for this option.
    const QLatin1String form = keyboard                        ? QLatin1String("EDIT=HEIGHT (1 to 10000)")
                               : kind == ShootStep::Kind::Load ? QLatin1String("IMAGE=FILE")
                               : kind == ShootStep::Kind::Pick ? QLatin1String("LIST=ITEM")
                                                               : QLatin1String("EDIT=TEXT");
    // eq == size - 1 means '=' ends the text and the value is empty. That is refused for --load,
    // --pick and --keyboard but allowed for --edit, so "Edit1=" (size 6, eq 5) sets an empty text.
    if (eq <= 0 || (valueNeeded && eq == text.size() - 1) || badHeight)
        Fail(QStringLiteral("%1 wants %2, got '%3'").arg(option, form, text));
    // A keyboard height is normalised like the milliseconds: "0300" becomes "300".
    return {kind, text.left(eq), keyboard ? QString::number(value.toInt()) : value};
}

// One row of the table of options whose values all go the same way into steps.
struct StepOption {
    const char* Name;
    ShootStep::Kind What;
    bool Repeats;  // takes every value up to the next option
    bool Pair;     // values are NAME=VALUE
};

// Only --menu, --scroll-to, --message-file and --keyboard take exactly one value; the others take
// one or more. A name here is found before the else-if chain is reached.
constexpr StepOption kStepOptions[] = {
    {"--show", ShootStep::Kind::Show, true, false},
    {"--hide", ShootStep::Kind::Hide, true, false},
    {"--load", ShootStep::Kind::Load, true, true},
    {"--action", ShootStep::Kind::Action, true, false},
    {"--menu", ShootStep::Kind::Menu, false, false},
    {"--edit", ShootStep::Kind::Edit, true, true},
    {"--click", ShootStep::Kind::Click, true, false},
    {"--long-tap", ShootStep::Kind::LongTap, true, false},
    {"--drag", ShootStep::Kind::Drag, true, true},
    {"--pick", ShootStep::Kind::Pick, true, true},
    {"--scroll-to", ShootStep::Kind::ScrollTo, false, false},
    {"--message-file", ShootStep::Kind::MessageFile, false, false},
    {"--keyboard", ShootStep::Kind::Keyboard, false, true},
};

}  // namespace

// i is shared with the lambdas below, which advance it past the values they consume, so the loop's
// ++i then lands on the next option.
ShootOptions ParseShootOptions(const QStringList& args) {
    ShootOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Any argument starting with "--" ends a value run, so a repeating option stops at the
        // next option; a single-dash value such as "-x" still counts as a value.
        const auto nextIsValue = [&] {
            return i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
        };
        // Fails when no value follows, as with "--out" as the last argument or "--out --size 1x1".
        auto value = [&]() -> QString {
            if (!nextIsValue()) Fail(QStringLiteral("%1 needs a value").arg(a));
            return args[++i];
        };
        const StepOption* step = nullptr;
        // Linear scan with exact comparison; the names are distinct, so at most one row matches.
        for (const StepOption& s : kStepOptions)
            if (a == QLatin1String(s.Name)) step = &s;
        if (step) {
            // The do-while takes the first value unconditionally (value() fails if it is missing)
            // and keeps going only for repeating options: "--show A B --hide C" gives Show A, Show
            // B, Hide C.
            do {
                const QString v = value();
                o.Steps << (step->Pair ? ParsePair(step->What, a, v) : ShootStep{step->What, v, {}});
            } while (step->Repeats && nextIsValue());
        } else if (a == QLatin1String("--message")) {
            // A payload may begin with "--" or hold spaces: the next argument, whatever it is.
            if (i + 1 >= args.size()) Fail(QStringLiteral("--message needs a value"));
            o.Steps << ShootStep{ShootStep::Kind::Message, args[++i], {}};
        } else if (a == QLatin1String("--animate-ms")) {
            // The checked milliseconds travel in the step's Name.
            o.Steps << ShootStep{ShootStep::Kind::AnimateMs, ParseMilliseconds(value()), {}};
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Parsing goes on after --help, so a later bad argument still throws; with Help set,
            // --out is no longer required.
            o.Help = true;
        } else if (a == QLatin1String("--refresh")) {
            o.Steps << ShootStep{ShootStep::Kind::Refresh, {}, {}};
        } else if (a == QLatin1String("--download")) {
            o.Steps << ShootStep{ShootStep::Kind::Download, {}, {}};
        } else if (a == QLatin1String("--progress")) {
            o.Steps << ParseProgress(value());
        } else if (a == QLatin1String("--query")) {
            o.Query = true;
        } else if (a == QLatin1String("--out")) {
            o.Out = value();
        } else if (a == QLatin1String("--size")) {
            // Given twice, the last size wins, unlike --open, which is refused a second time.
            o.Size = ParseSize(value());
        } else if (a == QLatin1String("--resize")) {
            const QSize size = ParseSize(value());
            // Width goes in Name and height in Value, both as decimal text: "800x600" gives "800"
            // and "600".
            o.Steps << ShootStep{ShootStep::Kind::Resize, QString::number(size.width()),
                                 QString::number(size.height())};
        } else if (a == QLatin1String("--data")) {
            o.DataDir = value();
        } else if (a == QLatin1String("--open")) {
            if (!o.Open.isEmpty()) Fail(QStringLiteral("--open is given once"));
            o.Open = value();
        } else {
            Fail(QStringLiteral("unknown argument '%1'").arg(a));
        }
    }
    // Checked after the loop, so these requirements hold whatever the order of the arguments.
    if (!o.Help && o.Out.isEmpty()) Fail(QStringLiteral("--out is required"));
    if (o.Downloads() && o.DataDir.isEmpty()) Fail(QStringLiteral("--download needs --data"));
    return o;
}

// True as soon as any step is a Download; scans all steps on each call.
bool ShootOptions::Downloads() const {
    for (const ShootStep& s : Steps)
        if (s.What == ShootStep::Kind::Download) return true;
    return false;
}
