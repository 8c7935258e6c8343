#include "platform/exceptions.h"

QString ExceptionText(const std::exception& e) {
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->ClassName() + QStringLiteral(": ") + ex->Message();
    return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
}

QString BoundedReportText(const QString& text) {
    constexpr qsizetype kMost = 1000;
    if (text.size() <= kMost) return text;
    // A surrogate pair is not cut in two.
    const qsizetype cut = text[kMost - 2].isHighSurrogate() ? kMost - 2 : kMost - 1;
    return text.left(cut) + u'…';
}
