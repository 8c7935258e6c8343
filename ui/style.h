#pragma once
// The default look of the drawn controls: dark fantasy with gold accents. Only the handful of
// values that several controls share; a control's own properties override them.
#include "ui/types.h"

namespace Style {
constexpr TAlphaColor Gold = 0xFFD4AF37;        // borders, bars, highlights
constexpr TAlphaColor GoldDark = 0xFF8C6D23;    // pressed borders, bar shading
constexpr TAlphaColor PanelFill = 0xD8161210;   // dark translucent panel background
constexpr TAlphaColor FaceTop = 0xFF3B3026;     // button gradient, top
constexpr TAlphaColor FaceBottom = 0xFF1C1611;  // button gradient, bottom
constexpr TAlphaColor Track = 0xFF14100D;       // progress track
constexpr TAlphaColor Disabled = 0xFF6A655E;    // greyed text and borders
constexpr TAlphaColor Text = TAlphaColors::White;
constexpr float BorderWidth = 1;
constexpr float Radius = 4;
constexpr float FontSize = 12;  // pixels: layout stays the same on every screen
inline const char* FontFamily() {
    return "DejaVu Sans";
}
}  // namespace Style
