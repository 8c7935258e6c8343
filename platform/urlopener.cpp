#include "platform/urlopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
UrlOpener::Hook& CurrentHook() {
    static UrlOpener::Hook hook;
    return hook;
}
}  // namespace

bool UrlOpener::Open(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only web pages: a file: or other scheme would open or run something local.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty())
        return false;
    if (const Hook& hook = CurrentHook()) return hook(url.toString());
    return QDesktopServices::openUrl(url);
}

void UrlOpener::SetHook(Hook hook) {
    CurrentHook() = std::move(hook);
}
