#include "app/quit_signals.h"

#include "platform/quitsignals.h"
#include "ui/application.h"
#include "ui/form.h"

void QuitOnSignals() {
    // Closing the main window takes the same orderly shut-down as the player's close.
    QuitSignals::Install([] {
        if (Application && Application->MainForm()) Application->MainForm()->close();
        else if (Application) Application->Terminate();
    });
}
