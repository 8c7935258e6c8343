#include "net/connection.h"

#include "net/frames.h"

#include <QMutexLocker>

namespace Net {

TClientThread* ClientThread = nullptr;
TPumpState Pump;
QString LastNetError;
bool RegistrationMode = false;

namespace {
bool Open = false;
TCommandSink Sink;

// Guards ClientThread and Open against the thread that forgets itself as it ends (at shut-down,
// when its disconnection report cannot run): the main thread reaches the thread only under it.
QMutex& ThreadLock() {
    static QMutex lock;
    return lock;
}

bool IsCurrent(TClientThread* s) {
    QMutexLocker l(&ThreadLock());
    return s == ClientThread;
}

// The thread that ends is forgotten, by whichever side gets there first. False when it was no
// longer the current one.
bool Forget(TClientThread* s) {
    QMutexLocker l(&ThreadLock());
    if (s != ClientThread) return false;
    ClientThread = nullptr;
    Open = false;
    return true;
}
}  // namespace

void StartConnection(TConnectionEvents events, TcpClientFactory factory) {
    CloseConnection();
    // A partly received frame of the old connection would mis-frame the new one.
    Pump.ClearForDisconnect();
    LastNetError.clear();
    auto* thread = new TClientThread(std::move(factory));
    {
        QMutexLocker l(&ThreadLock());
        Open = false;
        ClientThread = thread;
    }
    thread->OnConnected = [on = std::move(events.OnConnected)](TClientThread* s) {
        {
            QMutexLocker l(&ThreadLock());
            if (s != ClientThread) return;
            Open = true;
        }
        if (on) on(s);
    };
    thread->OnData = [on = std::move(events.OnData)](TClientThread* s, const QString& data) {
        if (on && IsCurrent(s)) on(s, data);
    };
    thread->OnError = [on = std::move(events.OnError)](TClientThread* s, const Exception& e) {
        if (on && IsCurrent(s)) on(s, e);
    };
    thread->OnDisconnected = [on = std::move(events.OnDisconnected)](TClientThread* s) {
        // A replaced connection only cleans up after itself: the current one keeps its screens.
        if (!Forget(s)) return;
        Pump.ClearForDisconnect();
        if (on) on(s);
    };
    thread->OnEnded = [](TClientThread* s) { Forget(s); };
    thread->Start();
}

bool ConnectionOpen() {
    QMutexLocker l(&ThreadLock());
    return ClientThread && Open;
}

void SendCommand(const QString& command) {
    if (Sink) {
        Sink(command);
        return;
    }
    QMutexLocker l(&ThreadLock());
    if (!ClientThread) return;
    ClientThread->SendData(Frames::Frame(Pump.ServerToken, command));
}

void CloseConnection() {
    QMutexLocker l(&ThreadLock());
    if (ClientThread) ClientThread->CloseConnection();
}

void CloseOpenConnection() {
    if (ConnectionOpen()) CloseConnection();
}

void SetCommandSink(TCommandSink sink) {
    Sink = std::move(sink);
}

}  // namespace Net
