#pragma once
// The game connection's TCP client: blocking calls made from the connection thread (no event
// loop), Windows-1251 text both ways. QtTcpClient is the real one on QTcpSocket.
//
// Errors are exceptions whose ClassName() the caller compares:
//   EIdConnClosedGracefully  the peer closed the connection cleanly;
//   EIdSocketError           any other failure, with the platform's message ("Connection refused");
//   EIdResolveError          (an EIdSocketError) a host name that does not resolve for the family;
//   EIdClosedByUs            Abort() was called: the caller closed the connection itself.
#include "platform/exceptions.h"

#include <QString>

#include <atomic>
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
    // True when input is buffered or arrives within ms (negative: the read time-out); false at
    // once after a Wake. Raises when the connection has ended and nothing is left to read.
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
    // Thread-safe, from any thread: the current wait for data, or the next one, ends at once. Wakes
    // given before a wait add up to one.
    virtual void Wake() = 0;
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
    void Wake() override;

private:
    enum class Ready { Yes, TimedOut, Woken };
    // Waits until the socket is readable (or writable), Abort() is called (raises EIdClosedByUs)
    // or, when wakeable, Wake() is called.
    Ready Poll(bool forWrite, int ms, bool wakeable = false);
    void ThrowIfAborted() const;
    [[noreturn]] void ThrowSocketError();

    std::unique_ptr<QTcpSocket> FSocket;
    int FAbortFd = -1;  // eventfd that Abort() signals
    int FWakeFd = -1;   // eventfd that Wake() signals; only waits for data watch it
    std::atomic<bool> FAborted{false};
};
