#include "platform/exceptions.h"

QString ExceptionText(const std::exception& e) {
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->ClassName() + QStringLiteral(": ") + ex->Message();
    return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
}
