// Screen switching: every screen is a layout of the main form, shown or hidden in place.
#include "form/form1.h"

#include <algorithm>
#include <iterator>

void TForm1::ShowScreen(TLayout* parent, TLayout* screen) {
    // Drawn over the screens and placed by the status refresh, whatever parent is switched.
    const TLayout* const overlays[] = {
        BuffPanel, Q, F8, MonsterPanel, UsePanel, LeftMenuButton, RightMenuButton, MainLayout, Layout312};
    for (TComponent* c : ComponentList()) {
        auto* layout = dynamic_cast<TLayout*>(c);
        if (!layout || layout->Parent() != parent) continue;
        if (std::find(std::begin(overlays), std::end(overlays), layout) != std::end(overlays)) continue;
        // Only the direct children change: an inner screen keeps its own flag for the next visit.
        layout->SetVisible(layout == screen);
    }
    MonsterPanel->SetVisible(false);
}
