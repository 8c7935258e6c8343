// The game start: the "STATS" message turns the loading screen into the game. Every step runs on
// every game start, also a second one after a new login, which begins with nothing of the last
// session; slot controls, pop-ups and templates are reused, the sound manager is made anew. A field
// that fails its conversion ends the game start at that field; the steps before it stay done. A
// picture that does not load stays empty and is reported once: the game start goes on to the village.
#include "game/gamestart.h"

#include "form/form1.h"
#include "game/bosses.h"
#include "game/chat.h"
#include "game/fields.h"
#include "game/mainview.h"
#include "game/messages.h"
#include "game/savedlogin.h"
#include "game/session.h"
#include "game/slots.h"
#include "game/state.h"
#include "game/statustext.h"
#include "media/audiomanager.h"
#include "platform/documents.h"
#include "platform/exceptions.h"
#include "platform/inifile.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/image.h"
#include "ui/memo.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/stylelookup.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void StoreCredentials(TForm1& f) {
    TIniFile ini(SettingsPath());
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("Login"), f.Edit1->Text());
    ini.UpdateFile();
    SavePassword(f.Edit1->Text(), f.Edit2->Text());
}

void LoadStatusPictures(TForm1& f) {
    for (TImage* background : {f.Image3, f.Image4, f.Image5})
        LoadDocumentPicture(background, QStringLiteral("Fon-point-bar.jpg"));
    LoadDocumentPicture(f.Image6, QStringLiteral("Experience-bar.jpg"));
    LoadDocumentPicture(f.Image7, QStringLiteral("Health-point-bar.jpg"));
    LoadDocumentPicture(f.Image8, QStringLiteral("Mana-point-bar.jpg"));
    LoadDocumentPicture(f.Image99, QStringLiteral("Target.jpg"));
    LoadDocumentPicture(f.Image188, ShopPictureFile);
}

TFloatAnimation* MakeAnimation(TImage* image, const QString& property) {
    auto* animation = new TFloatAnimation(image);
    animation->SetParent(image);
    animation->SetPropertyName(property);
    return animation;
}

// The ten pop-ups, made once and faded out again at every later game start.
void MakeHitPopups(TForm1& f) {
    for (TAnimation& popup : HitPopups) {
        if (popup.Image) {
            popup.PosistionAnimation->StopAtCurrent();
            popup.OpacityAnimation->StopAtCurrent();
            popup.Image->SetOpacity(0);
            popup.Image->SetVisible(false);
            continue;
        }
        auto* image = new TImage(f.ActionView);
        image->SetParent(f.ActionView);
        image->SetHeight(100);
        image->SetWidth(100);
        image->SetOpacity(0);
        image->SetVisible(false);
        popup.Image = image;
        popup.PosistionAnimation = MakeAnimation(image, QStringLiteral("Position.Y"));
        popup.OpacityAnimation = MakeAnimation(image, QStringLiteral("Opacity"));
        popup.OpacityAnimation->OnFinish = [&f](TObject* s) { f.AnimationOnFinish(s); };
    }
}

// The pictures the pop-ups copy; never placed on the screen.
void MakeTemplates(TForm1& f) {
    const std::pair<TAnimation*, const char*> templates[] = {{&HitTemplate, "hit.png"},
                                                             {&MissTemplate, "miss.png"},
                                                             {&CritTemplate, "crit.png"},
                                                             {&BiffTemplate, "biff.png"}};
    for (auto [record, file] : templates) {
        if (!record->Image) record->Image = new TImage(f.ActionView);
        LoadDocumentPicture(record->Image, QString::fromLatin1(file));
    }
}

// Pictures in layouts fill their place keeping their proportions; the listed ones keep their own
// modes (bars, target, shop sheet, dialogs).
void FitLayoutPictures(TForm1& f) {
    const TImage* kept[] = {f.Image245, f.Image189, f.Image99,  f.Image3,
                            f.Image4,   f.Image5,   f.Image216, f.Image188};
    for (TComponent* c : f.ComponentList()) {
        auto* image = dynamic_cast<TImage*>(c);
        if (!image || !dynamic_cast<TLayout*>(image->Parent())) continue;
        if (std::find(std::begin(kept), std::end(kept), image) != std::end(kept)) continue;
        image->SetWrapMode(TImageWrapMode::Fit);
        image->SetMarginWrapMode(TImageWrapMode::Fit);
    }
}

// Sets the settings switches from the server's values without their handlers sending a line.
class TServerSwitches {
public:
    TServerSwitches() { ServerSetsSwitches = true; }
    ~TServerSwitches() { ServerSetsSwitches = false; }
    TServerSwitches(const TServerSwitches&) = delete;
    TServerSwitches& operator=(const TServerSwitches&) = delete;
};

void LoadSounds() {
    // Name filters ignore letter case.
    const QDir folder(Documents::Folder());
    for (const QString& name : folder.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (QFileInfo::exists(path)) SoundPlayer->AddSound(path);
    }
}

// Raises the decoding's error unless field n (counting from 1) was read: the steps of the fields
// before it stay done.
class TReadUpTo {
public:
    explicit TReadUpTo(const TGameStart& d) : FD(d) {}
    void operator()(int n) const {
        if (FD.Read < n) throw EConvertError(FD.Error);
    }

private:
    const TGameStart& FD;
};

void ApplyValues(TForm1& f, const TGameStart& d, const TReadUpTo& upTo) {
    upTo(1);
    Hero.ClassType = d.ClassType;
    upTo(2);
    Hero.Lvl = d.Lvl;
    upTo(3);
    Hero.Exp = d.Exp;
    upTo(4);
    Hero.HP = d.HP;
    upTo(5);
    Hero.MP = d.MP;
    upTo(6);
    Hero.Silver = d.Silver;
    upTo(7);
    Hero.Shop = d.Shop;
    upTo(8);
    Hero.TimeMorf = d.TimeMorf;
    upTo(9);
    Hero.TimePremium = d.TimePremium;
    upTo(10);
    Hero.BanChat = d.BanChat;
    if (const QString ban = ChatBanLine(Hero.BanChat); !ban.isEmpty()) AddChatLine(f.SystemChatMemo, ban);
    upTo(11);
    Hero.TimeSpeed = d.TimeSpeed;
    upTo(12);
    Hero.TimeBD = d.TimeBD;
    upTo(13);
    Hero.Rating = d.Rating;
}

// The sound manager is made between the two sound switches, and the login sound played, before
// the Boolean switches are read.
void ApplySwitches(TForm1& f, const TGameStart& d, const TReadUpTo& upTo) {
    const TServerSwitches quiet;
    upTo(14);
    f.Switch6->SetIsChecked(d.Music);
    SoundPlayer = std::make_unique<TAudioManager>();
    upTo(15);
    f.Switch7->SetIsChecked(d.Sounds);
    LoadSounds();
    f.ApplySoundSwitches();
    SoundPlayer->PlaySound(QStringLiteral("login"));
    upTo(18);
    f.Switch2->SetIsChecked(d.RefuseGroups);
    upTo(20);
    f.Switch4->SetIsChecked(d.NoAnimation);
    upTo(21);
    f.Switch3->SetIsChecked(d.RefuseTrades);
}

// Each slot's controls are prepared once its five fields are in.
void ApplySlots(TForm1& f, const TGameStart& d, const TReadUpTo& upTo) {
    for (int k = 1; k <= kSlotCount; ++k) {
        const int first = 25 + (k - 1) * 5;
        upTo(first);
        const TItemValues& v = d.Slots[size_t(k - 1)];
        TSlot& s = Hero.Slot[k];
        s.Name = v.Name;
        upTo(first + 1);
        s.Item = v.Item;
        upTo(first + 2);
        s.Count = v.Count;
        upTo(first + 3);
        s.Enchant = v.Enchant;
        upTo(first + 4);
        s.Hint = v.Hint;
        PrepareSlotControls(f, k);
    }
}

// An empty slot (item 0 or -1) shows the empty picture, as every later slot change does.
void LoadItemPictures() {
    for (int k = 1; k <= kSlotCount; ++k) LoadSlotPicture(k);
}

}  // namespace

TGameStart DecodeGameStart(const QString& payload) {
    TGameStart d;
    TFieldReader fields(payload);
    // Each read counts its field once it converted.
    const auto read = [&d](auto value) {
        ++d.Read;
        return value;
    };
    try {
        d.ClassType = read(fields.Int());
        d.Lvl = read(fields.Int());
        d.Exp = read(fields.Int64());
        d.HP = read(fields.Int());
        d.MP = read(fields.Int());
        d.Silver = read(fields.Int64());
        d.Shop = read(fields.Int());
        d.TimeMorf = read(fields.Int());
        d.TimePremium = read(fields.Int());
        d.BanChat = read(fields.Int64());
        d.TimeSpeed = read(fields.Int());
        d.TimeBD = read(fields.Int());
        d.Rating = read(fields.Int());
        d.Music = read(fields.Int64Def(0) >= 1);
        d.Sounds = read(fields.Int64Def(0) >= 1);
        for (int unused = 16; unused <= 17; ++unused) read(fields.Text());
        d.RefuseGroups = read(fields.Bool());
        read(fields.Text());  // 19
        d.NoAnimation = read(fields.Bool());
        d.RefuseTrades = read(fields.Bool());
        for (int unused = 22; unused <= 24; ++unused) read(fields.Text());
        d.Slots.reserve(kSlotCount);
        for (int k = 1; k <= kSlotCount; ++k) {
            TItemValues& s = d.Slots.emplace_back();
            s.Name = read(fields.Text());
            s.Item = read(fields.Int());
            s.Count = read(fields.Int());
            s.Enchant = read(fields.Int());
            s.Hint = read(fields.Text());
        }
        d.ExpNeed = read(fields.Int64());
    } catch (const EConvertError& e) {
        d.Error = e.Message();
    }
    return d;
}

void HandleGameStart(TForm1& f, const QString& payload) {
    const TPictureReportOnce reportOnce;
    f.Button106->SetVisible(false);
    if (!f.LoadScreen->Visible()) f.LoadScreen->SetVisible(true);
    StoreCredentials(f);
    ApplyStylesRecursive(f.LeftMenu);
    ApplyStylesRecursive(f.RightMenu);
    for (const TBoss& boss : BossList) (f.*boss.Picture)->SetOpacity(0);
    LoadStatusPictures(f);
    BindSlotPictures(f);
    ResetSession(f);
    // The main view, its overlays and the quick row's controls in place before the first refresh.
    FitMainView(f, false);
    PlaceEdgeControls(f);
    PlaceQuickRow(f);
    PlaceBottomCentre(f);
    f.Splitter1->SetAutoCapture(true);
    MakeHitPopups(f);
    MakeTemplates(f);
    f.MonsterPanel->BringToFront();
    f.Text19->BringToFront();
    FitLayoutPictures(f);

    const TGameStart d = DecodeGameStart(payload);
    const TReadUpTo upTo(d);
    Hero.NickName = f.Edit1->Text();
    ApplyValues(f, d, upTo);
    ApplySwitches(f, d, upTo);
    // One line per game start, with every switch as the server keeps it.
    f.SendSettings();
    ApplySlots(f, d, upTo);
    upTo(kGameStartFields);
    Hero.ExpNeed = d.ExpNeed;
    f.LeftMenu->SetEnabled(true);
    f.RightMenu->SetEnabled(true);
    LoadItemPictures();
    f.GoToVillage->Execute();
    f.LoadScreen->SetVisible(false);
    Application->ProcessMessages();
    f.LeftMenu->ShowMaster();
}
