// Program entry: initialise the application object, create the main form into Form1, run the
// event loop until the application ends.
#include "form/form1.h"
#include "app/quit_signals.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Initialize();
    app.CreateForm(Form1);
    QuitOnSignals();
    return app.Run();
}
