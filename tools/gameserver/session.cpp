#include "tools/gameserver/session.h"

#include "tools/serverlog/log.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace {

constexpr qsizetype kMaxBuffer = 1 << 20;  // input without a complete frame beyond this is garbage

bool IsExpect(Step::Kind k) {
    return k == Step::ExpectGreeting || k == Step::ExpectFrame || k == Step::ExpectPrefix ||
           k == Step::ExpectClose;
}

bool Matches(const Step& step, const QByteArray& command) {
    const bool exact = step.kind == Step::ExpectFrame || step.kind == Step::OnFrame;
    return exact ? command == step.bytes : command.startsWith(step.bytes);
}

void Write(QTcpSocket* socket, const QByteArray& bytes) {
    socket->write(bytes);
    ServerLog::Line(QStringLiteral("sent ") + LogText(bytes));
}

}  // namespace

Session::Session(QTcpSocket* socket, const QList<Step>& steps, std::function<void()> onEnd)
    : FSocket(socket), FSteps(steps), FOnEnd(std::move(onEnd)) {
    FTimer.setSingleShot(true);
    QObject::connect(FSocket, &QTcpSocket::readyRead, FSocket, [this] { OnReadyRead(); });
    QObject::connect(FSocket, &QTcpSocket::disconnected, FSocket, [this] { OnDisconnected(); });
    QObject::connect(&FTimer, &QTimer::timeout, FSocket, [this] {
        FWaiting = false;
        if (FSteps[FIndex].kind != Step::Wait) return Fail(QStringLiteral("timed out"));
        ++FIndex;
        Run();
    });
    ServerLog::Line(
        QStringLiteral("connected %1:%2").arg(FSocket->peerAddress().toString()).arg(FSocket->peerPort()));
    QTimer::singleShot(0, FSocket, [this] { Run(); });
}

Session::~Session() {
    QObject::disconnect(FSocket, nullptr, nullptr, nullptr);
    FSocket->abort();
    delete FSocket;
}

void Session::Run() {
    while (!FEnded && FIndex < FSteps.size()) {
        const Step& s = FSteps[FIndex];
        if (s.kind == Step::Send) {
            Write(FSocket, s.bytes);
            ++FIndex;
        } else if (s.kind == Step::OnFrame || s.kind == Step::OnPrefix) {
            FReplies.append(s);
            ++FIndex;
        } else if (s.kind == Step::Wait) {
            if (!FWaiting) {
                FWaiting = true;
                FTimer.start(s.ms);
            }
            return;
        } else if (s.kind == Step::Close) {
            ServerLog::Line(QStringLiteral("close"));
            ++FIndex;
            FSocket->disconnectFromHost();
            return;
        } else if (TakeMatch(s)) {
            FTimer.stop();
            FWaiting = false;
            ++FIndex;
        } else if (FClientGone) {
            return Fail(QStringLiteral("the client closed the connection"));
        } else {
            if (!FWaiting) {
                FWaiting = true;
                FTimer.start(s.ms);
            }
            return;
        }
    }
    if (!FEnded && FIndex == FSteps.size() && FClientGone) End();
}

bool Session::TakeMatch(const Step& step) {
    if (step.kind == Step::ExpectClose) return FClientGone;
    while (!FItems.empty()) {
        const Item item = FItems.front();
        FItems.pop_front();
        const bool match = step.kind == Step::ExpectGreeting ? item.greeting
                           : item.greeting                   ? false
                                                             : Matches(step, item.command);
        if (match) return true;
    }
    return false;
}

void Session::OnReadyRead() {
    FBuffer += FSocket->readAll();
    for (;;) {
        const qsizetype bar = FBuffer.indexOf('|');
        if (bar < 0) {
            if (FBuffer.size() > kMaxBuffer) return Fail(QStringLiteral("no length field in the input"));
            break;
        }
        bool ok = false;
        const int length = FBuffer.left(bar).toInt(&ok);
        if (!ok || length < 0) {
            ServerLog::Line(QStringLiteral("bad ") + LogText(FBuffer));
            return Fail(QStringLiteral("a length field that is no number"));
        }
        if (FBuffer.size() < bar + 1 + length) break;
        const QByteArray raw = FBuffer.left(bar + 1 + length);
        const QByteArray body = raw.mid(bar + 1);
        FBuffer.remove(0, raw.size());
        ServerLog::Line(QStringLiteral("recv ") + LogText(raw));
        if (body.startsWith("Platform|")) {
            FItems.push_back({true, body});
        } else {
            const qsizetype tokenBar = body.indexOf('|');
            FItems.push_back({false, tokenBar < 0 ? body : body.mid(tokenBar + 1)});
            Reply(FItems.back().command);
        }
        // The steps go on item by item: a rule that an item leads to answers the next item even
        // when both came in one read.
        if (FIndex < FSteps.size() && IsExpect(FSteps[FIndex].kind)) Run();
    }
}

void Session::Reply(const QByteArray& command) {
    for (const Step& rule : FReplies)
        if (!FEnded && Matches(rule, command)) Write(FSocket, rule.reply);
}

void Session::OnDisconnected() {
    if (FClientGone) return;
    FClientGone = true;
    ServerLog::Line(QStringLiteral("disconnected"));
    if (FIndex < FSteps.size() && IsExpect(FSteps[FIndex].kind))
        Run();
    else
        End();
}

void Session::Fail(const QString& why) {
    if (FEnded) return;
    ServerLog::Line(QStringLiteral("fail line %1: %2").arg(FSteps.value(FIndex).line).arg(why));
    FSocket->disconnectFromHost();
    End();
}

void Session::End() {
    if (FEnded) return;
    FEnded = true;
    FTimer.stop();
    ServerLog::Line(FIndex == FSteps.size() ? QStringLiteral("end") : QStringLiteral("end incomplete"));
    // The owner deletes this session: never from inside one of its own calls.
    QMetaObject::invokeMethod(QCoreApplication::instance(), FOnEnd, Qt::QueuedConnection);
}
