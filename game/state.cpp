#include "game/state.h"

#include <QLocale>

int SelectedId = -1;
bool MoveMode = false;
TStringList* ItemNames = nullptr;
QString CurrencyString = QLocale().currencySymbol();
