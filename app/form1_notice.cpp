// The in-form notice and confirmation panel.
#include "app/form1.h"

#include "ui/button.h"
#include "ui/gridpanel.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/text.h"

namespace {
void SizeAndShow(TControl* panel, TControl* text, TControl* buttons) {
    panel->SetHeight(text->Height() + buttons->Height());
    panel->SetVisible(true);
    panel->BringToFront();
}
}  // namespace

void TForm1::ShowNotice(const QString& text, TProc okProc, const QString& caption) {
    Text55->SetText(text);
    ConfirmYesProc = std::move(okProc);
    Button102->SetText(caption);
    Button102->SetVisible(true);
    Button104->SetVisible(false);
    TGridCollection& cols = GridPanelLayout10->ColumnCollection();
    if (cols.Count() >= 2 && cols[0].Value() < 99) {
        cols[0].SetValue(100);
        cols[1].SetValue(0);
    }
    SizeAndShow(Areyousure, Text55, GridPanelLayout10);
}

void TForm1::ShowConfirm(const QString& text, TProc yesProc, TProc noProc, const QString& yesCaption,
                         const QString& noCaption) {
    if (RightMenu->IsShowed()) RightMenu->HideMaster();
    if (LeftMenu->IsShowed()) LeftMenu->HideMaster();
    Text55->SetText(text);
    ConfirmYesProc = std::move(yesProc);
    ConfirmNoProc = std::move(noProc);
    Button102->SetText(yesCaption);
    Button102->SetVisible(true);
    Button104->SetText(noCaption);
    Button104->SetVisible(true);
    TGridCollection& cols = GridPanelLayout10->ColumnCollection();
    if (cols.Count() >= 2 && cols[0].Value() > 51) {
        cols[0].SetValue(50);
        cols[1].SetValue(50);
    }
    SizeAndShow(Areyousure, Text55, GridPanelLayout10);
}

void TForm1::HideBackground() { BackGround->SetVisible(false); }

void TForm1::Button102Click(TObject*) {
    Areyousure->SetVisible(false);
    if (TProc p = ConfirmYesProc) p();
}

void TForm1::Button104Click(TObject*) {
    Areyousure->SetVisible(false);
    if (TProc p = ConfirmNoProc) p();
}
