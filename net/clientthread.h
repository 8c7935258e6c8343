#pragma once
// The connection thread: owns the socket, tries the four targets in order, then loops handing
// received text to the main thread and writing the queued frames. The loop sleeps until input
// arrives or SendData wakes it. Every hand-over to the main thread waits until the main thread has
// run it; the error comes before the disconnection.
#include "platform/exceptions.h"
#include "platform/tcpclient.h"
#include "platform/thread.h"

#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

class TClientThread;

// Guards every connection thread's send buffer; created once, never freed while the program runs.
QMutex& SendLock();

// The error that ends a connection whose send buffer outgrew its bound.
inline const QString SendOverrunMessage = QStringLiteral("Сервер не принимает отправленные данные");

struct TConnectTarget {
    QString Host;
    TIpVersion Version;
};

class TClientThread : public TThread {
public:
    using TNotify = std::function<void(TClientThread* Sender)>;
    using TOnData = std::function<void(TClientThread* Sender, const QString& AData)>;
    using TOnError = std::function<void(TClientThread* Sender, const Exception& AException)>;
    static constexpr qsizetype kMaxSendBuffer = 32 * 1024 * 1024;  // characters

    // Created suspended, as every TThread. Targets: host over IPv4, host over IPv6, the fixed IPv4
    // and IPv6 addresses (from the settings unless given).
    explicit TClientThread(TcpClientFactory factory = CreateQtTcpClient);
    ~TClientThread() override;

    void SetTargets(std::vector<TConnectTarget> targets) { FTargets = std::move(targets); }
    static std::vector<TConnectTarget> DefaultTargets();

    // Under SendLock: appends to the send buffer and wakes the loop, which writes it whole. Text
    // that would take the buffer past its bound is dropped with the rest, and the loop ends the
    // connection with SendOverrunMessage.
    void SendData(const QString& s);
    void SetSendLimit(qsizetype chars) { FSendLimit = chars; }  // before Start
    // From the main thread: closes the connection; the thread leaves its loop and reports its
    // disconnection once. A close of our own is not reported as the connection's error.
    void CloseConnection();
    // Also wakes the loop, which otherwise sleeps until the socket or SendData wakes it.
    void Terminate() override;

    TNotify OnConnected, OnDisconnected;
    TOnData OnData;
    TOnError OnError;

protected:
    void Execute() override;

private:
    TcpClientFactory FFactory;
    std::vector<TConnectTarget> FTargets;
    QString FData;
    QString FSendData;          // under SendLock
    bool FSendOverrun = false;  // under SendLock
    qsizetype FSendLimit = kMaxSendBuffer;
    QMutex FClientLock;  // guards FClient's existence for CloseConnection and SendData
    std::unique_ptr<ITcpClient> FClient;
    bool FClosing = false;  // under FClientLock
    bool Connect();
    void Loop();
    void FireError(const Exception& e);
};
