// The village's shops and forge: the trader's potions (any count 1..200) and equipment (one piece
// a tap) with their pictures, the premium shop's buy zones with their question, the payment page,
// and the forge's recipe lists. Each row's item id stands on its component in the form; the lists
// are walked to bind them. Prices, money and results are the server's: the client only sends the
// commands.
#include "form/form1.h"
#include "game/notice.h"
#include "game/slots.h"
#include "game/state.h"
#include "net/commands.h"
#include "net/connection.h"
#include "platform/settings.h"
#include "screens/screens.h"
#include "ui/actions.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/numberbox.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"

#include <cmath>
#include <vector>

namespace {

using F = TForm1Components;

// The trader's lists, one row per goods: its picture, its "Купить" (Tag: the item id, which also
// names the picture, "<id>.jpg") and, in the potion list, the count box. Equipment first: the
// pictures load in this order.
constexpr TVertScrollBox* F::*kGoodsLists[] = {&F::VertScrollBox6, &F::VertScrollBox2};

// The forge's recipe lists (spheres, rings, belts, necklaces, runes): each child a recipe button
// whose Tag is the product's id; a button acts only while its own list is at rest.
constexpr TVertScrollBox* F::*kRecipeLists[] = {&F::VertScrollBox8, &F::VertScrollBox12, &F::VertScrollBox11,
                                                &F::VertScrollBox10, &F::VertScrollBox9};

struct TGoodsRow {
    TImage* Picture = nullptr;
    TButton* Buy = nullptr;
    TNumberBox* Count = nullptr;  // none: one piece a tap
};

// A row without a tagged buy button is no goods row.
std::vector<TGoodsRow> GoodsRows(TForm1& f) {
    std::vector<TGoodsRow> rows;
    for (TVertScrollBox* F::*list : kGoodsLists)
        for (TFmxObject* row : (f.*list)->ChildList()) {
            TGoodsRow r;
            for (TFmxObject* o : row->ChildList()) {
                if (auto* picture = dynamic_cast<TImage*>(o))
                    r.Picture = picture;
                else if (auto* buy = dynamic_cast<TButton*>(o))
                    r.Buy = buy;
                else if (auto* count = dynamic_cast<TNumberBox*>(o))
                    r.Count = count;
            }
            if (r.Buy && r.Buy->Tag() > 0) rows.push_back(r);
        }
    return rows;
}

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
        HidingBackground(f), QStringLiteral("Да"), QStringLiteral("Нет"));
}

}  // namespace

// A missing or undecodable picture stays empty and is reported; the rest still load.
void LoadGoodsPictures(TForm1& f) {
    for (const TGoodsRow& r : GoodsRows(f))
        if (r.Picture) LoadDocumentPicture(r.Picture, QString::number(r.Buy->Tag()) + QStringLiteral(".jpg"));
}

void BindShopScreens(TForm1& f) {
    for (const TShopScreen& s : kScreens)
        (f.*s.Action)->OnExecute = [&f, &s](TObject*) { ShowShopScreen(f, s); };
    for (auto [button, action] : kActionButtons)
        (f.*button)->OnClick = [&f, action](TObject*) { (f.*action)->Execute(); };
    for (const TGoodsRow& r : GoodsRows(f))
        r.Buy->OnClick = [buy = r.Buy, count = r.Count](TObject*) {
            Net::SendCommand(Commands::BuyNpc(buy->Tag(), count ? CountOf(count) : 1));
        };
    for (TVertScrollBox* F::*list : kRecipeLists)
        for (TFmxObject* o : (f.*list)->ChildList())
            if (auto* recipe = dynamic_cast<TButton*>(o); recipe && recipe->Tag() > 0)
                recipe->OnClick = [recipe](TObject*) {
                    if (!InGlidingList(recipe)) Net::SendCommand(Commands::CheckCraft(recipe->Tag()));
                };
    for (TFmxObject* o : f.Image188->ChildList())
        if (auto* zone = dynamic_cast<TLayout*>(o))
            zone->OnClick = [&f, zone](TObject*) { AskBuyShopItem(f, zone->Tag()); };
    f.Button119->OnClick = [](TObject*) {
        OpenURL(AppSettings::WebSiteAddress() + QStringLiteral("/payment/"));
    };
}
