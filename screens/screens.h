#pragma once
// The player's actions: each screen family binds its own handlers; BindScreens binds them all,
// with the game logic's, to a newly created main form.
class TForm1;

void BindLoginScreens(TForm1& form);
void BindSettingsScreen(TForm1& form);

void BindScreens(TForm1& form);
