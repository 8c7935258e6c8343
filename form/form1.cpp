#include "form/form1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner, TFormBinder bind) : TForm(AOwner) {
    // The first main form is the one that the game logic reaches through Form1.
    if (!Form1) Form1 = this;
    CreateComponents(this);
    if (bind) bind(*this);
}

TForm1::~TForm1() {
    BeforeDestruction();
    if (Form1 == this) Form1 = nullptr;
}
