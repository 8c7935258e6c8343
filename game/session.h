#pragma once
// The reset between two sessions of play. Main thread only.
class TForm1;

// Everything that one session leaves behind goes back to how a first login finds it: the
// session's values (TSessionState: the selection, the armed enchant, the trade pick and the
// others), the trade window, the travel tree's fight lock, the target panel, the players list, the
// effects and the slots' cooldowns. The chat pages and their unread counts stay: they are the
// player's history. Run when a connection ends and at a game start.
void ResetSession(TForm1& f);
