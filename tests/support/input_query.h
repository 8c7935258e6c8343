#pragma once
// Answers every input query opened while it lives: records what the query showed, replaces the
// first field's text and presses OK or Cancel. A query without that field or button is rejected,
// so that no test hangs in a dialog nobody closes.
#include "ui/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class InputQueryAnswer {
public:
    InputQueryAnswer(const QString& text, bool ok) {
        TDialogService::SetOpenHook([this, text, ok](QDialog& d) {
            auto* field = d.findChild<QLineEdit*>(QStringLiteral("field0"));
            auto* button = d.findChild<QPushButton*>(ok ? QStringLiteral("ok") : QStringLiteral("cancel"));
            if (!field || !button) {
                d.reject();
                return;
            }
            ++Opened;
            Caption = d.windowTitle();
            Labels.clear();
            for (QLabel* l : d.findChildren<QLabel*>()) Labels << l->text();
            Default = field->text();
            if (WhileOpen) WhileOpen();
            field->setText(text);
            button->click();
        });
    }
    ~InputQueryAnswer() { TDialogService::SetOpenHook(nullptr); }
    InputQueryAnswer(const InputQueryAnswer&) = delete;
    InputQueryAnswer& operator=(const InputQueryAnswer&) = delete;

    int Opened = 0;
    QString Caption, Default;
    QStringList Labels;
    // Runs while the query is open, before it is answered.
    std::function<void()> WhileOpen;
};
