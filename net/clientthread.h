#pragma once
// The connection thread: owns the socket, tries the four targets in order, then loops handing
// received text to the main thread and writing the queued frames. The loop sleeps until input
// arrives or the text queued by one main-thread event wakes it. Every hand-over to the main thread
// waits until the main thread has run it; the error comes before the disconnection, which is
// reported exactly once however the body ends.
#include "platform/exceptions.h"
#include "platform/tcpclient.h"
#include "platform/thread.h"

#include <QMutex>
#include <QString>
#include <exception>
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

    // Under SendLock: appends to the send buffer, which the loop writes whole. Called on the main
    // thread, it wakes the loop once the event being handled there has ended, so that everything
    // the event queues leaves in one write; from another thread it wakes the loop at once. Text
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
    // Run on the connection thread itself as the body ends, after the disconnection report (also
    // when shut-down kept that report from running), just before the thread frees itself.
    TNotify OnEnded;

protected:
    void Execute() override;

private:
    TcpClientFactory FFactory;
    std::vector<TConnectTarget> FTargets;
    QString FData;
    QString FSendData;          // under SendLock
    bool FSendOverrun = false;  // under SendLock
    // Under SendLock: the thread while it lives, and whether a main-thread event has queued text
    // whose wake-up is still to come. Shared with that wake-up, which may run after the thread has gone.
    struct TWake {
        TClientThread* Thread;
        bool Pending = false;
    };
    std::shared_ptr<TWake> FWake = std::make_shared<TWake>(TWake{this});
    qsizetype FSendLimit = kMaxSendBuffer;
    QMutex FClientLock;  // guards FClient's existence for CloseConnection and SendData
    std::unique_ptr<ITcpClient> FClient;
    bool FClosing = false;  // under FClientLock
    bool Connect();
    void Loop();
    void End();
    void WakeClient();
    void FireError(const Exception& e);
    void FireError(std::exception_ptr error);
};
