#include "ui/dialogs.h"

#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "ui/application.h"
#include "ui/form.h"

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

    QWidget* parent = QApplication::activeWindow();
    if (!parent && Application) parent = Application->MainForm();
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* filter = new CharFilter(options, &dialog);
    const bool filtered = !options.ExcludeChars.isEmpty() || options.NumbersOnly;
    std::vector<QLineEdit*> fields;
    for (int i = 0; i < prompts.size(); ++i) {
        auto* label = new QLabel(prompts[i], &dialog);
        label->setWordWrap(true);
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("field%1").arg(i));
        if (filtered) edit->setValidator(filter);
        // Defaults are filtered here, not left to how setText treats a validator.
        QString initial = i < defaults.size() ? defaults[i] : QString();
        edit->setText(filtered ? filter->Filter(initial) : initial);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        fields.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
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
