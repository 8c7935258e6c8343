#include "game/state.h"

#include "ui/strings.h"

#include <QLocale>

THero Hero;
int32_t EnchantSource = -1;
int32_t SelectedId = -1;
bool MoveMode = false;
bool PvPActive = false;
int32_t TradePickSlot = -1;
QString PickedNick;
int32_t AuctionMode = 1, AuctionBuyMode = 1;
int32_t AuctionPageCount = 1, AuctionBuyPageCount = 1;
QString AuctionSearchText, AuctionBuySearchText;
TProc ConfirmYesProc, ConfirmNoProc;
TRangeArray<TAnimation, 1, 10> HitPopups;
TAnimation HitTemplate, MissTemplate, CritTemplate, BiffTemplate;
const QString ShopPictureFile = QStringLiteral("Shop22.jpg");
QString TradePartnerNick;
TAudioManager* SoundPlayer = nullptr;
int64_t MusicTicks = 0;
int32_t UnreadGlobal = 0, UnreadTrade = 0, UnreadSystem = 0, UnreadGroup = 0, UnreadPersonal = 0;
QString InviterNick;
TStringList* ItemNames = nullptr;
QString CurrencyString = QLocale().currencySymbol();

void ResetGameState() {
    Hero = THero();
    EnchantSource = -1;
    SelectedId = -1;
    MoveMode = false;
    PvPActive = false;
    TradePickSlot = -1;
    PickedNick.clear();
    AuctionMode = AuctionBuyMode = 1;
    AuctionPageCount = AuctionBuyPageCount = 1;
    AuctionSearchText.clear();
    AuctionBuySearchText.clear();
    ConfirmYesProc = nullptr;
    ConfirmNoProc = nullptr;
    HitPopups = {};
    HitTemplate = MissTemplate = CritTemplate = BiffTemplate = TAnimation();
    TradePartnerNick.clear();
    MusicTicks = 0;
    UnreadGlobal = UnreadTrade = UnreadSystem = UnreadGroup = UnreadPersonal = 0;
    InviterNick.clear();
    if (ItemNames) ItemNames->Clear();
}
