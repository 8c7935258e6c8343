#include "ui/dialogs.h"

#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/strings.h"
#include "ui/style.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace {

TDialogService::OpenHook& Hook() {
    static TDialogService::OpenHook hook;
    return hook;
}

// Drops refused characters instead of refusing the whole edit, so a paste keeps the rest.
class CharFilter : public QValidator {
public:
    CharFilter(const TInputQueryOptions& o, QObject* parent) : QValidator(parent), FOptions(o) {}

    QString Filter(const QString& s) const {
        QString out;
        out.reserve(s.size());
        for (QChar c : s)
            if (Allowed(c)) out += c;
        return out;
    }

    State validate(QString& input, int& pos) const override {
        int removedBeforeCursor = 0;
        for (int i = 0; i < input.size() && i < pos; ++i)
            if (!Allowed(input[i])) ++removedBeforeCursor;
        input = Filter(input);
        pos = std::max(0, pos - removedBeforeCursor);
        return Acceptable;
    }

private:
    TInputQueryOptions FOptions;
    bool Allowed(QChar c) const {
        if (FOptions.ExcludeChars.contains(c)) return false;
        return !FOptions.NumbersOnly || (c >= u'0' && c <= u'9');
    }
};

QString Css(TAlphaColor c) {
    return ToQColor(c).name(QColor::HexRgb);  // opaque: a top-level window shows no alpha
}

// The game's look: its panel fill with a gold border, gold caption, light fields, its buttons.
QString QueryStyleSheet() {
    return QStringLiteral(
               "QDialog { background: %1; border: 2px solid %2; }"
               "QLabel { color: %4; font-family: 'DejaVu Sans'; font-size: 13px; }"
               "QLabel#caption { color: %2; font-family: 'DejaVu Serif'; font-size: 16px; }"
               "QLineEdit { background: %6; color: %4; border: 1px solid %3; border-radius: 4px;"
               " padding: 5px; font-family: 'DejaVu Sans'; font-size: 14px; selection-background-color: %3; }"
               "QLineEdit:focus { border-color: %2; }"
               "QPushButton { color: %4; font-family: 'DejaVu Sans'; font-size: 14px; font-weight: bold;"
               " min-width: 96px; min-height: 34px; padding: 0 10px; border: 1px solid %2; border-radius: "
               "4px;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %1); }"
               "QPushButton:pressed { border-color: %3; background: %1; }"
               "QPushButton:focus { border-color: %4; }")
        .arg(Css(Style::FaceBottom), Css(Style::Gold), Css(Style::GoldDark), Css(Style::Text),
             Css(Style::FaceTop), Css(Style::Track));
}

constexpr int kQueryMargin = 16;     // inside the border
constexpr int kQueryMinWidth = 260;  // two buttons side by side
constexpr int kQueryOutside = 12;    // kept free on each side of the main window

// As wide as its longest text wants, within the main window (or a plain bound without one).
int QueryWidth(const QLabel& caption, const std::vector<QLabel*>& prompts, const QWidget* mainWindow) {
    int natural = caption.fontMetrics().horizontalAdvance(caption.text());
    for (const QLabel* l : prompts)
        natural = std::max(natural, l->fontMetrics().horizontalAdvance(l->text()));
    natural += 2 * kQueryMargin + 4;
    const int widest = mainWindow ? std::max(kQueryMinWidth, mainWindow->width() - 2 * kQueryOutside) : 420;
    return std::clamp(natural, kQueryMinWidth, widest);
}

// The window the query belongs to: the main form, else the active window, else a shown form.
QWidget* MainWindow() {
    if (Application && Application->MainForm()) return Application->MainForm();
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && dynamic_cast<TForm*>(w)) return w;
    return nullptr;
}

}  // namespace

void TDialogService::SetOpenHook(OpenHook hook) {
    Hook() = std::move(hook);
}

void TDialogService::InputQuery(const QString& caption, const QStringList& prompts,
                                const QStringList& defaults, TInputCloseProc closeProc,
                                const TInputQueryOptions& options) {
    if (!MainThread::IsMainThread())
        throw EInvalidOperation(QStringLiteral("InputQuery outside the main thread"));
    if (prompts.isEmpty())
        throw EArgumentOutOfRangeException(QStringLiteral("InputQuery needs at least one prompt"));

    QWidget* mainWindow = MainWindow();
    QWidget* parent = QApplication::activeWindow();
    if (!parent) parent = mainWindow;
    QDialog dialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    // The server's caption, prompt and default show as the form's controls show them.
    const QString shownCaption = StringsText::Bounded(caption, ShownLength::Caption);
    dialog.setWindowTitle(shownCaption);
    dialog.setStyleSheet(QueryStyleSheet());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(kQueryMargin, 12, kQueryMargin, kQueryMargin);
    layout->setSpacing(8);
    auto* title = new QLabel(shownCaption, &dialog);
    title->setObjectName(QStringLiteral("caption"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* filter = new CharFilter(options, &dialog);
    const bool filtered = !options.ExcludeChars.isEmpty() || options.NumbersOnly;
    std::vector<QLineEdit*> fields;
    std::vector<QLabel*> labels;
    for (int i = 0; i < prompts.size(); ++i) {
        auto* label = new QLabel(StringsText::Bounded(prompts[i], ShownLength::Description), &dialog);
        label->setWordWrap(true);
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("field%1").arg(i));
        if (filtered) edit->setValidator(filter);
        // Defaults are filtered here, not left to how setText treats a validator.
        QString initial =
            i < defaults.size() ? StringsText::Bounded(defaults[i], ShownLength::Description) : QString();
        edit->setText(filtered ? filter->Filter(initial) : initial);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        fields.push_back(edit);
        labels.push_back(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setCenterButtons(true);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setText(QStringLiteral("ОК"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addSpacing(4);
    layout->addWidget(buttons);

    // The style sheet's fonts first, then the size they need; placed before it shows, so that the
    // window manager keeps the place (a Wayland compositor places it itself).
    dialog.ensurePolished();  // and its children
    const int width = QueryWidth(*title, labels, mainWindow);
    dialog.setFixedSize(width, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                           : layout->totalSizeHint().height());
    if (mainWindow) {
        const QPoint centre = mainWindow->mapToGlobal(mainWindow->rect().center());
        dialog.move(centre - QPoint(width / 2, dialog.height() / 2));
    }
    fields.front()->setFocus();

    if (OpenHook hook = Hook()) {
        QPointer<QDialog> open(&dialog);
        QTimer::singleShot(0, &dialog, [open, hook] {
            if (open) hook(*open);
        });
    }
    // exec runs a nested event loop: timers, Synchronize and Queue go on being served.
    const int code = dialog.exec();

    QStringList values;
    for (QLineEdit* e : fields) values << e->text();
    if (!closeProc || (Application && Application->Terminated())) return;
    const TModalResult result = code == QDialog::Accepted ? mrOk : mrCancel;
    MainThread::Guard("InputQuery", [&] { closeProc(result, values); });
}
