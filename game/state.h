#pragma once
// The state of the player's character and of the pending interface modes: plain records and
// globals beside the main form. Server messages write them, the status refresh and the screens read
// them. Main thread only; nothing here is locked.
#include "net/commands.h"
#include "platform/exceptions.h"
#include "ui/strings.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TAudioManager;
class TFloatAnimation;
class TImage;
class TLayout;
class TStringList;
class TText;

// A fixed array indexed from Lo to Hi, as the server numbers slots and effect entries. An index
// outside the range raises instead of touching memory that is not there.
template <class T, int Lo, int Hi>
class TRangeArray {
public:
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr bool InRange(int64_t i) { return i >= Lo && i <= Hi; }
    T& operator[](int64_t i) { return FItems[Check(i)]; }
    const T& operator[](int64_t i) const { return FItems[Check(i)]; }
    T* begin() { return FItems.data(); }
    T* end() { return FItems.data() + FItems.size(); }
    const T* begin() const { return FItems.data(); }
    const T* end() const { return FItems.data() + FItems.size(); }

private:
    static size_t Check(int64_t i) {
        if (!InRange(i))
            throw EArgumentOutOfRangeException(
                QStringLiteral("Index %1 is outside %2..%3").arg(i).arg(Lo).arg(Hi));
        return static_cast<size_t>(i - Lo);
    }
    std::array<T, Hi - Lo + 1> FItems{};
};

// An item as a slot holds it and the item messages give it.
struct TItemValues {
    int32_t Item = 0;  // 0 or -1: empty
    int64_t Count = 0;
    int32_t Enchant = 0;
    QString Name;
    QString Hint;
    bool operator==(const TItemValues&) const = default;
};

// One item slot. The controls are made at the first game start and belong to the form; the weak
// references go empty if the form is freed first.
struct TSlot : TItemValues {
    QPointer<TImage> Image;  // none for slots 103..120
    int64_t CD = 0;          // cooldown seconds left
    int64_t LastUse = 0;
    QPointer<TText> CountLabel;
    QPointer<TText> CountLabel2;
    QPointer<TLayout> CDLayout;
    QPointer<TText> CDTime;
    QPointer<TText> CDSec;
    QPointer<TImage> CDEffect;
};

constexpr int kSlotCount = 373;
// The items whose use lets the player change the nick or the class.
constexpr int32_t kNickChangeItem = 304;
constexpr int32_t kClassChangeItem = 303;
constexpr int kBuffCount = 50;
constexpr int kBuffVisualCount = 28;

// One running effect timer; ID 0 is a free entry.
struct TBuff {
    int32_t ID = 0;
    int32_t Secs = 0;
};

// One effect icon of the effect panel; ID 0 is a free icon.
struct TBuffVisual {
    QPointer<TImage> Image;
    int32_t ID = 0;
    int32_t Secs = 0;
    QPointer<TText> TimeLabel;
};

// One hit pop-up: its picture and the two animations that move and fade it. The animations are
// the picture's children: valid while Image is.
struct TAnimation {
    QPointer<TImage> Image;
    TFloatAnimation* PosistionAnimation = nullptr;  // "Position.Y"
    TFloatAnimation* OpacityAnimation = nullptr;    // "Opacity"
};

struct THero {
    int64_t Str = 0;
    int64_t Dex = 0;
    int64_t Int = 0;
    int64_t Def = 0;
    int64_t HP = 0;
    int64_t MP = 0;
    int64_t HPMax = 0;
    int64_t MPMax = 0;
    int64_t Silver = 0;
    int64_t Lvl = 0;
    int64_t Shop = 0;
    int64_t TimeMorf = 0;
    int64_t TimeSpeed = 0;
    int64_t TimePremium = 0;
    int64_t TimeBD = 0;
    int64_t Exp = 0;
    int64_t ExpNeed = 0;
    int64_t BanChat = 0;
    int32_t ClassType = 0;
    int32_t Rating = 0;
    QString NickName;
    QString GroupLeader;
    // Part of the record and shown on the character panel after its label, but no message fills it.
    QString Guild;
    TRangeArray<TSlot, 1, kSlotCount> Slot;
    TRangeArray<TBuff, 1, kBuffCount> Buff;
    TRangeArray<TBuffVisual, 1, kBuffVisualCount> BuffVisual;
    QString CurrentQuest;  // empty or "Текущий квест": none
};

using TProc = std::function<void()>;

// The currency symbol of the user's locale.
QString DefaultCurrencySymbol();

// The constant name of the premium shop's picture.
extern const QString ShopPictureFile;

// What one session of play leaves behind and the next must not inherit: the pending item
// selection, the armed enchant, the trade pick, the fight lock, the picked and asking players'
// nicks. ResetSession assigns a fresh one (`= {}`), so a member added here is reset without
// further code.
struct TSessionState {
    // The slot of an enchant item waiting for its target slot; -1 none.
    int32_t EnchantSource = -1;
    // The pending item selection: the slot picked for an action, -1 (or 0) when none, and the
    // move mode of the next slot tap.
    int32_t SelectedId = -1;
    bool MoveMode = false;
    bool PvPActive = false;
    // Own trade cell (1..12) waiting for an inventory item; -1 none.
    int32_t TradePickSlot = -1;
    QString PickedNick;
    QString TradePartnerNick;
    QString InviterNick;
};

// Every game global that a session changes, with its value at program load. ResetGameState assigns
// a fresh one, so a member added here is reset without further code.
struct TGameState {
    THero Hero;
    TSessionState Session;
    // Unread lines of the five chat pages; like the pages, they outlive a session.
    int32_t UnreadGlobal = 0, UnreadTrade = 0, UnreadSystem = 0, UnreadGroup = 0, UnreadPersonal = 0;
    int32_t AuctionMode = 1, AuctionBuyMode = 1;
    int32_t AuctionPageCount = 1, AuctionBuyPageCount = 1;
    QString AuctionSearchText, AuctionBuySearchText;
    // The rows of the offers' and of the orders' grid as decoded, row r at [r - 1]; none: empty.
    std::array<std::optional<Commands::TAuctionEntry>, 5> AuctionEntries, AuctionBuyEntries;
    // What the Yes/OK and No buttons of the notice and question panel run.
    TProc ConfirmYesProc, ConfirmNoProc;
    TRangeArray<TAnimation, 1, 10> HitPopups;
    TAnimation HitTemplate, MissTemplate, CritTemplate, BiffTemplate;
    // The sound manager, made at the game start; every sound is played through it.
    std::unique_ptr<TAudioManager> SoundPlayer;
    int64_t MusicTicks = 0;
    // The item-name list of the buy-order form.
    std::unique_ptr<TStringList> ItemNames = std::make_unique<TStringList>();
    // Currency symbol of the program's number formatting (emptied at the start of play).
    QString CurrencyString = DefaultCurrencySymbol();
    // While the game start sets the settings switches: their handlers send nothing.
    bool ServerSetsSwitches = false;

    TGameState();
    ~TGameState();
    TGameState(TGameState&&) noexcept;
    TGameState& operator=(TGameState&&) noexcept;
};

extern TGameState Game;

// The game's own names for the members of Game.
inline THero& Hero = Game.Hero;
inline int32_t& EnchantSource = Game.Session.EnchantSource;
inline int32_t& SelectedId = Game.Session.SelectedId;
inline bool& MoveMode = Game.Session.MoveMode;
inline bool& PvPActive = Game.Session.PvPActive;
inline int32_t& TradePickSlot = Game.Session.TradePickSlot;
inline QString& PickedNick = Game.Session.PickedNick;
inline int32_t& AuctionMode = Game.AuctionMode;
inline int32_t& AuctionBuyMode = Game.AuctionBuyMode;
inline int32_t& AuctionPageCount = Game.AuctionPageCount;
inline int32_t& AuctionBuyPageCount = Game.AuctionBuyPageCount;
inline QString& AuctionSearchText = Game.AuctionSearchText;
inline QString& AuctionBuySearchText = Game.AuctionBuySearchText;
inline TProc& ConfirmYesProc = Game.ConfirmYesProc;
inline TProc& ConfirmNoProc = Game.ConfirmNoProc;
inline TRangeArray<TAnimation, 1, 10>& HitPopups = Game.HitPopups;
inline TAnimation& HitTemplate = Game.HitTemplate;
inline TAnimation& MissTemplate = Game.MissTemplate;
inline TAnimation& CritTemplate = Game.CritTemplate;
inline TAnimation& BiffTemplate = Game.BiffTemplate;
inline QString& TradePartnerNick = Game.Session.TradePartnerNick;
inline std::unique_ptr<TAudioManager>& SoundPlayer = Game.SoundPlayer;
inline int64_t& MusicTicks = Game.MusicTicks;
inline int32_t& UnreadGlobal = Game.UnreadGlobal;
inline int32_t& UnreadTrade = Game.UnreadTrade;
inline int32_t& UnreadSystem = Game.UnreadSystem;
inline int32_t& UnreadGroup = Game.UnreadGroup;
inline int32_t& UnreadPersonal = Game.UnreadPersonal;
inline QString& InviterNick = Game.Session.InviterNick;
inline std::unique_ptr<TStringList>& ItemNames = Game.ItemNames;
inline QString& CurrencyString = Game.CurrencyString;
inline bool& ServerSetsSwitches = Game.ServerSetsSwitches;

// Plays a sound by name through the sound manager; silent before the game start made it.
void PlayGameSound(const QString& name);

// Whether the character has a quest: Hero.CurrentQuest names one, it is neither empty nor
// "Текущий квест".
bool HasCurrentQuest();

// No slot selected and no move pending; an armed enchant and a trade pick stay. The dimmers, the
// quest screen, the login and registration screens, a premium purchase and the slot dialog's
// commands drop only this. (ResetSession in game/session.h drops the rest of a session.)
void ClearSelection();

// The selection and the armed enchant too: what a slot tap that acts, and Back on the slot
// dialog, leave.
void ClearSelectionAndEnchant();

// Puts every value above back to its value at program load: the sound manager is freed, the lists
// are new and empty, control references are dropped (the controls stay with the form). For a fresh
// session in one process.
void ResetGameState();
