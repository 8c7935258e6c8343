#pragma once
// Game globals that the start-up and the connection already need. Main thread only.
#include <QString>

class TStringList;

// The pending item selection: the slot picked for an action, -1 when none, and the move mode.
extern int SelectedId;
extern bool MoveMode;

// The item-name list of the buy-order form; created when the main form is created.
extern TStringList* ItemNames;

// Currency symbol of the program's number formatting (emptied at the start of play).
extern QString CurrencyString;
