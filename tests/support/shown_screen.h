#pragma once
// Shows a control's screen for a paint: the control and every hidden ancestor.
#include "ui/control.h"

#include <vector>

// The ones it had to show, to be hidden again.
inline std::vector<TControl*> ShowWithAncestors(TControl* c) {
    std::vector<TControl*> shown;
    for (TControl* at = c; at; at = at->ParentControl())
        if (!at->Visible()) {
            at->SetVisible(true);
            shown.push_back(at);
        }
    return shown;
}
