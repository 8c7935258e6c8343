#pragma once
// The player's actions: each screen family binds its own handlers; BindScreens binds them all,
// with the game logic's, to a newly created main form.
#include <vector>

class TAction;
class TFmxObject;
class TForm1;

void BindLoginScreens(TForm1& form);
void BindSettingsScreen(TForm1& form);
void BindTravelScreens(TForm1& form);
void BindMenuScreens(TForm1& form);
void BindTargetZones(TForm1& form);
void BindTradeScreen(TForm1& form);
void BindSlotInput(TForm1& form);
void BindSlotDialog(TForm1& form);
void BindAuctionScreens(TForm1& form);
void BindShopScreens(TForm1& form);
void BindBackKey(TForm1& form);
void BindChatPanel(TForm1& form);
void BindSocialScreens(TForm1& form);

// A tap that ends a flick belongs to the scroll: the scroll box that holds the control still glides.
bool InGlidingList(TFmxObject* control);

// The pictures of the trader's goods, each named by its item id; loaded before the shop is shown.
void LoadGoodsPictures(TForm1& form);

// The actions that take the player somewhere: the village screens, the 81 locations, the bag.
std::vector<TAction*> TravelActions(TForm1& form);

void BindScreens(TForm1& form);
