// The village's shops and forge: the trader's potions (any count 1..200) and equipment (one piece
// a tap), the premium shop's buy zones with their question, the payment page, and the forge's
// recipe lists. Prices, money and results are the server's: the client only sends the commands.
#include "form/form1.h"
#include "game/notice.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/settings.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/numberbox.h"
#include "ui/shapes.h"

#include <cmath>
#include <iterator>

namespace {

using F = TForm1Components;

struct TPotionRow {
    TButton* F::*Button;
    TNumberBox* F::*Count;
    int32_t Item;
};
constexpr TPotionRow kPotions[] = {
    {&F::Button23, &F::NumberBox2, 15},  {&F::Button28, &F::NumberBox7, 16},
    {&F::Button27, &F::NumberBox6, 241}, {&F::Button26, &F::NumberBox5, 175},
    {&F::Button25, &F::NumberBox4, 176}, {&F::Button24, &F::NumberBox3, 177},
    {&F::Button6, &F::NumberBox1, 180},
};
static_assert(std::size(kPotions) == 7);

struct TItemButton {
    TButton* F::*Button;
    int32_t Id;
};
constexpr TItemButton kEquipment[] = {
    {&F::Button172, 2},  {&F::Button191, 18}, {&F::Button189, 19}, {&F::Button188, 9},  {&F::Button187, 17},
    {&F::Button117, 6},  {&F::Button190, 7},  {&F::Button192, 8},  {&F::Button193, 4},  {&F::Button194, 5},
    {&F::Button195, 10}, {&F::Button196, 11}, {&F::Button197, 13}, {&F::Button198, 14}, {&F::Button199, 12},
};
static_assert(std::size(kEquipment) == 15);

// Recipe buttons by the product's id; each acts only while its own list is at rest.
constexpr TItemButton kRecipes[] = {
    // spheres, levels 2 to 6
    {&F::Button208, 212},
    {&F::Button212, 232},
    {&F::Button209, 202},
    {&F::Button211, 207},
    {&F::Button210, 217},
    {&F::Button233, 213},
    {&F::Button237, 233},
    {&F::Button234, 203},
    {&F::Button236, 208},
    {&F::Button235, 218},
    {&F::Button238, 214},
    {&F::Button242, 234},
    {&F::Button239, 204},
    {&F::Button241, 209},
    {&F::Button240, 219},
    {&F::Button243, 215},
    {&F::Button247, 235},
    {&F::Button244, 205},
    {&F::Button246, 210},
    {&F::Button245, 220},
    {&F::Button268, 238},
    {&F::Button272, 240},
    {&F::Button269, 236},
    {&F::Button271, 237},
    {&F::Button270, 239},
    // rings
    {&F::Button249, 127},
    {&F::Button253, 137},
    {&F::Button250, 138},
    {&F::Button252, 139},
    {&F::Button251, 140},
    {&F::Button254, 141},
    {&F::Button255, 142},
    {&F::Button257, 143},
    {&F::Button256, 144},
    {&F::Button258, 145},
    {&F::Button259, 146},
    {&F::Button260, 147},
    {&F::Button266, 148},
    {&F::Button265, 149},
    {&F::Button264, 530},
    {&F::Button263, 529},
    {&F::Button262, 528},
    {&F::Button261, 161},
    {&F::Button267, 162},
    // belts
    {&F::Button219, 163},
    {&F::Button223, 164},
    {&F::Button220, 165},
    {&F::Button222, 167},
    {&F::Button221, 168},
    {&F::Button248, 169},
    {&F::Button224, 170},
    {&F::Button226, 172},
    {&F::Button225, 173},
    {&F::Button227, 174},
    // necklaces
    {&F::Button213, 150},
    {&F::Button217, 151},
    {&F::Button214, 152},
    {&F::Button216, 154},
    {&F::Button215, 155},
    {&F::Button218, 156},
    // runes
    {&F::Button228, 422},
    {&F::Button232, 423},
    {&F::Button229, 424},
    {&F::Button231, 425},
    {&F::Button230, 426},
};
static_assert(std::size(kRecipes) == 25 + 19 + 10 + 6 + 5);

// Screens shown parent first; a sub-location sent where the server keeps one.
struct TShopScreen {
    TAction* F::*Action;
    TLayout* F::*Screen;  // a child of Village
    TLayout* F::*Inner;   // a child of the screen
    int Place = -1;       // the village's sub-location told to the server; none when -1
};
constexpr TShopScreen kScreens[] = {
    {&F::GoToDonateShop, &F::DonateShop, nullptr, 3},
    {&F::GoToTradeShopHeal, &F::TradeShop, &F::HealsMenu},
    {&F::GoToTradeShopEquipment, &F::TradeShop, &F::EquipmentMenu},
    {&F::GoToKuznica, &F::Kuznica, &F::KuznicaMenu, 5},
    {&F::GoToKuznicaSpheri, &F::Kuznica, &F::Spheri},
    {&F::GoToKuznicaKolca, &F::Kuznica, &F::Kolca},
    {&F::GoToKuznicaRemni, &F::Kuznica, &F::Remni},
    {&F::GoToKuznicaOzherelia, &F::Kuznica, &F::Ozherelia},
    {&F::GoToKuznicaRuni, &F::Kuznica, &F::Runi},
};

constexpr std::pair<TButton * F::*, TAction * F::*> kActionButtons[] = {
    {&F::Button200, &F::GoToTradeShopHeal}, {&F::Button201, &F::GoToTradeShopEquipment},
    {&F::Button203, &F::GoToKuznicaSpheri}, {&F::Button204, &F::GoToKuznicaKolca},
    {&F::Button207, &F::GoToKuznicaRemni},  {&F::Button206, &F::GoToKuznicaOzherelia},
    {&F::Button205, &F::GoToKuznicaRuni},
};

void ShowShopScreen(TForm1& f, const TShopScreen& s) {
    f.ShowScreen(f.ActionView, f.Village);
    f.ShowScreen(f.Village, f.*s.Screen);
    if (s.Inner) f.ShowScreen(f.*s.Screen, f.*s.Inner);
    if (s.Place >= 0) Net::SendCommand(Commands::Location({0, s.Place}));
}

// The box holds whole numbers 1..200. A number still being typed counts as entered: the tap on
// "Купить" need not take the focus from the box first.
int64_t CountOf(TNumberBox* box) {
    box->Editor()->interpretText();
    return std::llround(box->Value());
}

// The premium zones lie on the shop picture; the pack ('item,count') is in a zone's TagString.
TControl* ZoneAsking(TForm1& f, int32_t offer) {
    for (TFmxObject* o : f.Image188->ChildList())
        if (auto* zone = dynamic_cast<TLayout*>(o); zone && zone->Tag() == offer) return zone;
    return nullptr;
}

void ConfirmShopBuy(TForm1& f, int32_t offer) {
    int32_t item = offer;
    int64_t count = 1;
    if (TControl* zone = ZoneAsking(f, offer); zone && !zone->TagString().isEmpty()) {
        const QStringList pack = zone->TagString().split(u',');
        item = pack.value(0).toInt();
        count = pack.value(1).toLongLong();
    }
    Net::SendCommand(Commands::BuyNpc(item, count));
    f.SlotDialog->Hide();
    ClearSelection();
}

// The offer waits in the question's own Yes, never in the slot selection: the question can also
// go unanswered (Back, or a server's question in its place), and offer ids are slot numbers too.
void AskBuyShopItem(TForm1& f, int32_t offer) {
    ShowConfirm(
        f, QStringLiteral("Вы уверены, что хотите купить?"), [&f, offer] { ConfirmShopBuy(f, offer); },
        [&f] { HideBackground(f); }, QStringLiteral("Да"), QStringLiteral("Нет"));
}

}  // namespace

void BindShopScreens(TForm1& f) {
    for (const TShopScreen& s : kScreens)
        (f.*s.Action)->OnExecute = [&f, &s](TObject*) { ShowShopScreen(f, s); };
    for (auto [button, action] : kActionButtons)
        (f.*button)->OnClick = [&f, action](TObject*) { (f.*action)->Execute(); };
    for (const TPotionRow& r : kPotions)
        (f.*r.Button)->OnClick = [&f, &r](TObject*) {
            Net::SendCommand(Commands::BuyNpc(r.Item, CountOf(f.*r.Count)));
        };
    for (const TItemButton& e : kEquipment)
        (f.*e.Button)->OnClick = [&e](TObject*) { Net::SendCommand(Commands::BuyNpc(e.Id, 1)); };
    for (const TItemButton& r : kRecipes)
        (f.*r.Button)->OnClick = [&f, &r](TObject*) {
            if (!InGlidingList(f.*r.Button)) Net::SendCommand(Commands::CheckCraft(r.Id));
        };
    for (TFmxObject* o : f.Image188->ChildList())
        if (auto* zone = dynamic_cast<TLayout*>(o))
            zone->OnClick = [&f, zone](TObject*) { AskBuyShopItem(f, zone->Tag()); };
    f.Button119->OnClick = [](TObject*) {
        OpenURL(AppSettings::WebSiteAddress() + QStringLiteral("/payment/"));
    };
}
