#include "tests/support/fake_tcp_client.h"

#include "platform/cp1251.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

void FakeTcpClient::FailNextConnect(const QString& message, bool unresolved) {
    QMutexLocker l(&FLock);
    FOutcomes.push_back({false, message, unresolved});
}

void FakeTcpClient::SucceedNextConnect() {
    QMutexLocker l(&FLock);
    FOutcomes.push_back({true, {}, false});
}

void FakeTcpClient::PushInput(const QString& text) {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Input, text});
    FChanged.wakeAll();
}

void FakeTcpClient::PushGracefulClose() {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Close, {}});
    FChanged.wakeAll();
}

void FakeTcpClient::PushError(const QString& message) {
    QMutexLocker l(&FLock);
    FEvents.push_back({Event::Error, message});
    FChanged.wakeAll();
}

QList<FakeTcpClient::Attempt> FakeTcpClient::Attempts() const {
    QMutexLocker l(&FLock);
    return FAttempts;
}

QString FakeTcpClient::Written() const {
    QMutexLocker l(&FLock);
    return FWrites.join(QString());
}

QStringList FakeTcpClient::Writes() const {
    QMutexLocker l(&FLock);
    return FWrites;
}

bool FakeTcpClient::WasDisconnected() const {
    QMutexLocker l(&FLock);
    return FDisconnected;
}

int FakeTcpClient::Wakes() const {
    QMutexLocker l(&FLock);
    return FWakes;
}

bool FakeTcpClient::WaitForWrites(qsizetype count, int timeoutMs) const {
    QMutexLocker l(&FLock);
    const QDeadlineTimer deadline(timeoutMs);
    while (FWrites.size() < count)
        if (!FChanged.wait(&FLock, deadline)) return FWrites.size() >= count;
    return true;
}

void FakeTcpClient::SetEndlessWaits() {
    QMutexLocker l(&FLock);
    FEndlessWaits = true;
}

void FakeTcpClient::Connect(const QString& host, quint16 port, TIpVersion version) {
    QMutexLocker l(&FLock);
    if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
    FAttempts.append({host, port, version});
    Outcome outcome{true, {}, false};
    if (!FOutcomes.empty()) {
        outcome = FOutcomes.front();
        FOutcomes.pop_front();
    }
    if (!outcome.ok) {
        if (outcome.unresolved) throw EIdResolveError(outcome.message);
        throw EIdSocketError(outcome.message);
    }
    FConnected = true;
}

bool FakeTcpClient::Connected() const {
    QMutexLocker l(&FLock);
    return FConnected;
}

void FakeTcpClient::ThrowPendingEnd() {
    const Event e = FEvents.front();
    FEvents.pop_front();
    FConnected = false;
    if (e.kind == Event::Close)
        throw EIdConnClosedGracefully(QStringLiteral("Connection Closed Gracefully."));
    throw EIdSocketError(e.text);
}

bool FakeTcpClient::WaitForData(int ms) {
    QMutexLocker l(&FLock);
    const QDeadlineTimer deadline = FEndlessWaits ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(ms < 0 ? kReadTimeoutMs : ms);
    for (;;) {
        if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
        if (!FEvents.empty()) {
            if (FEvents.front().kind == Event::Input) return true;
            ThrowPendingEnd();
        }
        if (!FConnected) throw EIdSocketError(QStringLiteral("Not Connected."));
        if (FWoken) {
            FWoken = false;
            return false;
        }
        if (!FChanged.wait(&FLock, deadline)) return false;
    }
}

QString FakeTcpClient::ReadAllText() {
    QMutexLocker l(&FLock);
    QString text;
    while (!FEvents.empty() && FEvents.front().kind == Event::Input) {
        text += FEvents.front().text;
        FEvents.pop_front();
    }
    return text;
}

void FakeTcpClient::Write(const QString& text) {
    QMutexLocker l(&FLock);
    if (FAborted) throw EIdClosedByUs(QStringLiteral("Connection closed by the client."));
    if (!FConnected) throw EIdSocketError(QStringLiteral("Not Connected."));
    // What the wire would carry: unrepresentable characters become "?".
    FWrites.append(Cp1251::Decode(Cp1251::Encode(text)));
    FChanged.wakeAll();
}

void FakeTcpClient::Disconnect() {
    QMutexLocker l(&FLock);
    FConnected = false;
    FDisconnected = true;
}

void FakeTcpClient::ClearInput() {
    QMutexLocker l(&FLock);
    std::erase_if(FEvents, [](const Event& e) { return e.kind == Event::Input; });
}

void FakeTcpClient::Abort() {
    QMutexLocker l(&FLock);
    FAborted = true;
    FChanged.wakeAll();
}

bool FakeTcpClient::Aborted() const {
    QMutexLocker l(&FLock);
    return FAborted;
}

void FakeTcpClient::Wake() {
    QMutexLocker l(&FLock);
    FWoken = true;
    ++FWakes;
    FChanged.wakeAll();
}
