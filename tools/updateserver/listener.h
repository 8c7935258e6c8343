#pragma once
// A listening socket that hands each accepted descriptor to a function, so that the HTTP side
// wraps it in a QTcpSocket and the HTTPS side in a QSslSocket that starts its handshake at once.
#include <QTcpServer>

#include <functional>

class Listener : public QTcpServer {
public:
    explicit Listener(std::function<void(qintptr)> accept) : FAccept(std::move(accept)) {}

protected:
    void incomingConnection(qintptr handle) override { FAccept(handle); }

private:
    std::function<void(qintptr)> FAccept;
};
