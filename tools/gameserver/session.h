#pragma once
// One client connection playing the scenario from its first step. Received greetings and frames
// are logged as they arrive and queued; an expectation takes queued items in order, skipping those
// that do not match, until one matches or its time-out ends the session as failed. A reply rule,
// once reached, answers every later matching frame at once, for the rest of the connection, with
// a send step or by playing a block beside the script, or keeps a text made from it for later
// sends.
#include "tools/gameserver/scenario.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

class Session {
public:
    Session(QTcpSocket* socket, const Scenario& scenario, std::function<void()> onEnd);
    ~Session();

private:
    struct Item {
        bool greeting;
        QByteArray command;  // a frame's text after its token, or the greeting's text after its length
    };
    // A block being played: its steps in order, its waits on a timer of its own, the fields of the
    // frame it answers and the texts of its rule's stars.
    struct Playing {
        int block;
        qsizetype index = 0;
        int repeated = 0;  // plays after the first so far
        QList<QByteArray> fields, stars;
        QTimer timer;
    };
    void Run();
    void Play(int block, const QList<QByteArray>& fields, const QList<QByteArray>& stars);
    void Continue(Playing& playing);
    void OnReadyRead();
    void OnDisconnected();
    void Fail(const QString& why);
    bool TakeMatch(const Step& step);
    void Reply(const QByteArray& command);
    void End();

    QTcpSocket* FSocket;
    Scenario FScenario;
    std::function<void()> FOnEnd;
    int FIndex = 0;
    bool FWaiting = false;  // a wait or an expectation is pending on FTimer
    bool FClientGone = false;
    bool FEnded = false;
    QByteArray FBuffer;
    std::deque<Item> FItems;
    QList<Step> FReplies;  // the reply rules reached so far
    Kept FKept;            // what "keep" rules set on this connection
    QTimer FTimer;
    std::vector<std::unique_ptr<Playing>> FPlaying;  // one per block: played again, it starts over
};
