#include "net/connection.h"

#include "net/frames.h"

namespace Net {

TClientThread* ClientThread = nullptr;
TPumpState Pump;
QString LastNetError;
bool RegistrationMode = false;

namespace {
bool Open = false;
TCommandSink Sink;
}  // namespace

void StartConnection(TConnectionEvents events, TcpClientFactory factory) {
    CloseConnection();
    // A partly received frame of the old connection would mis-frame the new one.
    Pump.ClearForDisconnect();
    LastNetError.clear();
    Open = false;
    auto* thread = new TClientThread(std::move(factory));
    ClientThread = thread;
    thread->OnConnected = [on = std::move(events.OnConnected)](TClientThread* s) {
        if (s != ClientThread) return;
        Open = true;
        if (on) on(s);
    };
    thread->OnData = [on = std::move(events.OnData)](TClientThread* s, const QString& data) {
        if (s == ClientThread && on) on(s, data);
    };
    thread->OnError = [on = std::move(events.OnError)](TClientThread* s, const Exception& e) {
        if (s == ClientThread && on) on(s, e);
    };
    thread->OnDisconnected = [on = std::move(events.OnDisconnected)](TClientThread* s) {
        // A replaced connection only cleans up after itself: the current one keeps its screens.
        if (s != ClientThread) return;
        ClientThread = nullptr;
        Open = false;
        Pump.ClearForDisconnect();
        if (on) on(s);
    };
    thread->Start();
}

bool ConnectionOpen() {
    return ClientThread && Open;
}

void SendCommand(const QString& command) {
    if (Sink) {
        Sink(command);
        return;
    }
    if (!ClientThread) return;
    ClientThread->SendData(Frames::Frame(Pump.ServerToken, command));
}

void CloseConnection() {
    if (ClientThread) ClientThread->CloseConnection();
}

void CloseOpenConnection() {
    if (ConnectionOpen()) CloseConnection();
}

void SetCommandSink(TCommandSink sink) {
    Sink = std::move(sink);
}

}  // namespace Net
