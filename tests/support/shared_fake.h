#pragma once
// A TCP client for the connection thread that forwards to one scripted fake, so that every attempt
// the thread makes plays the same script.
#include "tests/support/fake_tcp_client.h"

#include <memory>

class SharedFake : public ITcpClient {
public:
    explicit SharedFake(std::shared_ptr<FakeTcpClient> f) : F(std::move(f)) {}
    void Connect(const QString& host, quint16 port, TIpVersion version) override {
        F->Connect(host, port, version);
    }
    bool Connected() const override { return F->Connected(); }
    bool WaitForData(int ms) override { return F->WaitForData(ms); }
    QString ReadAllText() override { return F->ReadAllText(); }
    void Write(const QString& text) override { F->Write(text); }
    void Disconnect() override { F->Disconnect(); }
    void ClearInput() override { F->ClearInput(); }
    void Abort() override { F->Abort(); }
    bool Aborted() const override { return F->Aborted(); }
    void Wake() override { F->Wake(); }

private:
    std::shared_ptr<FakeTcpClient> F;
};
