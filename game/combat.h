#pragma once
// The fight: the target panel, hits and their pop-ups, kills and the gains they bring.
#include <QString>

class TForm1;
class TImage;

// The target panel as before any target: no name, an empty bar, hidden.
void ClearTarget(TForm1& f);

// A free pop-up (faded out) takes a copy of the picture and rises from above the target panel
// while it fades, within 0.4 s. None free, none made yet (before the game start) or no picture:
// none shows.
void ShowPopup(const TForm1& f, const TImage* picture);

// The mob's name in a kill line: after the first "[" (or from the start when there is none) up to
// two characters before the first "(" after it, so the blank before the bracket is dropped;
// empty when there is no "(".
QString MobNameOf(const QString& text);
