// Program entry: initialise the application object, create the main form with every handler
// bound, run the event loop until the application ends.
#include "form/form1.h"
#include "platform/quitsignals.h"
#include "screens/screens.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Initialize();
    app.CreateForm(Form1, BindScreens);
    QuitSignals::Install([] { Application->CloseMainForm(); });  // SIGTERM and SIGINT close the window
    return app.Run();
}
