#pragma once
// The one typed accessor for run-time settings: built-in defaults from the build, each overridden
// by an environment variable KORVALEND_<NAME>. Read them here, never with scattered getenv calls.
#include <QString>

namespace AppSettings {

QString GameServerHost();       // KORVALEND_GAME_SERVER_HOST
QString GameServerAddressV4();  // KORVALEND_GAME_SERVER_ADDRESS_V4
QString GameServerAddressV6();  // KORVALEND_GAME_SERVER_ADDRESS_V6
QString WebSiteAddress();       // KORVALEND_WEB_SITE_ADDRESS
QString UpdateHost();           // KORVALEND_UPDATE_HOST
quint16 GamePort();             // always 26502
quint16 UpdateHttpsPort();      // KORVALEND_UPDATE_HTTPS_PORT, default 443
quint16 UpdateHttpPort();       // KORVALEND_UPDATE_HTTP_PORT, default 80
// KORVALEND_UPDATE_DOWNLOAD_TIMEOUT_MS, default 30000: a download's connect time-out and its
// longest silence.
int UpdateDownloadTimeoutMs();
// KORVALEND_UPDATE_LIST_TIMEOUT_MS, default 200000: the content list's time-out, for its answer
// to start, for any silence in it and for its whole transfer.
int UpdateListTimeoutMs();
QString ExtraCaCertificates();  // KORVALEND_EXTRA_CA_CERTS: a PEM file, empty when unset

}  // namespace AppSettings
