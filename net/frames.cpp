#include "net/frames.h"

namespace Frames {

QString Frame(qint32 token, const QString& command) {
    QString rest = QString::number(token) + QLatin1Char('|') + command;
    return QString::number(rest.size()) + QLatin1Char('|') + rest;
}

}  // namespace Frames
