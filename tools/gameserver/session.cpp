/*
 * Plays one connection through the scenario. Run walks the script in order: it sends, waits on
 * FTimer, records reached reply rules in FReplies and takes queued items for expectations.
 * OnReadyRead cuts the input into length-prefixed frames, queues each as an Item, answers it at
 * once through the reply rules, and resumes Run when an expectation is current. Blocks play beside
 * the script, each on its own Playing timer, and share FKept with the sends. Fail and End stop
 * every timer and queue the owner's callback, at most once, guarded by FEnded.
 */
#include "tools/gameserver/session.h"

#include "tools/serverlog/log.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace {

// 1 << 20 is 1,048,576 bytes; OnReadyRead checks it only while the buffer holds no '|'.
constexpr qsizetype kMaxBuffer = 1 << 20;  // input without a complete frame beyond this is garbage

// OnReadyRead and OnDisconnected resume Run only when the current step is one of these, so a
// pending Wait is left to its timer.
bool IsExpect(Step::Kind k) {
    return k == Step::ExpectGreeting || k == Step::ExpectFrame || k == Step::ExpectPrefix ||
           k == Step::ExpectMatch || k == Step::ExpectClose;
}

void Write(QTcpSocket* socket, const QByteArray& bytes) {
    socket->write(bytes);
    ServerLog::Line(QStringLiteral("sent ") + LogText(bytes));
}

}  // namespace

// Each Playing is a unique_ptr so its address stays fixed while its timer's lambda holds a
// reference to it. The first Run is posted so that it runs from the event loop rather than inside
// the constructor.
Session::Session(QTcpSocket* socket, const Scenario& scenario, std::function<void()> onEnd)
    : FSocket(socket), FScenario(scenario), FOnEnd(std::move(onEnd)) {
    FTimer.setSingleShot(true);
    for (int block = 0; block < FScenario.blocks.size(); ++block) {
        auto& playing = *FPlaying.emplace_back(std::make_unique<Playing>(block));
        playing.timer.setSingleShot(true);
        // With FSocket as the context object, Qt drops these connections when the destructor
        // deletes the socket.
        QObject::connect(&playing.timer, &QTimer::timeout, FSocket, [this, &playing] {
            ++playing.index;  // past its wait
            Continue(playing);
        });
    }
    QObject::connect(FSocket, &QTcpSocket::readyRead, FSocket, [this] { OnReadyRead(); });
    QObject::connect(FSocket, &QTcpSocket::disconnected, FSocket, [this] { OnDisconnected(); });
    // FTimer serves both waits and expectations: for a Wait its timeout moves the script on; for
    // any other step it means a time-out.
    QObject::connect(&FTimer, &QTimer::timeout, FSocket, [this] {
        FWaiting = false;
        if (FScenario.steps[FIndex].kind != Step::Wait) return Fail(QStringLiteral("timed out"));
        ++FIndex;
        Run();
    });
    ServerLog::Line(
        QStringLiteral("connected %1:%2").arg(FSocket->peerAddress().toString()).arg(FSocket->peerPort()));
    QTimer::singleShot(0, FSocket, [this] { Run(); });
}

// Disconnecting first keeps the disconnected signal that abort may emit from reaching
// OnDisconnected during destruction.
Session::~Session() {
    QObject::disconnect(FSocket, nullptr, nullptr, nullptr);
    FSocket->abort();
    delete FSocket;
}

// A script Send answers no frame, so it gets no fields or stars. FWaiting keeps a Run resumed by
// new input from restarting the pending timer, so a trickle of non-matching frames does not
// stretch the time-out.
void Session::Run() {
    while (!FEnded && FIndex < FScenario.steps.size()) {
        const Step& s = FScenario.steps[FIndex];
        if (s.kind == Step::Send) {
            Write(FSocket, s.out.Bytes({}, FKept));
            ++FIndex;
        } else if (s.kind == Step::OnFrame || s.kind == Step::OnPrefix || s.kind == Step::OnMatch) {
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
    // Only a finished script and a disconnected client end normally; while the client stays, reply
    // rules keep answering.
    if (!FEnded && FIndex == FScenario.steps.size() && FClientGone) End();
}

// Items are consumed whether they match or not, so a skipped frame is lost to later expectations.
// A greeting meets only ExpectGreeting, and a frame never does; ExpectClose consumes nothing.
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

// Input is "L|body", L the body's byte count. Example: buffer "5|ab|cd7" gives bar 1, length 5,
// raw "5|ab|cd", body "ab|cd", queued command "cd", leaving "7" for the next frame.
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
        // Body not complete yet: the buffer is kept for the next read.
        if (FBuffer.size() < bar + 1 + length) break;
        const QByteArray raw = FBuffer.left(bar + 1 + length);
        const QByteArray body = raw.mid(bar + 1);
        FBuffer.remove(0, raw.size());
        ServerLog::Line(QStringLiteral("recv ") + LogText(raw));
        if (body.startsWith("Platform|")) {
            FItems.push_back({true, body});
        } else {
            const qsizetype tokenBar = body.indexOf('|');
            // A body with no token bar is queued whole.
            FItems.push_back({false, tokenBar < 0 ? body : body.mid(tokenBar + 1)});
            Reply(FItems.back().command);
        }
        // The steps go on item by item: a rule that an item leads to answers the next item even
        // when both came in one read.
        if (FIndex < FScenario.steps.size() && IsExpect(FScenario.steps[FIndex].kind)) Run();
    }
}

// Field 0 is the keyword. Every matching rule acts, in the order reached, and a value kept by an
// earlier rule is already visible to a later one in the same pass.
void Session::Reply(const QByteArray& command) {
    const QList<QByteArray> fields = command.split('|');
    for (const Step& rule : FReplies) {
        QList<QByteArray> stars;
        if (FEnded || !Matches(rule, command, &stars)) continue;
        if (!rule.keep.isEmpty()) {
            const QByteArray value = rule.out.Bytes(fields, FKept, stars);
            FKept.insert(rule.keep, value);
            ServerLog::Line(QStringLiteral("keep %1 %2").arg(QString::fromLatin1(rule.keep), LogText(value)));
        } else if (rule.block >= 0) {
            Play(rule.block, fields, stars);
        } else {
            Write(FSocket, rule.out.Bytes(fields, FKept, stars));
        }
    }
}

// Playing a block again stops its timer and starts it over with the new frame's fields and stars.
void Session::Play(int block, const QList<QByteArray>& fields, const QList<QByteArray>& stars) {
    Playing& playing = *FPlaying[block];
    ServerLog::Line(QStringLiteral("play ") + FScenario.blocks[block].name);
    playing.timer.stop();
    playing.index = 0;
    playing.repeated = 0;
    playing.fields = fields;
    playing.stars = stars;
    Continue(playing);
}

// Repeat's ms counts extra plays: with ms 2 the steps play three times, repeated going 0, 1, 2
// before the return.
void Session::Continue(Playing& playing) {
    const QList<Step>& steps = FScenario.blocks[playing.block].steps;
    for (; !FEnded && playing.index < steps.size(); ++playing.index) {
        const Step& s = steps[playing.index];
        if (s.kind == Step::Wait) {
            playing.timer.start(s.ms);
            return;
        }
        if (s.kind == Step::Repeat) {
            if (playing.repeated == s.ms) return;
            ++playing.repeated;
            playing.index = -1;  // the loop's step brings it to the first
            continue;
        }
        Write(FSocket, s.out.Bytes(playing.fields, FKept, playing.stars));
    }
}

// With an expectation current, Run can meet ExpectClose or fail; during a Wait or after the
// script, the session ends at once.
void Session::OnDisconnected() {
    if (FClientGone) return;
    FClientGone = true;
    ServerLog::Line(QStringLiteral("disconnected"));
    if (FIndex < FScenario.steps.size() && IsExpect(FScenario.steps[FIndex].kind))
        Run();
    else
        End();
}

void Session::Fail(const QString& why) {
    if (FEnded) return;
    ServerLog::Line(QStringLiteral("fail line %1: %2").arg(FScenario.steps.value(FIndex).line).arg(why));
    FSocket->disconnectFromHost();
    End();
}

void Session::End() {
    if (FEnded) return;
    FEnded = true;
    FTimer.stop();
    for (const auto& playing : FPlaying) playing->timer.stop();
    ServerLog::Line(FIndex == FScenario.steps.size() ? QStringLiteral("end")
                                                     : QStringLiteral("end incomplete"));
    // The owner deletes this session: never from inside one of its own calls.
    QMetaObject::invokeMethod(QCoreApplication::instance(), FOnEnd, Qt::QueuedConnection);
}
