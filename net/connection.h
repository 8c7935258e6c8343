#pragma once
// The main thread's side of the connection state: the current connection thread, the pump's
// state, the recorded error, and SendCommand. Main thread only.
#include "net/clientthread.h"
#include "net/pump.h"

namespace Net {

// The current connection thread, or none; cleared when that thread reports its disconnection.
extern TClientThread* ClientThread;
extern TPumpState Pump;       // receive buffer, pending length, server token and key
extern QString LastNetError;  // error recorded for the current connection; empty when none
extern bool RegistrationMode; // the connection was opened for registration

// Frames the command with the current server token and queues it; dropped without a thread.
void SendCommand(const QString& command);
// Closes the current connection, if any (log-out, the login and registration screens).
void CloseConnection();

}  // namespace Net
