#include "net/pump.h"

#include <string_view>

namespace {

qint32 Low32(qint64 v) {
    return static_cast<qint32>(static_cast<quint64>(v));
}

// The buffer begins with word (upper case) and a bar, its ASCII letters in any case. Only the
// head is read: the rest of the buffer may be megabytes of an unfinished frame.
bool HeadIs(const QString& buf, std::u16string_view word) {
    const qsizetype n = qsizetype(word.size());
    if (buf.size() <= n || buf[n] != u'|') return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = buf[i].unicode();
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        if (c != word[size_t(i)]) return false;
    }
    return true;
}

// Taking from the head only moves the string's start (Qt keeps the room in front), so a step costs
// what it takes, not what is left. An emptied buffer gives its storage back.
void Take(QString& buf, qsizetype n) {
    if (n >= buf.size())
        buf = QString();
    else
        buf.remove(0, n);
}

}  // namespace

bool TPumpState::Append(const QString& text) {
    if (text.size() > Limit - ReceiveBuffer.size()) return false;
    ReceiveBuffer += text;
    return true;
}

TPumpEvent PumpStep(TPumpState& s, QString& payload) {
    QString& buf = s.ReceiveBuffer;
    if (HeadIs(buf, u"KEY")) {
        // A key line whose closing bar has not arrived yet waits whole: taken early, its number would
        // stay at the head of the buffer and no later frame could ever be cut.
        const qsizetype end = buf.indexOf(QLatin1Char('|'), 4);
        if (end < 0) return TPumpEvent::None;
        const qint64 n = StrToInt64Def(buf.mid(4, end - 4), -1);
        s.ServerKey = Low32(n / 2);  // toward zero
        Take(buf, end + 1);
        return TPumpEvent::Key;
    }
    if (HeadIs(buf, u"SAAD")) {
        Take(buf, 5);
        return TPumpEvent::SuspiciousActivity;
    }
    if (s.ServerKey == -1 || s.ServerKey == 0) return TPumpEvent::None;

    const bool tookLength = s.PendingLength == -1;
    if (tookLength) {
        const qsizetype bar = buf.indexOf(QLatin1Char('|'));
        if (bar < 0) return TPumpEvent::None;
        s.PendingLength = Low32(StrToInt64Def(buf.left(bar), -1));
        Take(buf, bar + 1);
    }
    // Waiting for the rest of a frame reads nothing but the buffer's size.
    if (s.PendingLength == -1 || buf.size() < s.PendingLength)
        return tookLength ? TPumpEvent::Length : TPumpEvent::None;

    // A length of 0 or less gives an empty payload and takes nothing more.
    QString frame = s.PendingLength > 0 ? buf.left(s.PendingLength) : QString();
    Take(buf, frame.size());
    s.PendingLength = -1;
    const qsizetype tokenBar = frame.indexOf(QLatin1Char('|'));
    if (tokenBar >= 0) {
        // No number keeps the token as it was.
        s.ServerToken = Low32(StrToInt64Def(frame.left(tokenBar), s.ServerToken));
        frame.remove(0, tokenBar + 1);
    }
    payload = frame;
    return TPumpEvent::Frame;
}
