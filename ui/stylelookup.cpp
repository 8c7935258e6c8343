#include "ui/stylelookup.h"

#include "ui/control.h"

void ApplyStylesRecursive(TFmxObject* object) {
    // Only styled controls do anything on ApplyStyleLookup; the others keep the empty default.
    if (auto* control = dynamic_cast<TControl*>(object)) control->ApplyStyleLookup();
    // The count is taken once; a child list that shrinks on the way ends the walk early.
    const int count = object->ChildrenCount();
    for (int i = 0; i < count && i < object->ChildrenCount(); ++i)
        if (dynamic_cast<TControl*>(object->Children(i))) ApplyStylesRecursive(object->Children(i));
}
