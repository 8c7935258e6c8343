// Program entry: initialise the application object, create the on-screen keyboard handler and then
// the main form with every handler bound, run the event loop until the application ends; the
// keyboard handler goes after the form.
#include "form/form1.h"
#include "platform/quitsignals.h"
#include "screens/screens.h"
#include "ui/application.h"
#include "ui/vkbdhelper.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.Initialize();
    TVKStateHandlerScope keyboardHandler;
    app.CreateForm(Form1, BindScreens);
    QuitSignals::Install([] { Application->CloseMainForm(); });  // SIGTERM and SIGINT close the window
    return app.Run();
}
