#pragma once
// The modal input query: a caption, one labelled line edit per prompt and "ОК" / "Отмена". It is
// modal to the player, but its nested event loop keeps serving timers, Synchronize and Queue. It
// looks like the game's own panels: no window frame, the caption inside in gold and wrapped
// whole, its width that of its texts (within the main window's), centred on the main window.
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2;

struct TInputQueryOptions {
    QString ExcludeChars;      // characters the fields never accept, typed, pasted or as a default
    bool NumbersOnly = false;  // the fields accept the digits 0-9 only
};

using TInputCloseProc = std::function<void(TModalResult result, const QStringList& values)>;

class TDialogService {
public:
    // Shows the query and returns after it closed and closeProc ran. OK gives mrOk; Cancel, Escape
    // or closing the window gives mrCancel; values are the fields' texts either way. closeProc runs
    // on the main thread inside the error boundary; it is skipped when the application is
    // terminating. Main thread only (EInvalidOperation otherwise); at least one prompt
    // (EArgumentOutOfRangeException otherwise). Missing defaults are empty, extra ones ignored.
    static void InputQuery(const QString& caption, const QStringList& prompts, const QStringList& defaults,
                           TInputCloseProc closeProc, const TInputQueryOptions& options = {});

    // Called with the dialog once it is open and its loop runs (tests fill and accept it). The
    // fields are QLineEdits named "field0", "field1", ..., each the buddy of its prompt's label;
    // the caption is the window title and the QLabel named "caption"; the buttons are named "ok"
    // and "cancel".
    using OpenHook = std::function<void(QDialog& dialog)>;
    static void SetOpenHook(OpenHook hook);
};
