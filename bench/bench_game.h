#pragma once
// A game form as the benchmarks start it: the credential store in memory, the error reports
// collected, the form's timers stopped, the village's travel a no-op and a nick typed, so that a
// game start can follow. Undone when it goes.
#include "form/form1.h"
#include "game/state.h"
#include "tests/support/memory_credential_store.h"
#include "ui/actions.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/timer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>

class TBenchGame {
public:
    // reportChars: how much of each report is kept.
    explicit TBenchGame(void (*bind)(TForm1&), int reportChars = -1) {
        Application->OnException = [this, reportChars](const QString& text) {
            Reported << text.left(reportChars);
        };
        Form = std::make_unique<TForm1>(Application, bind);
        for (TComponent* c : Form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
        Form->GoToVillage->OnExecute = [](TObject*) {};
        Form->Edit1->SetText(QStringLiteral("Игрок"));
    }
    ~TBenchGame() {
        Application->OnException = nullptr;
        Form.reset();
        ResetGameState();
    }
    TBenchGame(const TBenchGame&) = delete;
    TBenchGame& operator=(const TBenchGame&) = delete;

    // A run that raised an error report measured something else: the first report ends it.
    void SkipOnReport(benchmark::State& state) const {
        if (!Reported.isEmpty()) state.SkipWithError(Reported.first().toUtf8().constData());
    }

    InstalledCredentialStore Store;  // first: it serves the form from its start to its end
    QStringList Reported;
    std::unique_ptr<TForm1> Form;
};
