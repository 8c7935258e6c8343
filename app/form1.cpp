#include "app/form1.h"

#include "ui/messages.h"
#include "ui/shapes.h"
#include "ui/timer.h"

#include <QRandomGenerator>

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    CreateComponents(this);
    BindHandlers();
}

TForm1::~TForm1() { BeforeDestruction(); }

void TForm1::BindHandlers() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    Timer4->OnTimer = [this](TObject* s) { Timer4Timer(s); };
}

void TForm1::FormCreate(TObject*) {
    SetVisible(true);
    VKAutoShowMode = TVKAutoShowMode::Always;  // read by nothing on the desktop
    LoadScreen->SetVisible(false);
}

void TForm1::FormDestroy(TObject*) {}

void TForm1::Timer4Timer(TObject*) {
    Timer4->SetEnabled(false);
    // Seeded once: hit and miss sounds and pop-up offsets draw from it.
    std::srand(QRandomGenerator::system()->generate());
}
