#pragma once
// A scripted TCP client for tests. The test side (any thread) queues what the next connects do and
// what input arrives; the client side records every connect attempt and everything written.
#include "platform/tcpclient.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <deque>

class FakeTcpClient : public ITcpClient {
public:
    struct Attempt {
        QString host;
        quint16 port;
        TIpVersion version;
    };

    // Test side. A connect with no queued outcome succeeds.
    void FailNextConnect(const QString& message, bool unresolved = false);
    void SucceedNextConnect();
    void PushInput(const QString& text);
    void PushGracefulClose();
    void PushError(const QString& message);
    QList<Attempt> Attempts() const;
    QString Written() const;     // everything written so far
    QStringList Writes() const;  // one entry per Write call
    bool WasDisconnected() const;
    int Wakes() const;  // Wake calls so far
    // Blocks (serving no events) until count writes were made or the bound ran out.
    bool WaitForWrites(qsizetype count, int timeoutMs) const;
    // Waits for data ignore their time-out: only input, an end, Wake or Abort ends them, so that
    // a test sees the loop move only because of the event it gave.
    void SetEndlessWaits();

    // Client side.
    void Connect(const QString& host, quint16 port, TIpVersion version) override;
    bool Connected() const override;
    bool WaitForData(int ms = -1) override;
    QString ReadAllText() override;
    void Write(const QString& text) override;
    void Disconnect() override;
    void ClearInput() override;
    void Abort() override;
    bool Aborted() const override;
    void Wake() override;

private:
    struct Event {
        enum Kind { Input, Close, Error } kind;
        QString text;
    };
    struct Outcome {
        bool ok;
        QString message;
        bool unresolved;
    };
    void ThrowPendingEnd();  // with FLock held: raises the queued close or error at the head

    mutable QMutex FLock;
    mutable QWaitCondition FChanged;
    std::deque<Outcome> FOutcomes;
    std::deque<Event> FEvents;
    QList<Attempt> FAttempts;
    QStringList FWrites;
    bool FConnected = false;
    bool FDisconnected = false;
    bool FAborted = false;
    bool FWoken = false;
    int FWakes = 0;
    bool FEndlessWaits = false;
};
