#pragma once
// One client connection: reads HTTP/1.x requests one after another (keep-alive or close) and
// answers each from the content folder, streaming file bodies as the socket drains.
#include "tools/updateserver/failrules.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

struct ServeConfig {
    QString ContentDir;
    const FailRules* Rules = nullptr;
    bool ListOnly = false;  // the HTTPS side serves the content list and nothing else
};

class HttpConnection : public QObject {
public:
    // Lives as a child of socket; both go when the peer disconnects.
    HttpConnection(QTcpSocket* socket, const ServeConfig& config);

private:
    void ProcessRequests();
    void Handle(const QByteArray& head);
    void Route(const QByteArray& target);
    void SendStatus(int status, const QByteArray& extraHeaders = {});
    void StartBody(const QString& path, const QByteArray& contentType, FailMode fail);
    void Pump();
    void PumpEndless();
    qint64 Pending() const;  // bytes handed to the socket and not yet sent
    void Trickle();
    void Finish(const QString& outcome = {});
    QString LogText(const QString& outcome) const;  // "request METHOD PATH -> STATUS BYTES..."
    void OnDisconnected();

    QTcpSocket* FSocket;
    const ServeConfig& FConfig;
    QByteArray FIn;

    // The response under way.
    bool FBusy = false;
    bool FKeepAlive = true;
    bool FHead = false;
    bool FStalled = false;
    bool FEndless = false;  // a body without a length, sent until the client goes
    QTimer FTrickle;        // one byte of the body at each tick
    QString FLogHead;       // "METHOD PATH"
    int FStatus = 0;
    QFile FFile;
    qint64 FToSend = 0;  // body bytes still to hand to the socket (up to the stall point)
    qint64 FSent = 0;
};
