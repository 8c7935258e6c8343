// The side menus: the travel tree of the left drawer (28 sub-panels, one shown at a time, each slid
// in from above), its bottom row, the region music, and the village menu.
#include "screens/screens.h"

#include "form/form1.h"
#include "platform/documents.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/shapes.h"
#include "ui/switch.h"

#include <iterator>

namespace {

using F = TForm1Components;

constexpr TPanel* F::*kSubPanels[] = {
    &F::Panel1,  &F::Panel2,  &F::Panel4,  &F::Panel5,  &F::Panel6,  &F::Panel7,  &F::Panel8,
    &F::Panel9,  &F::Panel10, &F::Panel11, &F::Panel12, &F::Panel13, &F::Panel14, &F::Panel15,
    &F::Panel16, &F::Panel17, &F::Panel18, &F::Panel19, &F::Panel20, &F::Panel23, &F::Panel31,
    &F::Panel32, &F::Panel33, &F::Panel34, &F::Panel35, &F::Panel36, &F::Panel37, &F::Panel38};
static_assert(std::size(kSubPanels) == 28);

// One button of the drawer: a travel button runs its action and closes the drawer; a group button
// opens its sub-panel, and starts the region's music when it names a file.
struct TMenuButton {
    TButton* F::*Button;
    TAction* F::*Action = nullptr;
    TPanel* F::*Panel = nullptr;
    const char* Music = nullptr;
};

constexpr TMenuButton kMenuButtons[] = {
    // Panel1, the root
    {&F::Button93, &F::GoToVillage},                     // "Деревня"
    {&F::Button135, nullptr, &F::Panel31, "furie.mp3"},  // "Задания"
    {&F::Button11, nullptr, &F::Panel2, "furie.mp3"},    // "Владения Фурие"
    {&F::Button10, nullptr, &F::Panel14, "chz.mp3"},     // "Владения Черные Земли"
    {&F::Button13, nullptr, &F::Panel9, "bai.mp3"},      // "Владения Байрон"
    {&F::Button14, nullptr, &F::Panel6, "roden.mp3"},    // "Владения Роден"
    // Panel2, "Владения Фурие"
    {&F::Button9, &F::GoToLesGremlinov},      // "Лес Гремлинов"
    {&F::Button22, &F::GoToPoleGoblinov},     // "Поле Гоблинов"
    {&F::Button21, &F::GoToOplotGnollov},     // "Оплот Гноллов"
    {&F::Button20, &F::GoToBeregTritonov},    // "Берег Тритонов"
    {&F::Button19, &F::GoToLagerOrkov},       // "Лагерь Орков"
    {&F::Button18, nullptr, &F::Panel4},      // "Темные Пещеры"
    {&F::Button17, nullptr, &F::Panel5},      // "Башня Огня"
    {&F::Button16, &F::GoToPodzemVallefora},  // "Подземелье Валлефора"
    {&F::Button15, &F::GoToRuiniPolnolunia},  // "Руины Полнолуния"
    // Panel4, "Темные Пещеры"
    {&F::Button29, &F::GoToTP2},  // "Второй уровень"
    {&F::Button31, &F::GoToTP3},  // "Третий уровень"
    {&F::Button30, &F::GoToTP4},  // "Четвертый уровень"
    // Panel5, "Башня Огня"
    {&F::Button32, &F::GoToBO2},  // "Второй уровень"
    {&F::Button34, &F::GoToBO3},  // "Третий уровень"
    {&F::Button33, &F::GoToBO4},  // "Четвертый уровень"
    // Panel14, "Владения Черные Земли"
    {&F::Button65, &F::GoToHR},             // "Храм раздора"
    {&F::Button70, nullptr, &F::Panel15},   // "Подземелье нежити"
    {&F::Button69, &F::GoToGG},             // "Гнездовье Гарпий"
    {&F::Button68, nullptr, &F::Panel16},   // "Болото Черного Дракона"
    {&F::Button67, nullptr, &F::Panel17},   // "Гробница Короля"
    {&F::Button66, nullptr, &F::Panel18},   // "Храм Метеоса"
    {&F::Button71, nullptr, &F::Panel20},   // "Мертвый город"
    {&F::Button121, nullptr, &F::Panel23},  // "Мистические земли"
    // Panel15, "Подземелье нежити"
    {&F::Button72, &F::GoToPN1},  // "Первый уровень"
    {&F::Button74, &F::GoToPN2},  // "Второй уровень"
    {&F::Button73, &F::GoToPN3},  // "Третий уровень"
    // Panel16, "Болото Черного Дракона"
    {&F::Button75, &F::GoToBCHD1},  // "Внешний уровень"
    {&F::Button76, &F::GoToBCHD2},  // "Внутренний уровень"
    // Panel17, "Гробница Короля"
    {&F::Button77, &F::GoToGK0},  // "Внешний уровень"
    {&F::Button80, &F::GoToGK1},  // "Первый уровень"
    {&F::Button79, &F::GoToGK2},  // "Второй уровень"
    {&F::Button78, &F::GoToGK3},  // "Третий уровень"
    // Panel18, "Храм Метеоса"
    {&F::Button81, &F::GoToHM1},           // "Внешний уровень"
    {&F::Button83, &F::GoToHM2},           // "Внутренний уровень"
    {&F::Button82, nullptr, &F::Panel19},  // "Башня Метеоса"
    // Panel19, "Башня Метеоса"
    {&F::Button84, &F::GoToBM1},  // "Первый уровень"
    {&F::Button86, &F::GoToBM2},  // "Второй уровень"
    {&F::Button85, &F::GoToBM4},  // "Четвертый уровень"
    // Panel20, "Мертвый город"
    {&F::Button87, &F::GoToMG1},  // "Внешний уровень"
    {&F::Button88, &F::GoToMG2},  // "Внутренний уровень"
    // Panel23, "Мистические земли"
    {&F::Button122, &F::GoToMZ1},  // "Первый уровень"
    {&F::Button123, &F::GoToMZ2},  // "Второй уровень"
    {&F::Button124, &F::GoToMZ3},  // "Третий уровень"
    // Panel9, "Владения Байрон"
    {&F::Button48, nullptr, &F::Panel10},  // "Логово Жуков"
    {&F::Button54, nullptr, &F::Panel11},  // "Подводная пещера Эгира"
    {&F::Button53, &F::GoToHolmElfov},     // "Холм Эльфов"
    {&F::Button52, &F::GoToKM},            // "Каменный молот"
    {&F::Button51, nullptr, &F::Panel12},  // "Пещера древних пиратов"
    {&F::Button50, nullptr, &F::Panel13},  // "Пристанище еретиков"
    // Panel10, "Логово Жуков"
    {&F::Button49, &F::GoToLJ0},  // "Внешний уровень"
    {&F::Button59, &F::GoToLJ1},  // "Первый уровень"
    {&F::Button58, &F::GoToLJ2},  // "Второй уровень"
    {&F::Button57, &F::GoToLJ3},  // "Третий уровень"
    // Panel11, "Подводная пещера Эгира"
    {&F::Button55, &F::GoToPPE0},  // "Внешний уровень"
    {&F::Button61, &F::GoToPPE2},  // "Второй уровень"
    {&F::Button60, &F::GoToPPE3},  // "Третий уровень"
    // Panel12, "Пещера древних пиратов"
    {&F::Button56, &F::GoToPDP1},  // "Первый уровень"
    {&F::Button63, &F::GoToPDP2},  // "Второй уровень"
    // Panel13, "Пристанище еретиков"
    {&F::Button62, &F::GoToPE1},  // "Внешний уровень"
    {&F::Button64, &F::GoToPE2},  // "Внутренний уровень"
    // Panel6, "Владения Роден"
    {&F::Button35, &F::GoToAlleiaDjaratan},   // "Аллея Джаратан"
    {&F::Button43, &F::GoToZabroshDerevnia},  // "Заброшенная деревня"
    {&F::Button42, &F::GoToBezimPesher},      // "Безымянная пещера"
    {&F::Button41, nullptr, &F::Panel7},      // "Лестница Древних"
    {&F::Button40, &F::GoToSvatZemIlum},      // "Святые земли Иллюмина"
    {&F::Button39, &F::GoToZabitRavnin},      // "Забытая равнина"
    {&F::Button38, nullptr, &F::Panel8},      // "Холмы Ада"
    // Panel7, "Лестница Древних"
    {&F::Button36, &F::GoToLD1},  // "Первый уровень"
    {&F::Button44, &F::GoToLD2},  // "Второй уровень"
    {&F::Button37, &F::GoToLD3},  // "Третий уровень"
    // Panel8, "Холмы Ада"
    {&F::Button45, &F::GoToHA1},   // "Внешний уровень"
    {&F::Button47, &F::GoToHA2},   // "Внутренний уровень"
    {&F::Button46, &F::GoToHA3},   // "АД"
    {&F::Button133, &F::GoToHA4},  // "Высший круг"
    {&F::Button275, &F::GoToHA5},  // "Чистилище"
    // Panel31, "Задания"
    {&F::Button136, nullptr, &F::Panel32, "furie.mp3"},  // "Лабиринт тьмы"
    {&F::Button137, nullptr, &F::Panel33, "furie.mp3"},  // "Огненная аллея"
    {&F::Button138, nullptr, &F::Panel34, "furie.mp3"},  // "Руины древних Богов"
    {&F::Button139, nullptr, &F::Panel35, "furie.mp3"},  // "Потерянный некрополь"
    {&F::Button140, nullptr, &F::Panel36, "bai.mp3"},    // "Сумрачный портал"
    {&F::Button141, nullptr, &F::Panel37, "bai.mp3"},    // "Башня Крумы"
    {&F::Button142, nullptr, &F::Panel38, "bai.mp3"},    // "Владения Аида"
    // Panel32, "Лабиринт тьмы"
    {&F::Button143, &F::GoToLTE},  // "Вход"
    {&F::Button144, &F::GoToLT1},  // "1 уровень"
    {&F::Button145, &F::GoToLT2},  // "2 уровень"
    // Panel33, "Огненная аллея"
    {&F::Button147, &F::GoToOAE},  // "Вход"
    {&F::Button148, &F::GoToOA1},  // "1 уровень"
    {&F::Button149, &F::GoToOA2},  // "2 уровень"
    // Panel34, "Руины древних Богов"
    {&F::Button151, &F::GoToRDBE},  // "Вход"
    {&F::Button152, &F::GoToRDB1},  // "1 уровень"
    {&F::Button153, &F::GoToRDB2},  // "2 уровень"
    // Panel35, "Потерянный некрополь"
    {&F::Button155, &F::GoToLNE},  // "Вход"
    {&F::Button156, &F::GoToLN1},  // "1 уровень"
    {&F::Button157, &F::GoToLN2},  // "2 уровень"
    // Panel36, "Сумрачный портал"
    {&F::Button159, &F::GoToSPE},  // "Вход"
    {&F::Button160, &F::GoToSP1},  // "1 уровень"
    {&F::Button161, &F::GoToSP2},  // "2 уровень"
    // Panel37, "Башня Крумы"
    {&F::Button163, &F::GoToBKE},  // "Вход"
    {&F::Button164, &F::GoToBK1},  // "1 уровень"
    {&F::Button165, &F::GoToBK2},  // "2 уровень"
    // Panel38, "Владения Аида"
    {&F::Button167, &F::GoToVAE},  // "Вход"
    {&F::Button168, &F::GoToVA1},  // "1 уровень"
    {&F::Button169, &F::GoToVA2},  // "2 уровень"
    // the bottom row; "Выйти" asks its question (the log-out)
    {&F::Button8, &F::GoToInventory},  // "Инвентарь"
    {&F::Button97, &F::GoToQuests},    // "Квесты"
    {&F::Button5, &F::GoToSettings},   // "Настройки"
};
static_assert(std::size(kMenuButtons) == 109 + 3);

// The village menu's buttons only run their actions; the drawers stay as they are.
constexpr std::pair<TButton * F::*, TAction * F::*> kVillageMenu[] = {
    {&F::Button89, &F::GoToTradeShop}, {&F::Button92, &F::GoToHran},        {&F::Button112, &F::GoToAuc},
    {&F::Button202, &F::GoToKuznica},  {&F::Button106, &F::GoToDonateShop},
};

void ShowOnlySubPanel(TForm1& f, TPanel* shown) {
    for (TPanel* F::*p : kSubPanels) (f.*p)->SetVisible(f.*p == shown);
}

void MenuButtonClick(TForm1& f, const TMenuButton& b) {
    if (b.Action) {
        (f.*b.Action)->Execute();
        f.LeftMenu->HideMaster();
        return;
    }
    f.OpenMenuPanel(f.*b.Panel);
    if (b.Music) f.StartMusic(QString::fromLatin1(b.Music));
}

// Back to the root of the tree, at once; the drawer stays open.
void Button186Click(TForm1& f) {
    ShowOnlySubPanel(f, f.Panel1);
}

}  // namespace

void BindMenuScreens(TForm1& f) {
    for (const TMenuButton& b : kMenuButtons)
        (f.*b.Button)->OnClick = [&f, &b](TObject*) { MenuButtonClick(f, b); };
    for (auto [button, action] : kVillageMenu)
        (f.*button)->OnClick = [&f, action](TObject*) { (f.*action)->Execute(); };
    f.Button186->OnClick = [&f](TObject*) { Button186Click(f); };
}

// Every other sub-panel is hidden at once; the new one slides down from above its top edge.
void TForm1::OpenMenuPanel(TPanel* panel) {
    ShowOnlySubPanel(*this, panel);
    panel->BringToFront();
    FloatAnimation1->SetParent(panel);
    FloatAnimation1->SetStartValue(-panel->Height());
    FloatAnimation1->SetStopValue(0);
    FloatAnimation1->Start();
}

void TForm1::StartMusic(const QString& file) {
    MediaPlayer1->Stop();
    MediaPlayer1->SetFileName(Documents::PathOf(file));
    MediaPlayer1->SetVolume(Switch6->IsChecked() ? 1.f : 0.f);
    MediaPlayer1->Play();
}
