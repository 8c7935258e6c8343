/*
 * Binds every screen family's handlers to one new main form, the game logic's first, then login,
 * settings, travel and the rest.
 */
#include "screens/screens.h"

#include "game/lifecycle.h"

void BindScreens(TForm1& form) {
    BindGameForm(form);
    BindLoginScreens(form);
    BindSettingsScreen(form);
    BindTravelScreens(form);
    BindMenuScreens(form);
    BindTargetZones(form);
    BindTradeScreen(form);
    BindSlotInput(form);
    BindSlotDialog(form);
    BindAuctionScreens(form);
    BindShopScreens(form);
    BindBackKey(form);
    BindChatPanel(form);
    BindSocialScreens(form);
}
