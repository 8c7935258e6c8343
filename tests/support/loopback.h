#pragma once
// Loopback addresses for the servers of the tests, taken at run time: on a shared machine any
// other program may hold an address and port, so a server tries the next address when one is
// taken, and the test says which addresses were busy when none was free.
#include <gtest/gtest.h>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

// What one try to listen on an address came to. Busy moves on to the next address; Failed ends
// the search (the server cannot start on any address).
enum class ListenTry { Taken, Busy, Failed };
using ListenAt = std::function<ListenTry(const QString& address, QString& why)>;

// Tries 127.0.0.2 to 127.0.0.254 in turn, from a start picked by the running test's name (so
// that tests run in parallel seldom meet), until listen takes one; address then holds it. At most
// `tries` addresses are tried.
inline testing::AssertionResult FreeLoopbackAddress(const ListenAt& listen, QString& address,
                                                    int tries = 40) {
    constexpr int kFirst = 2, kCount = 253;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        test ? QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name())
             : QString();
    const int start = int(qHash(name, 0) % kCount);
    QStringList busy;
    for (int i = 0; i < tries && i < kCount; ++i) {
        const QString candidate = QStringLiteral("127.0.0.%1").arg(kFirst + (start + i) % kCount);
        QString why;
        switch (listen(candidate, why)) {
            case ListenTry::Taken:
                address = candidate;
                return testing::AssertionSuccess();
            case ListenTry::Busy:
                busy << candidate + QStringLiteral(" (") + why + u')';
                break;
            case ListenTry::Failed:
                return testing::AssertionFailure()
                       << "cannot listen on " << candidate.toStdString() << ": " << why.toStdString();
        }
    }
    return testing::AssertionFailure()
           << "no free loopback address; busy: " << busy.join(QStringLiteral(", ")).toStdString();
}

// A port held bound on a free loopback address without listening: connects to it are refused,
// and nobody else can listen there while the test runs.
class RefusingPort {
public:
    explicit RefusingPort(quint16 port) {
        FTaken = FreeLoopbackAddress(
            [this, port](const QString& address, QString& why) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(port);
                ::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr);
                if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                    FFd = fd;
                    return ListenTry::Taken;
                }
                const int error = errno;
                why =
                    QStringLiteral("port %1: %2").arg(port).arg(QString::fromLocal8Bit(std::strerror(error)));
                if (fd >= 0) ::close(fd);
                return error == EADDRINUSE ? ListenTry::Busy : ListenTry::Failed;
            },
            FAddress);
    }
    ~RefusingPort() {
        if (FFd >= 0) ::close(FFd);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    // Success once the port is held, else why not.
    const testing::AssertionResult& Taken() const { return FTaken; }
    const QString& Address() const { return FAddress; }

private:
    int FFd = -1;
    QString FAddress;
    testing::AssertionResult FTaken = testing::AssertionFailure();
};

// A listen() of a Qt server as one try: an address in use is Busy, any other error Failed.
template <class Server>
ListenTry ListenQt(Server& server, const QString& address, quint16 port, QString& why) {
    if (server.listen(QHostAddress(address), port)) return ListenTry::Taken;
    why = QStringLiteral("port %1: %2").arg(port).arg(server.errorString());
    return server.serverError() == QAbstractSocket::AddressInUseError ? ListenTry::Busy : ListenTry::Failed;
}
