#pragma once
// The fight: the target panel, hits and their pop-ups, kills and the gains they bring.
#include <QString>

// The mob's name in a kill line: after the first "[" (or from the start when there is none) up to
// two characters before the first "(" after it, so the blank before the bracket is dropped;
// empty when there is no "(".
QString MobNameOf(const QString& text);
