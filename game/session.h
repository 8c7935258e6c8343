#pragma once
// The reset between two sessions of play. Main thread only.
class TForm1;

// Everything that one session leaves behind goes back to how a first login finds it: the
// session's values (TSessionState), the trade window, the travel tree's fight lock, the target
// panel, the players list, the chat pages, the effects and the slots' cooldowns. Run when a
// connection ends and at a game start.
void ResetSession(TForm1& f);
