// The settings line: the five switches the server keeps, sent together, and their local effect on
// the music and the sounds. Sent after each change of a switch and at the game start.
#include "form/form1.h"
#include "game/state.h"
#include "media/audiomanager.h"
#include "net/commands.h"
#include "net/connection.h"
#include "ui/mediaplayer.h"
#include "ui/switch.h"

void TForm1::ApplySoundSwitches() {
    // The track runs on silently: switching the music on again needs no restart.
    MediaPlayer1->SetVolume(Switch6->IsChecked() ? 1.0f : 0.0f);
    if (SoundPlayer) {
        if (Switch7->IsChecked())
            SoundPlayer->UnMute();
        else
            SoundPlayer->Mute();
    }
}

void TForm1::SendSettings() {
    ApplySoundSwitches();
    Net::SendCommand(Commands::Settings({.Music = Switch6->IsChecked(),
                                         .Sounds = Switch7->IsChecked(),
                                         .RefuseGroups = Switch2->IsChecked(),
                                         .NoAnimation = Switch4->IsChecked(),
                                         .RefuseTrades = Switch3->IsChecked()}));
}
