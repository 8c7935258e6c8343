#include "net/connection.h"

#include "net/frames.h"

namespace Net {

TClientThread* ClientThread = nullptr;
TPumpState Pump;
QString LastNetError;
bool RegistrationMode = false;

void SendCommand(const QString& command) {
    if (!ClientThread) return;
    ClientThread->SendData(Frames::Frame(Pump.ServerToken, command));
}

void CloseConnection() {
    if (ClientThread) ClientThread->CloseConnection();
}

}  // namespace Net
