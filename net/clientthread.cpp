#include "net/clientthread.h"

#include "platform/mainthread.h"
#include "platform/settings.h"

#include <QMutexLocker>
#include <QScopeGuard>

namespace {
constexpr int kIdleWaitMs = 60000;
}  // namespace

QMutex& SendLock() {
    static QMutex lock;
    return lock;
}

TClientThread::TClientThread(TcpClientFactory factory)
    : FFactory(std::move(factory)), FTargets(DefaultTargets()) {
    FreeOnTerminate = true;
}

TClientThread::~TClientThread() {
    {
        // A wake-up still queued on the main thread finds no thread.
        QMutexLocker l(&SendLock());
        FWake->Thread = nullptr;
    }
    // Members used by Execute go with this object: stop the body first when it still runs.
    if (!Finished()) {
        CloseConnection();
        Terminate();
        WaitFor();
    }
}

std::vector<TConnectTarget> TClientThread::DefaultTargets() {
    return {{AppSettings::GameServerHost(), TIpVersion::V4},
            {AppSettings::GameServerHost(), TIpVersion::V6},
            {AppSettings::GameServerAddressV4(), TIpVersion::V4},
            {AppSettings::GameServerAddressV6(), TIpVersion::V6}};
}

void TClientThread::SendData(const QString& s) {
    {
        QMutexLocker l(&SendLock());
        if (FSendOverrun) return;
        if (FSendData.size() + s.size() > FSendLimit) {
            FSendOverrun = true;
            FSendData = QString();
        } else {
            FSendData += s;
        }
        if (FWake->Pending) return;
        // One wake-up per main-thread event, after it: a handler that sends twice with work between
        // puts both commands into one write.
        if (MainThread::IsMainThread() && !MainThread::ShuttingDown()) {
            FWake->Pending = true;
            MainThread::Queue([wake = FWake] {
                QMutexLocker l(&SendLock());
                wake->Pending = false;
                if (wake->Thread) wake->Thread->WakeClient();
            });
            return;
        }
    }
    WakeClient();
}

void TClientThread::WakeClient() {
    QMutexLocker l(&FClientLock);
    if (FClient) FClient->Wake();
}

void TClientThread::Terminate() {
    TThread::Terminate();
    WakeClient();
}

void TClientThread::CloseConnection() {
    QMutexLocker l(&FClientLock);
    FClosing = true;
    if (FClient) FClient->Abort();
}

void TClientThread::FireError(const Exception& e) {
    // A close of our own (log-out, the login screens) is no failure of the connection.
    if (dynamic_cast<const EIdClosedByUs*>(&e)) return;
    Synchronize([&] {
        if (OnError) OnError(this, e);
    });
}

void TClientThread::FireError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        FireError(e);
    } catch (const std::exception& e) {
        FireError(EIdSocketError(QString::fromUtf8(e.what())));
    } catch (...) {
        FireError(EIdSocketError(QStringLiteral("Unknown error")));
    }
}

bool TClientThread::Connect() {
    std::exception_ptr last;
    for (const TConnectTarget& t : FTargets) {
        try {
            {
                QMutexLocker l(&FClientLock);
                if (FClosing) return false;
                FClient = FFactory();
            }
            FClient->Connect(t.Host, AppSettings::GamePort(), t.Version);
            return true;
        } catch (...) {
            // Attempts before the last leave no trace; the last one's error is reported.
            last = std::current_exception();
        }
    }
    if (last) FireError(last);
    return false;
}

void TClientThread::Loop() {
    // What was queued while connecting woke an earlier attempt's client, or none.
    FClient->Wake();
    while (!Terminated()) {
        // Sleeps until input arrives or SendData or Terminate wakes it: an idle connection costs
        // nothing. The bound is only a backstop.
        if (FClient->WaitForData(kIdleWaitMs)) {
            FData += FClient->ReadAllText();
            if (!FData.isEmpty()) {
                if (!Synchronize([this] {
                        if (OnData) OnData(this, FData);
                    }))
                    return;  // shutting down
                FData.clear();
            }
        }
        QMutexLocker l(&SendLock());
        if (FSendOverrun) throw EIdSocketError(SendOverrunMessage);
        // An event still under way on the main thread has more to queue: its wake-up follows.
        if (!FSendData.isEmpty() && !FWake->Pending) {
            FClient->Write(FSendData);
            FSendData.clear();
        }
    }
}

void TClientThread::End() {
    try {
        if (FClient) {
            FClient->Disconnect();
            FClient->ClearInput();
        }
    } catch (...) {
        // A socket that fails to close is closed all the same: the connection is over either way,
        // and its error was reported already or is of no use to the player.
    }
    try {
        Synchronize([this] {
            if (OnDisconnected) OnDisconnected(this);
        });
    } catch (...) {
        // What the handler raises is reported on the main thread; whatever else fails here must
        // not keep the thread from letting go of its client and ending.
    }
    {
        QMutexLocker l(&FClientLock);
        FClient.reset();
    }
    if (OnEnded) OnEnded(this);
}

void TClientThread::Execute() {
    // However the body ends, whatever was thrown, the client goes and the disconnection is
    // reported once.
    const auto end = qScopeGuard([this] { End(); });
    if (!Connect()) return;
    Synchronize([this] {
        if (OnConnected) OnConnected(this);
    });
    try {
        Loop();
    } catch (...) {
        FireError(std::current_exception());
    }
}
