#include "game/slots.h"

#include "form/form1.h"
#include "game/state.h"
#include "game/taps.h"
#include "platform/documents.h"
#include "platform/exceptions.h"
#include "platform/mainthread.h"
#include "ui/gestures.h"
#include "ui/image.h"
#include "ui/text.h"

#include <QHash>

namespace {

// Slots first..last are shown by the pictures ImageN, N from firstImage on, in order.
struct TSlotRange {
    int First, Last, FirstImage;
};

const TSlotRange kSlotRanges[] = {
    {1, 42, 9},      {43, 43, 59},    {44, 44, 58},    {45, 45, 62},    {46, 46, 57},    {47, 47, 61},
    {48, 48, 60},    {49, 49, 64},    {50, 50, 63},    {51, 51, 65},    {52, 52, 70},    {53, 53, 71},
    {54, 54, 114},   {55, 83, 159},   {84, 102, 217},  {121, 126, 51},  {127, 127, 116}, {128, 128, 115},
    {129, 129, 67},  {130, 130, 68},  {131, 131, 72},  {132, 132, 69},  {133, 133, 66},  {134, 144, 236},
    {145, 187, 252}, {188, 229, 307}, {230, 243, 100}, {244, 373, 425},
};

// The form's components by name, built once per binding: the form holds some 2,000 of them.
class TByName {
public:
    explicit TByName(const TForm1& f) {
        for (TComponent* c : f.ComponentList()) FMap.insert(c->Name(), c);
    }
    template <class T>
    T* Get(const QString& name) const {
        return dynamic_cast<T*>(FMap.value(name));
    }

private:
    QHash<QString, TComponent*> FMap;
};

template <class T>
TObject* AsObject(const QPointer<T>& p) {
    return p ? static_cast<TObject*>(p.data()) : nullptr;
}

void WireForTaps(TForm1& f, TControl* c, bool mouseDown) {
    c->Touch().GestureManager = f.GestureManager1;
    c->Touch().LongTap = true;
    c->Touch().StandardLeft = c->Touch().StandardRight = false;
    c->OnGesture = TTapClass::SlotOnGesture;
    c->OnClick = TTapClass::SlotOnClick;
    c->OnDblClick = TTapClass::SlotOnClick;
    if (mouseDown) c->OnMouseDown = TTapClass::SlotOnMouseDown;
}

void SetCountLabel(TText* label, const TImage* picture, const TSlot& slot, bool outline) {
    label->SetVisible(true);
    label->SetAlign(TAlignLayout::Client);
    label->SetMargins({0, 0, 1, 1});
    TTextSettings& ts = label->TextSettings();
    ts.SetHorzAlign(TTextAlign::Center);
    ts.SetVertAlign(TTextAlign::Center);
    // The bold black label behind the plain white one of the same size outlines the count.
    ts.SetFontColor(outline ? TAlphaColor(0xFF000000) : TAlphaColor(0xFFFFFFFF));
    ts.Font().SetBold(outline);
    ts.Font().SetSize(14);
    ts.Font().SetFamily(QStringLiteral("Arial Black"));
    ts.SetWordWrap(true);
    label->SetHint(picture->Hint());
    label->SetText(QString::number(slot.Count));
}

void SetCooldownText(TText* text, TTextAlign vertical, const QString& value) {
    text->SetAlign(TAlignLayout::Client);
    text->TextSettings().SetHorzAlign(TTextAlign::Center);
    text->TextSettings().SetVertAlign(vertical);
    text->TextSettings().SetFontColor(0xFFFFFFFF);
    text->TextSettings().Font().SetSize(12);
    text->SetText(value);
}

// The innermost report scope; none: every failing load is reported.
TPictureReportOnce* ReportScope = nullptr;

template <class T, class Parent>
T* Make(Parent* parent) {
    auto* c = new T(parent);
    c->SetParent(parent);
    return c;
}

}  // namespace

TPictureReportOnce::TPictureReportOnce() : FOuter(ReportScope) {
    ReportScope = this;
}

TPictureReportOnce::~TPictureReportOnce() {
    ReportScope = FOuter;
}

bool TPictureReportOnce::First(const QString& path) {
    if (FOuter) return FOuter->First(path);
    if (FReported.contains(path)) return false;
    FReported.insert(path);
    return true;
}

void LoadDocumentPicture(TImage* image, const QString& file) {
    const QString path = Documents::PathOf(file);
    try {
        image->LoadFromFile(path);
    } catch (const Exception& e) {
        // A stale picture would show the wrong item or place.
        image->Bitmap().Clear();
        if (!ReportScope || ReportScope->First(path)) MainThread::ReportException("picture", &e);
    }
}

void BindSlotPictures(TForm1& f) {
    const TByName form(f);
    for (const TSlotRange& r : kSlotRanges)
        for (int k = r.First; k <= r.Last; ++k)
            Hero.Slot[k].Image = form.Get<TImage>(QStringLiteral("Image%1").arg(r.FirstImage + k - r.First));
    for (int k = 1; k <= kBuffVisualCount; ++k) {
        Hero.BuffVisual[k].Image = form.Get<TImage>(QStringLiteral("Buff%1Image").arg(k));
        Hero.BuffVisual[k].TimeLabel = form.Get<TText>(QStringLiteral("Buff%1Text").arg(k));
    }
}

void PrepareSlotControls(TForm1& f, int k) {
    TSlot& s = Hero.Slot[k];
    TImage* picture = s.Image;
    // A slot whose picture is missing from the form has nothing to carry its overlays: it keeps only
    // its values, also with labels left from an earlier binding.
    if (!picture) {
        RefreshSlot(k);
        return;
    }
    if (!s.CountLabel) s.CountLabel = Make<TText>(picture);
    if (!s.CountLabel2) s.CountLabel2 = Make<TText>(picture);
    if (s.CountLabel) {
        SetCountLabel(s.CountLabel, picture, s, true);
        WireForTaps(f, s.CountLabel, true);
        WireForTaps(f, picture, true);
    }
    if (s.CountLabel2) {
        SetCountLabel(s.CountLabel2, picture, s, false);
        WireForTaps(f, s.CountLabel2, true);
    }
    if (!s.CDLayout) WireForTaps(f, s.CDLayout = Make<TLayout>(picture), false);
    if (s.CDLayout) {
        // The picture before the texts: it lies below them.
        if (!s.CDEffect) WireForTaps(f, s.CDEffect = Make<TImage>(s.CDLayout.data()), false);
        if (!s.CDTime) WireForTaps(f, s.CDTime = Make<TText>(s.CDLayout.data()), false);
        if (!s.CDSec) WireForTaps(f, s.CDSec = Make<TText>(s.CDLayout.data()), false);
        s.CDLayout->SetAlign(TAlignLayout::Client);
        s.CDLayout->SetVisible(false);
        s.CDEffect->SetAlign(TAlignLayout::Client);
        LoadDocumentPicture(s.CDEffect, QStringLiteral("CDEffect.jpg"));
        s.CDEffect->SetOpacity(0.85f);
        SetCooldownText(s.CDTime, TTextAlign::Center, QStringLiteral("0"));
        SetCooldownText(s.CDSec, TTextAlign::Trailing, QString());
    }
    RefreshSlot(k);
}

void RefreshSlot(int k) {
    const TSlot& s = Hero.Slot[k];
    const bool empty = s.Item == 0 || s.Item == -1 || s.Count <= 0;
    const QString text =
        s.Enchant >= 1 ? QStringLiteral("+") + QString::number(s.Enchant) : QString::number(s.Count);
    for (TText* label : {s.CountLabel.data(), s.CountLabel2.data()}) {
        if (!label) continue;
        if (empty) {
            label->SetVisible(false);
        } else {
            label->SetText(text);
            label->SetVisible(true);
        }
    }
}

void ClearSlot(int k) {
    TSlot& s = Hero.Slot[k];
    s.Item = 0;
    s.Count = 0;
    s.Enchant = 0;
    s.Hint.clear();
    LoadSlotPicture(k);
    RefreshSlot(k);
}

QString ItemPictureFile(int32_t item) {
    return QString::number(item == -1 ? 0 : item) + QStringLiteral(".jpg");
}

void LoadSlotPicture(int k) {
    const TSlot& s = Hero.Slot[k];
    if (s.Image) LoadDocumentPicture(s.Image, ItemPictureFile(s.Item));
}

int SlotOfControl(const TObject* sender) {
    if (!sender) return 0;
    for (int k = 1; k <= kSlotCount; ++k) {
        const TSlot& s = Hero.Slot[k];
        for (const TObject* c :
             {AsObject(s.Image), AsObject(s.CountLabel), AsObject(s.CountLabel2), AsObject(s.CDLayout),
              AsObject(s.CDTime), AsObject(s.CDSec), AsObject(s.CDEffect)})
            if (c == sender) return k;
    }
    return 0;
}
