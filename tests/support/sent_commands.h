#pragma once
// Records what Net::SendCommand sends: a connection thread on a fake socket becomes the current
// connection for the recorder's life. Take() sends a marker command, waits until the thread has
// written it and returns the commands sent before it (token and length removed), so that "nothing
// was sent" is read without waiting on a timer.
#include "net/clientthread.h"
#include "net/connection.h"
#include "tests/support/connection_end.h"
#include "tests/support/shared_fake.h"
#include "tests/support/test_env.h"

#include <QStringList>

#include <memory>

class SentCommands {
public:
    SentCommands() {
        auto* thread = new TClientThread([f = Fake] { return std::make_unique<SharedFake>(f); });
        thread->SetTargets({{QStringLiteral("127.0.0.1"), TIpVersion::V4}});
        thread->OnConnected = [this](TClientThread*) { FConnected = true; };
        thread->OnDisconnected = [](TClientThread* s) {
            if (Net::ClientThread == s) Net::ClientThread = nullptr;
        };
        Net::ClientThread = thread;
        thread->Start();
        Ok = WaitFor([this] { return FConnected; });
    }
    ~SentCommands() { CloseConnectionAndWait(); }
    SentCommands(const SentCommands&) = delete;
    SentCommands& operator=(const SentCommands&) = delete;

    // The commands sent since the last Take, in order. Empty on a time-out too: check Ok.
    QStringList Take() {
        const QString marker = QStringLiteral("TestMarker|%1|").arg(++FMarkers);
        Net::SendCommand(marker);
        if (!WaitFor([&] { return Fake->Written().contains(marker); })) {
            Ok = false;
            return {};
        }
        // Up to the marker's end: a command written after it belongs to the next Take.
        const QString written = Fake->Written();
        const qsizetype end = written.indexOf(marker, FTaken) + marker.size();
        QStringList commands = Parse(written.mid(FTaken, end - FTaken));
        FTaken = end;
        commands.removeLast();  // the marker
        return commands;
    }

    std::shared_ptr<FakeTcpClient> Fake = std::make_shared<FakeTcpClient>();
    bool Ok = false;

private:
    // "L|token|command" frames one after another; L counts the characters after its bar.
    static QStringList Parse(const QString& text) {
        QStringList out;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype bar = text.indexOf(u'|', pos);
            if (bar < 0) break;
            const qsizetype length = text.mid(pos, bar - pos).toLongLong();
            const QString frame = text.mid(bar + 1, length);
            out << frame.mid(frame.indexOf(u'|') + 1);
            pos = bar + 1 + length;
        }
        return out;
    }
    bool FConnected = false;
    int FMarkers = 0;
    qsizetype FTaken = 0;
};
