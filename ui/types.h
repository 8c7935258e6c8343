#pragma once
// Plain value types and event signatures shared by every control.
#include <QChar>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TObject;

using TAlphaColor = std::uint32_t;  // 0xAARRGGBB
namespace TAlphaColors {
constexpr TAlphaColor Null = 0x00000000;
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Yellow = 0xFFFFFF00;
constexpr TAlphaColor Gray = 0xFF808080;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Green = 0xFF008000;
}  // namespace TAlphaColors
inline QColor ToQColor(TAlphaColor c) {
    return QColor::fromRgba(c);
}

enum class TAlignLayout {
    None,
    Top,
    Bottom,
    Left,
    Right,
    MostTop,
    MostBottom,
    MostLeft,
    MostRight,
    Client,
    Contents,
    Center,
    VertCenter,
    HorzCenter,
    Horizontal,
    Vertical,
    Scale,
    Fit
};

enum class TTextAlign { Center, Leading, Trailing };
enum class TTextTrimming { None, Character, Word };
enum class TMouseButton { Left, Right, Middle };
enum class TOrientation { Horizontal, Vertical };

// Keyboard and mouse modifier state.
struct TShiftState {
    bool Shift = false, Alt = false, Ctrl = false, Left = false, Right = false, Middle = false;
    bool Empty() const { return !Shift && !Alt && !Ctrl && !Left && !Right && !Middle; }
};

// Left, top, right, bottom: a control's margins or a parent's padding.
struct TBounds {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TBounds&) const = default;
};

// Virtual key codes the handlers compare with.
namespace vk {
constexpr quint16 Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, Left = 37, Up = 38, Right = 39,
                  Down = 40, Delete = 46, HardwareBack = 137;
}

// Gesture identifiers: standard swipes and the interactive long tap.
namespace gesture {
constexpr int None = 0, Left = 1, Right = 2, Up = 3, Down = 4, LongTap = 264;
}
enum class TInteractiveGesture { LongTap };

struct TGestureEventInfo {
    int GestureID = gesture::None;
    QPointF Location;  // in the receiving control's coordinates
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TKeyEvent = std::function<void(TObject* Sender, quint16& Key, QChar& KeyChar, TShiftState Shift)>;
using TTapEvent = std::function<void(TObject* Sender, const QPointF& Point)>;
using TGestureEvent = std::function<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;
using TItemClickEvent = std::function<void(TObject* Sender, class TListBoxItem* Item)>;
