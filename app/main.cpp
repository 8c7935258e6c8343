// Program entry: initialise the application object, create the main form with every handler
// bound, run the event loop until the application ends.
#include "app/quit_signals.h"
#include "form/form1.h"
#include "screens/screens.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Initialize();
    app.CreateForm(Form1, BindScreens);
    QuitOnSignals();
    return app.Run();
}
