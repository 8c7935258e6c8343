#pragma once
// The game connection's TCP client: blocking calls made from the connection thread (no event
// loop), Windows-1251 text both ways. QtTcpClient is the real one on QTcpSocket; FakeTcpClient
// lets tests script connects, input and failures without a socket.
//
// Errors are exceptions whose ClassName() the caller compares:
//   EIdConnClosedGracefully  the peer closed the connection cleanly;
//   EIdSocketError           any other failure, with the platform's message ("Connection refused");
//   EIdResolveError          (an EIdSocketError) a host name that does not resolve for the family;
//   EIdClosedByUs            Abort() was called: the caller closed the connection itself.
#include "platform/exceptions.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

KORVALEND_EXCEPTION(EIdException, Exception);
KORVALEND_EXCEPTION(EIdConnClosedGracefully, EIdException);
KORVALEND_EXCEPTION(EIdSocketError, EIdException);
KORVALEND_EXCEPTION(EIdResolveError, EIdSocketError);
KORVALEND_EXCEPTION(EIdClosedByUs, EIdException);

enum class TIpVersion { V4, V6 };

class ITcpClient {
public:
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kReadTimeoutMs = 100;

    virtual ~ITcpClient() = default;
    // Resolves host for that IP version only and connects within kConnectTimeoutMs.
    virtual void Connect(const QString& host, quint16 port, TIpVersion version) = 0;
    virtual bool Connected() const = 0;
    // True when input is buffered or arrives within ms (negative: the read time-out). Raises when
    // the connection has ended and nothing is left to read.
    virtual bool WaitForData(int ms = -1) = 0;
    // All buffered input, decoded from Windows-1251; empty when none.
    virtual QString ReadAllText() = 0;
    // Writes the whole text encoded as Windows-1251 ("?" for what it cannot represent).
    virtual void Write(const QString& text) = 0;
    // Closes the socket at once, without a farewell to the peer.
    virtual void Disconnect() = 0;
    virtual void ClearInput() = 0;
    // Thread-safe, from any thread: the current and every later blocking call raises EIdClosedByUs
    // at once. The client stays aborted.
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;
};

using TcpClientFactory = std::function<std::unique_ptr<ITcpClient>()>;
std::unique_ptr<ITcpClient> CreateQtTcpClient();

class QTcpSocket;

class QtTcpClient : public ITcpClient {
public:
    QtTcpClient();
    ~QtTcpClient() override;

    void Connect(const QString& host, quint16 port, TIpVersion version) override;
    bool Connected() const override;
    bool WaitForData(int ms = -1) override;
    QString ReadAllText() override;
    void Write(const QString& text) override;
    void Disconnect() override;
    void ClearInput() override;
    void Abort() override;
    bool Aborted() const override { return FAborted; }

private:
    enum class Ready { Yes, TimedOut };
    // Waits until the socket is readable (or writable) or Abort() is called; raises EIdClosedByUs.
    Ready Poll(bool forWrite, int ms);
    void ThrowIfAborted() const;
    [[noreturn]] void ThrowSocketError();

    std::unique_ptr<QTcpSocket> FSocket;
    int FWakeFd = -1;  // eventfd that Abort() signals
    std::atomic<bool> FAborted{false};
};

// A scripted client. The test side (any thread) queues what the next connects do and what input
// arrives; the client side records every connect attempt and everything written.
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
    QWaitCondition FChanged;
    std::deque<Outcome> FOutcomes;
    std::deque<Event> FEvents;
    QList<Attempt> FAttempts;
    QStringList FWrites;
    bool FConnected = false;
    bool FDisconnected = false;
    bool FAborted = false;
};
