#pragma once
// The main thread's side of the connection: the current connection thread, the pump's state, the
// recorded error, SendCommand, and the start of a connection that reports its events upward
// through callbacks. Main thread only.
#include "net/clientthread.h"
#include "net/pump.h"

#include <functional>

namespace Net {

// The current connection thread, or none; cleared when that thread reports its disconnection, or
// as it ends when shut-down keeps that report from running.
extern TClientThread* ClientThread;
extern TPumpState Pump;        // receive buffer, pending length, server token and key
extern QString LastNetError;   // error recorded for the current connection; empty when none
extern bool RegistrationMode;  // the connection was opened for registration

// What the form does on each event of the current connection. Events of a connection that was
// replaced since never arrive.
struct TConnectionEvents {
    TClientThread::TNotify OnConnected = nullptr;
    TClientThread::TOnData OnData = nullptr;
    TClientThread::TOnError OnError = nullptr;
    // After the thread is forgotten and the receive state is cleared.
    TClientThread::TNotify OnDisconnected = nullptr;
};

// Closes a connection that still runs (two live connections would feed one receive buffer),
// clears the receive state and the recorded error, and starts a new connection thread.
void StartConnection(TConnectionEvents events, TcpClientFactory factory = CreateQtTcpClient);

// True from the connection's OnConnected to its disconnection; false while it is still attempted.
bool ConnectionOpen();

// Frames the command with the current server token and queues it; dropped without a thread.
// With a command sink installed, the command goes to the sink instead, unframed.
void SendCommand(const QString& command);
// Closes the current connection, if any, also while it is still attempted.
void CloseConnection();
// Closes the current connection only when it is open: an attempt keeps its remaining targets.
void CloseOpenConnection();

// Observes commands synchronously, with no thread or socket (tests); empty restores the wire.
using TCommandSink = std::function<void(const QString& command)>;
void SetCommandSink(TCommandSink sink);

}  // namespace Net
