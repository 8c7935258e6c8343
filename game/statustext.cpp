#include "game/statustext.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QString ChatBanLine(int64_t seconds) {
    // More than 1,000 hours counts as for ever.
    if (seconds > 3600000) return QStringLiteral("* Ваш чат заблокирован бессрочно. *");
    if (seconds > 60) {
        // The default rounding mode rounds halves to the even neighbour: 90 s and 150 s give 2.
        const auto minutes = static_cast<int64_t>(std::nearbyint(double(seconds) / 60.0));
        return QStringLiteral("* Ваш чат заблокирован на %1 мин. *").arg(minutes);
    }
    if (seconds > 0) return QStringLiteral("* Ваш чат заблокирован на %1 сек. *").arg(seconds);
    return QString();
}

QString LevelText(int64_t level, int64_t exp, int64_t expNeed) {
    double percent = double(exp) / double(expNeed) * 100.0;
    // Five significant digits, of which at most three after the point.
    const double magnitude = std::fabs(percent);
    const int intDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    if (intDigits > 5) {
        const double unit = std::pow(10.0, intDigits - 5);
        percent = std::round(percent / unit) * unit;
    }
    const int decimals = std::clamp(5 - intDigits, 0, 3);
    QString text = QString::number(percent, 'f', decimals);
    if (decimals < 3) text += (decimals == 0 ? QStringLiteral(".") : QString()) + QString(3 - decimals, u'0');
    text.replace(u'.', QLocale().decimalPoint());
    return QString::number(level) + QStringLiteral(" / ") + text + u'%';
}

QString MoneyText(int64_t amount, const QString& currencySymbol) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // An empty symbol would make the locale put in its own.
    if (currencySymbol.isEmpty()) return locale.toString(qlonglong(amount));
    return locale.toCurrencyString(qlonglong(amount), currencySymbol);
}

QString UnreadCaption(const QString& caption, int64_t unread) {
    if (unread <= 0) return caption;
    if (unread <= 9) return caption + u'(' + QString::number(unread) + u')';
    return caption + QStringLiteral("(9+)");
}

float BarWidth(int64_t value, int64_t maximum, int formWidth) {
    const double target = std::nearbyint(double(value) / double(maximum) * formWidth - 14.0);
    return float(std::clamp(target, 0.0, double(std::max(formWidth, 0))));
}
