#pragma once
// The main view's size and the overlays floating on it, shared by the game start and the status
// refresh. Positions are in the main view's coordinates unless a control sits in the quick bar.
class TForm1;

// The main view fills the window's width above the status strip and the quick bar; the chat sits
// under it only when the window is higher than wide (a square counts as high). withSplitter: the
// splitter under the chat is left room too (the refresh does; the game start does not).
void FitMainView(TForm1& f, bool withSplitter);
// The effect icons top right, the single slots and the drawer buttons at the left and right edges.
void PlaceEdgeControls(TForm1& f);
// The single slots in the main view's bottom corners, the drawer buttons above them.
void PlaceCornerHeights(TForm1& f);
// The quick bar, the target panel and the silver label centred at the bottom, the label above the
// target panel while that is up.
void PlaceBottomCentre(TForm1& f);
