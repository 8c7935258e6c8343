#include "net/clientthread.h"

#include "platform/settings.h"

#include <QMutexLocker>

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
    }
    QMutexLocker l(&FClientLock);
    if (FClient) FClient->Wake();
}

void TClientThread::Terminate() {
    TThread::Terminate();
    QMutexLocker l(&FClientLock);
    if (FClient) FClient->Wake();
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

bool TClientThread::Connect() {
    std::exception_ptr last;
    for (const TConnectTarget& t : FTargets) {
        {
            QMutexLocker l(&FClientLock);
            if (FClosing) return false;
            FClient = FFactory();
        }
        try {
            FClient->Connect(t.Host, AppSettings::GamePort(), t.Version);
            return true;
        } catch (...) {
            // Attempts before the last leave no trace; the last one's error is reported.
            last = std::current_exception();
        }
    }
    if (last) {
        try {
            std::rethrow_exception(last);
        } catch (const Exception& e) {
            FireError(e);
        } catch (const std::exception& e) {
            FireError(EIdSocketError(QString::fromUtf8(e.what())));
        }
    }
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
        if (!FSendData.isEmpty()) {
            FClient->Write(FSendData);
            FSendData.clear();
        }
    }
}

void TClientThread::Execute() {
    if (Connect()) {
        Synchronize([this] {
            if (OnConnected) OnConnected(this);
        });
        try {
            Loop();
        } catch (const Exception& e) {
            FireError(e);
        } catch (const std::exception& e) {
            FireError(EIdSocketError(QString::fromUtf8(e.what())));
        }
        try {
            FClient->Disconnect();
            FClient->ClearInput();
        } catch (const Exception&) {
        }
    }
    Synchronize([this] {
        if (OnDisconnected) OnDisconnected(this);
    });
    QMutexLocker l(&FClientLock);
    FClient.reset();
}
