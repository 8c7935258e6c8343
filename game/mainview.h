#pragma once
// The main view's size and the overlays floating on it, shared by the game start and the status
// refresh. Positions are in the main view's coordinates unless a control sits in the quick bar.
class TForm1;

// The quick bar's row is the form's height of the bar; the drawer buttons keep this gap from the
// single slots.
constexpr float kQuickRowHeight = 48;
constexpr float kQuickRowGap = 4;
// An effect icon and its gap to the next, across and down: its time label, under the icon's
// lower half, takes the whole width, so that "59м." or "720ч." shows whole beside its neighbours.
constexpr float kEffectIconPitch = 32;
constexpr float kEffectIconSize = 24;

// Whether the quick bar, both single slots and both drawer buttons fit side by side in one row
// of that width. When they do not, they get a second row under the bar: nothing of the quick row
// floats over the main view's screens.
bool QuickRowFits(const TForm1& f, float width);
// The main view fills the window's width above the status strip and the quick bar (one row or
// two), its screens under the effects' strip; the chat sits under it only when the window is
// higher than wide (a square counts as high). withSplitter: the splitter under the chat is left
// room too (the refresh does; the game start does not).
void FitMainView(TForm1& f, bool withSplitter);
// The effect icons in rows from the top right corner leftwards, across the main view's width;
// the single slots at the quick row's ends, the drawer buttons just inside them.
void PlaceEdgeControls(TForm1& f);
// The quick bar centred in its row; the single slots and the drawer buttons in the same row, or
// in the second when one row is too narrow.
void PlaceQuickRow(TForm1& f);
// The target panel and the silver label centred at the bottom, the label above the target panel
// while that is up.
void PlaceBottomCentre(TForm1& f);
