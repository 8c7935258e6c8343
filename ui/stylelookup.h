#pragma once
// The style lookup of a whole control tree.

class TFmxObject;

// Applies the style lookup again to every styled control from object down, in child order.
void ApplyStylesRecursive(TFmxObject* object);
