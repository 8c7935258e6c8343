#include "ui/editorcontrol.h"

QString BoxStyleSheet(const QString& widgetClass, int horizontalPadding) {
    return QStringLiteral(
               "%1 { background: #14100D; color: white; border: 1px solid #8C6D23; border-radius: 4px;"
               " padding: 1px %2px; }"
               "%1:focus { border-color: #D4AF37; }")
        .arg(widgetClass)
        .arg(horizontalPadding);
}
