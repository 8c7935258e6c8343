#include "game/state.h"

#include "media/audiomanager.h"
#include "ui/strings.h"

#include <QLocale>

const QString ShopPictureFile = QStringLiteral("Shop22.jpg");

QString DefaultCurrencySymbol() {
    return QLocale().currencySymbol();
}

// Out of line: the sound manager and the string list are complete only here.
TGameState::TGameState() = default;
TGameState::~TGameState() = default;
TGameState::TGameState(TGameState&&) noexcept = default;
TGameState& TGameState::operator=(TGameState&&) noexcept = default;

TGameState Game;

void PlayGameSound(const QString& name) {
    if (SoundPlayer) SoundPlayer->PlaySound(name);
}

bool HasCurrentQuest() {
    return !Hero.CurrentQuest.isEmpty() && Hero.CurrentQuest != u"Текущий квест";
}

void ClearSelection() {
    SelectedId = -1;
    MoveMode = false;
}

void ClearSelectionAndEnchant() {
    EnchantSource = -1;
    ClearSelection();
}

void ResetGameState() {
    Game = TGameState();
}
