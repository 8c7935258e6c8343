#pragma once
// The receive pump: cuts the server's text into key lines, suspicious-activity lines and frames,
// at most one of them per step. Pure state, no socket and no screen, so that recorded server text
// can be fed to it directly.
#include "platform/convert.h"

#include <QString>

struct TPumpState {
    QString ReceiveBuffer;
    qint32 PendingLength = -1;  // length of the frame whose length field was taken, or -1
    qint32 ServerToken = 0;     // token of the last frame; echoed in every command
    qint32 ServerKey = -1;      // while -1 or 0, no frame is cut
    void ClearForDisconnect() {
        ReceiveBuffer.clear();
        PendingLength = -1;
    }
};

enum class TPumpEvent { None, Key, SuspiciousActivity, Frame };

// One step of the pump; with TPumpEvent::Frame the frame's payload (without its token) is put in
// payload. The frame is already taken from the buffer when this returns.
TPumpEvent PumpStep(TPumpState& s, QString& payload);

