#pragma once
// The receive pump: cuts the server's text into key lines, suspicious-activity lines and frames,
// at most one of them per step. Pure state, no socket and no screen, so that recorded server text
// can be fed to it directly.
#include "platform/convert.h"

#include <QString>

// The error that ends a connection whose server sent more than the receive buffer holds.
inline const QString ReceiveOverrunMessage = QStringLiteral("Сервер прислал слишком много данных");

struct TPumpState {
    static constexpr qsizetype kMaxReceiveBuffer = 32 * 1024 * 1024;  // characters

    QString ReceiveBuffer;
    qint32 PendingLength = -1;  // length of the frame whose length field was taken, or -1
    qint32 ServerToken = 0;     // token of the last frame; echoed in every command
    qint32 ServerKey = -1;      // while -1 or 0, no frame is cut
    qsizetype Limit = kMaxReceiveBuffer;

    // Appends received text; false, with nothing appended, when the buffer would then hold more
    // than Limit characters.
    bool Append(const QString& text);
    void ClearForDisconnect() {
        ReceiveBuffer.clear();
        PendingLength = -1;
    }
};

// Length: a length field was taken and its frame is not complete yet (or the field was no number
// and the next one is read on the next step). None: nothing was taken, and nothing will be until
// more text is appended.
enum class TPumpEvent { None, Length, Key, SuspiciousActivity, Frame };

// One step of the pump; with TPumpEvent::Frame the frame's payload (without its token) is put in
// payload. The frame is already taken from the buffer when this returns.
TPumpEvent PumpStep(TPumpState& s, QString& payload);
