#pragma once
// Binds the form's handlers that the game logic owns: creation and destruction, the receive pump,
// the start-up tick, the dimmers and the notice panel's buttons.
class TForm1;

void BindGameForm(TForm1& form);
