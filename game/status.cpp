// The status refresh: every 100 ms the screen is brought in step with the game state. Server
// messages only change the state; the texts, bars and the main view's layout follow here.
#include "form/form1.h"
#include "game/mainview.h"
#include "game/state.h"
#include "game/statustext.h"
#include "game/trade.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/effects.h"
#include "ui/gridpanel.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <algorithm>

namespace {

// About every 100 s a finished track starts again.
void RestartMusic(TForm1& f) {
    if (MusicTicks < 1000) {
        ++MusicTicks;
        return;
    }
    MusicTicks = 0;
    if (f.MediaPlayer1->State() == TMediaState::Stopped && !f.MediaPlayer1->FileName().isEmpty()) {
        f.MediaPlayer1->SetCurrentTime(0);
        f.MediaPlayer1->SetVolume(f.Switch6->IsChecked() ? 1.0f : 0.0f);
        f.MediaPlayer1->Play();
    }
}

void ShowUnreadCounts(TForm1& f) {
    const struct {
        int32_t Unread;
        TText* Tab;
        const char16_t* Caption;
    } tabs[] = {{UnreadGlobal, f.Text97, u"Общий"},
                {UnreadTrade, f.Text98, u"Торговый"},
                {UnreadSystem, f.Text99, u"Системный"},
                {UnreadGroup, f.Text100, u"Групповой"},
                {UnreadPersonal, f.Text101, u"ЛС"}};
    for (const auto& t : tabs) {
        t.Tab->SetText(UnreadCaption(QString::fromUtf16(t.Caption), t.Unread));
        if (t.Unread > 0) t.Tab->TextSettings().SetFontColor(0xFFFFFF00);
    }
}

void ShowDimmer(TForm1& f) {
    bool dialog = false;
    for (const TControl* panel : {static_cast<TControl*>(f.Areyousure), static_cast<TControl*>(f.SlotDialog),
                                  static_cast<TControl*>(f.AucFilter), static_cast<TControl*>(f.AucBuyFilter),
                                  static_cast<TControl*>(f.AddToAuc), static_cast<TControl*>(f.Panel21),
                                  static_cast<TControl*>(f.Panel22)})
        dialog = dialog || panel->Visible();
    f.BackGround->SetVisible(dialog);
    // A changed text resizes the panel.
    if (f.Areyousure->Visible()) f.Areyousure->SetHeight(f.Text55->Height() + f.GridPanelLayout10->Height());
}

void ShowQuestButtons(TForm1& f) {
    const bool quest = HasCurrentQuest();
    if (f.Button94->Visible() == quest && f.Button95->Visible() == !quest && f.Button96->Visible() == quest)
        return;
    f.Button95->SetVisible(!quest);
    f.Button94->SetVisible(quest);
    f.Button96->SetVisible(quest);
    // The page stacks its rows by where they stood: a button hidden while the description grew
    // comes back below the others. Each shown one, last first, moves to the head of the buttons.
    const float head = f.Text21->Position().y() + f.Text21->Height();
    for (TButton* button : {f.Button96, f.Button95, f.Button94})
        if (button->Visible()) button->SetY(head);
}

// A maximum of 0 leaves the text as it is; a value of 0 shows as "0 / max".
void ShowValue(TText* text, int64_t value, int64_t maximum) {
    if (maximum != 0)
        text->SetText(QString::number(value) + QStringLiteral(" / ") + QString::number(maximum));
}

// The bar slides to its fill through its animation, or jumps there with animations off. The slide
// starts again from where the bar is on every pass, until the bar rests at the slide's start and
// the target stays the slide's end.
void MoveBar(TImage* bar, TFloatAnimation* slide, int64_t value, int64_t maximum, int fw, bool jump) {
    if (maximum == 0) return;
    const float target = BarWidth(value, maximum, fw);
    if (jump) {
        bar->SetWidth(target);
        return;
    }
    if (bar->Width() != slide->StartValue() || target != slide->StopValue()) {
        slide->SetStartValue(bar->Width());
        slide->SetStopValue(target);
        slide->Start();
    }
}

}  // namespace

void TForm1::Timer2Timer(TObject*) {
    RestartMusic(*this);
    if (LoadScreen->Visible()) return;
    ShowUnreadCounts(*this);
    ShowDimmer(*this);
    FitTradeWindow(*this);
    if (!MainMenu->Visible()) return;

    Layout164->SetHeight(GridPanelLayout8->Height());
    // The premium shop's sheet is 1,700 high at 351 wide and grows with the window's width; the buy
    // rows sit on it, so their container follows.
    Image188->SetHeight(Image188->Width() - 351 + 1700);
    Layout312->SetHeight(Image188->Height());
    Text57->SetText(QString::number(Hero.Shop));
    ShowQuestButtons(*this);
    const int fw = ClientWidth();
    FitMainView(*this, true);
    Panel39->SetEnabled(!PvPActive);

    if (Hero.ExpNeed != 0) Text1->SetText(LevelText(Hero.Lvl, Hero.Exp, Hero.ExpNeed));
    ShowValue(Text2, Hero.HP, Hero.HPMax);
    ShowValue(Text3, Hero.MP, Hero.MPMax);
    if (Text20->Text().isEmpty()) MonsterPanel->SetVisible(false);
    const bool jump = Switch4->IsChecked();
    MoveBar(Image6, FloatAnimation4, Hero.Exp, Hero.ExpNeed, fw, jump);
    MoveBar(Image7, FloatAnimation5, Hero.HP, Hero.HPMax, fw, jump);
    MoveBar(Image8, FloatAnimation6, Hero.MP, Hero.MPMax, fw, jump);
    GridPanelLayout5->SetWidth(Layout13->Width());
    ArrangeMainView();
}

void TForm1::ArrangeMainView() {
    Text47->SetText(QStringLiteral("Ник: ") + Hero.NickName);
    Text48->SetText(QStringLiteral("Гильдия: ") + Hero.Guild);
    Text49->SetText(QStringLiteral("Уровень: ") + QString::number(Hero.Lvl));
    Text50->SetText(QStringLiteral("Сила: ") + QString::number(Hero.Str));
    Text51->SetText(QStringLiteral("Ловкость: ") + QString::number(Hero.Dex));
    Text52->SetText(QStringLiteral("Интеллект: ") + QString::number(Hero.Int));
    Text53->SetText(QStringLiteral("Защита: ") + QString::number(Hero.Def));
    Text54->SetText(QStringLiteral("Рейтинг: ") + QString::number(Hero.Rating));

    PlaceEdgeControls(*this);
    PlaceQuickRow(*this);
    const float aw = ActionView->Width(), ah = ActionView->Height();
    Text19->SetText(QStringLiteral("Серебро: ") + MoneyText(Hero.Silver, CurrencyString));
    PlaceBottomCentre(*this);
    GlowEffect1->UpdateParentEffects();

    // The auction's page buttons above the silver label: centred symmetrically, or with the page
    // number starting at the centre line while the target panel is up.
    const bool target = MonsterPanel->Visible();
    const float m = Rectangle4->Margins().Top;
    // In the list screen's own coordinates: it starts under the effects' strip.
    const float bottom =
        ah - ActionView->Padding().Top - m - Text19->Height() - (target ? MonsterPanel->Height() : 0);
    for (TButton* next : {Button179, Button113}) {
        next->SetY(bottom - next->Height());
        next->SetX(target ? aw / 2 + next->Width() : aw / 2 + next->Width() / 2);
    }
    for (TButton* previous : {Button180, Button114}) {
        previous->SetY(bottom - previous->Height());
        previous->SetX(target ? aw / 2 - previous->Width() : aw / 2 - 1.5f * previous->Width());
    }
    for (TText* page : {Text102, Text85}) {
        page->SetY(bottom - page->Height());
        page->SetX(target ? aw / 2 : aw / 2 - page->Width() / 2);
    }
}

bool QuickRowFits(const TForm1& f, float width) {
    return width >= f.GridPanelLayout1->Width() + f.Q->Width() + f.F8->Width() + f.LeftMenuButton->Width() +
                        f.RightMenuButton->Width() + 2 * kQuickRowGap;
}

namespace {

// The effects' strip at the top of the main view: as many rows of icons as the running effects
// need at that width, none when no effect runs.
int EffectIconsInUse() {
    int n = 0;
    for (const TBuffVisual& icon : Hero.BuffVisual)
        if (icon.ID != 0) ++n;
    return n;
}

int EffectIconsPerRow(float width) {
    return std::max(1, int(width / kEffectIconPitch));
}

float EffectStripHeight(float width) {
    const int n = EffectIconsInUse();
    if (n == 0) return 0;
    const int perRow = EffectIconsPerRow(width);
    return float((n + perRow - 1) / perRow) * kEffectIconPitch;
}

void PlaceEffectIcons(TForm1& f) {
    const float aw = f.ActionView->Width();
    // The places follow from the width alone: once set for it, they stand.
    if (f.BuffPanel->Width() == aw && f.BuffPanel->X() == 0) return;
    const int perRow = EffectIconsPerRow(aw);
    const int rows = (kBuffVisualCount + perRow - 1) / perRow;
    f.BuffPanel->SetBounds(0, 0, aw, float(rows) * kEffectIconPitch);
    // From the top right corner leftwards, then the next row, in the form's order: each icon's
    // picture, then its time. This form's own icons, whichever form the effects are bound to.
    int k = -1;
    for (TFmxObject* o : f.BuffPanel->ChildList()) {
        const bool picture = dynamic_cast<TImage*>(o) != nullptr;
        if (picture) ++k;
        auto* c = dynamic_cast<TControl*>(o);
        if (!c || k < 0) continue;
        const float cell = aw - float(k % perRow + 1) * kEffectIconPitch;
        const float y = float(k / perRow) * kEffectIconPitch + 1;
        if (picture)
            c->SetPosition({cell + (kEffectIconPitch - kEffectIconSize) / 2, y});
        else
            c->SetBounds(cell, y + 12, kEffectIconPitch, c->Height());
    }
}

}  // namespace

void FitMainView(TForm1& f, bool withSplitter) {
    const int fw = f.ClientWidth(), fh = f.ClientHeight();
    const bool portrait = fw <= fh;
    // A bottom-aligned panel is stacked by where it last stood: the chat, hidden on a wide window
    // while the strip moved, goes back under the quick bar before it shows again.
    if (portrait && !f.Chat->Visible()) f.Chat->SetY(f.UsePanel->Y() + f.UsePanel->Height());
    f.Chat->SetVisible(portrait);
    // The quick row's second row and the effects' strip come out of the chat, not the screens;
    // the chat gets them back when they go. By the change only: a height the player dragged the
    // chat to stays.
    const float quick = QuickRowFits(f, float(fw)) ? kQuickRowHeight : 2 * kQuickRowHeight;
    const float strip = EffectStripHeight(float(fw));
    const float grown = (quick - f.UsePanel->Height()) + (strip - f.ActionView->Padding().Top);
    if (grown != 0) f.Chat->SetHeight(std::max(0.f, f.Chat->Height() - grown));
    f.UsePanel->SetHeight(quick);
    float height = fh - f.Stats->Height() - f.UsePanel->Height();
    if (portrait) height -= f.Chat->Height() + (withSplitter ? f.Splitter1->Height() : 0);
    f.ActionView->SetWidth(float(fw));
    f.ActionView->SetY(0);
    f.ActionView->SetHeight(height);
    // The screens start under the strip, so that no icon lies over a caption or a button.
    f.ActionView->SetPadding({0, strip, 0, 0});
}

void PlaceEdgeControls(TForm1& f) {
    const float aw = f.ActionView->Width();
    PlaceEffectIcons(f);
    f.Q->SetX(0);
    f.F8->SetX(aw - f.F8->Width());
    f.LeftMenuButton->SetX(f.Q->Width() + kQuickRowGap);
    f.RightMenuButton->SetX(aw - f.F8->Width() - kQuickRowGap - f.RightMenuButton->Width());
}

void PlaceQuickRow(TForm1& f) {
    const float aw = f.ActionView->Width();
    const float y = QuickRowFits(f, aw) ? 0 : kQuickRowHeight;
    f.GridPanelLayout1->SetPosition(
        {aw / 2 - f.GridPanelLayout1->Width() / 2, (kQuickRowHeight - f.GridPanelLayout1->Height()) / 2});
    for (TLayout* c : {f.LeftMenuButton, f.RightMenuButton, f.Q, f.F8}) {
        c->SetParent(f.UsePanel);
        c->SetY(y);
    }
}

void PlaceBottomCentre(TForm1& f) {
    const float aw = f.ActionView->Width(), ah = f.ActionView->Height(), m = f.Rectangle4->Margins().Top;
    f.UsePanel->SetX(aw / 2 - f.UsePanel->Width() / 2);
    f.MonsterPanel->SetPosition({aw / 2 - f.MonsterPanel->Width() / 2, ah - m - f.MonsterPanel->Height()});
    const float monster = f.MonsterPanel->Visible() ? f.MonsterPanel->Height() : 0;
    f.Text19->SetPosition({aw / 2 - f.Text19->Width() / 2, ah - m - f.Text19->Height() - monster});
}
