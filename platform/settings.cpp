#include "platform/settings.h"

#include <QByteArray>
#include <QtGlobal>

namespace AppSettings {
namespace {

QString Env(const char* name, const char* fallback) {
    QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : QString::fromUtf8(v);
}

quint16 Port(const char* name, quint16 fallback) {
    bool ok = false;
    uint v = qEnvironmentVariable(name).toUInt(&ok);
    return ok && v > 0 && v <= 65535 ? static_cast<quint16>(v) : fallback;
}

int PositiveInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

}  // namespace

QString GameServerHost() {
    return Env("KORVALEND_GAME_SERVER_HOST", KORVALEND_DEFAULT_GAME_SERVER_HOST);
}
QString GameServerAddressV4() {
    return Env("KORVALEND_GAME_SERVER_ADDRESS_V4", KORVALEND_DEFAULT_GAME_SERVER_ADDRESS_V4);
}
QString GameServerAddressV6() {
    return Env("KORVALEND_GAME_SERVER_ADDRESS_V6", KORVALEND_DEFAULT_GAME_SERVER_ADDRESS_V6);
}
QString WebSiteAddress() {
    return Env("KORVALEND_WEB_SITE_ADDRESS", KORVALEND_DEFAULT_WEB_SITE_ADDRESS);
}
QString UpdateHost() {
    return Env("KORVALEND_UPDATE_HOST", KORVALEND_DEFAULT_UPDATE_HOST);
}
quint16 GamePort() {
    return 26502;
}
quint16 UpdateHttpsPort() {
    return Port("KORVALEND_UPDATE_HTTPS_PORT", 443);
}
quint16 UpdateHttpPort() {
    return Port("KORVALEND_UPDATE_HTTP_PORT", 80);
}
int UpdateDownloadTimeoutMs() {
    return PositiveInt("KORVALEND_UPDATE_DOWNLOAD_TIMEOUT_MS", 30000);
}
int UpdateListTimeoutMs() {
    return PositiveInt("KORVALEND_UPDATE_LIST_TIMEOUT_MS", 200000);
}
QString ExtraCaCertificates() {
    return qEnvironmentVariable("KORVALEND_EXTRA_CA_CERTS");
}

}  // namespace AppSettings
