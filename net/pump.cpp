#include "net/pump.h"

namespace {

QString HeadUpperAscii(const QString& buffer, qsizetype bar) {
    QString head = buffer.left(bar);
    for (QChar& c : head)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return head;
}

}  // namespace

TPumpEvent PumpStep(TPumpState& s, QString& payload) {
    QString& buf = s.ReceiveBuffer;
    const qsizetype bar = buf.indexOf(QLatin1Char('|'));
    const QString head = bar < 0 ? QString() : HeadUpperAscii(buf, bar);

    if (head == u"KEY") {
        // A key line whose closing bar has not arrived yet waits whole: taken early, its number would
        // stay at the head of the buffer and no later frame could ever be cut.
        const qsizetype end = buf.indexOf(QLatin1Char('|'), bar + 1);
        if (end < 0) return TPumpEvent::None;
        const qint64 n = StrToInt64Def(buf.mid(bar + 1, end - bar - 1), -1);
        s.ServerKey = static_cast<qint32>(static_cast<quint64>(n / 2));  // toward zero, low 32 bits
        buf.remove(0, end + 1);
        return TPumpEvent::Key;
    }
    if (head == u"SAAD") {
        buf.remove(0, bar + 1);
        return TPumpEvent::SuspiciousActivity;
    }
    if (s.ServerKey == -1 || s.ServerKey == 0) return TPumpEvent::None;

    if (bar >= 0 && s.PendingLength == -1) {
        s.PendingLength = static_cast<qint32>(static_cast<quint64>(StrToInt64Def(buf.left(bar), -1)));
        buf.remove(0, bar + 1);
    }
    if (s.PendingLength == -1 || buf.size() < s.PendingLength) return TPumpEvent::None;

    // A length of 0 or less gives an empty payload and takes nothing more.
    QString frame = s.PendingLength > 0 ? buf.left(s.PendingLength) : QString();
    buf.remove(0, frame.size());
    s.PendingLength = -1;
    const qsizetype tokenBar = frame.indexOf(QLatin1Char('|'));
    if (tokenBar >= 0) {
        bool ok = false;
        const qint64 token = frame.left(tokenBar).toLongLong(&ok, 10);
        if (ok) s.ServerToken = static_cast<qint32>(static_cast<quint64>(token));
        frame.remove(0, tokenBar + 1);
    }
    payload = frame;
    return TPumpEvent::Frame;
}
