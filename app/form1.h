#pragma once
// The main form. Its components are declared in app/form/*.form and created by the generated
// TForm1Components; the handlers live here and in the screen and game layers.
#include "form1_components.h"
#include "ui/form.h"

class TForm1 : public TForm, public TForm1Components {
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;
    QString ClassName() const override { return QStringLiteral("TForm1"); }

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Timer4Timer(TObject* Sender);

private:
    void BindHandlers();
};

extern TForm1* Form1;
