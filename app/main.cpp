// Program entry: initialise the application object, create the main form into Form1, run the
// event loop until the application ends.
#include "form/form1.h"
#include "platform/quitsignals.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Initialize();
    app.CreateForm(Form1);
    QuitSignals::Install([] { Application->CloseMainForm(); });  // SIGTERM and SIGINT close the window
    return app.Run();
}
