// The blocking HTTP(S) client against servers in this process, each on its own thread: the test's
// main thread blocks in QThread::wait while a call runs, so a call that needed the main thread's
// event loop would never end.
#include "platform/http.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Deterministic bytes with every value, so a dropped, doubled or re-coded chunk shows.
QByteArray Binary(qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 88172645u;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        data[i] = char(x);
    }
    return data;
}

// What one path answers.
struct Route {
    enum Kind {
        Answer,    // head and whole body, then close
        NoAnswer,  // reads the request, never answers
        Stall,     // head and the first `split` bytes, then silence
        Truncate,  // head announcing the whole body, the first `split` bytes, then close
        Gate,      // the first `split` bytes; the rest after Release(path)
        Hold,      // answers only once `holdFor` requests for the path are waiting
        Endless,   // head without a length, then body bytes for as long as the client reads
        Drip,      // head and one body byte every 50 ms
    };
    Kind kind = Answer;
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    qint64 split = 0;
    int holdFor = 0;
};

// A small HTTP/1.1 server (HTTPS with a TLS configuration) on 127.0.0.1, running on its own thread.
class TestServer : public QThread {
public:
    explicit TestServer(std::optional<QSslConfiguration> tls = std::nullopt) : FTls(std::move(tls)) {
        start();
        FReady.acquire();
    }
    ~TestServer() override {
        quit();
        wait();
    }
    void Set(const QByteArray& path, const Route& route) {
        QMutexLocker lock(&FLock);
        FRoutes[path] = route;
    }
    QString Url(const QByteArray& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(FTls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(FPort)
            .arg(QString::fromLatin1(path));
    }
    bool Listening() const { return FPort != 0; }
    // Sends the rest of every gated answer on path.
    void Release(const QByteArray& path) {
        QMetaObject::invokeMethod(FContext, [this, path] {
            for (QTcpSocket* s : FGated.take(path)) Finish(s, Lookup(path), Lookup(path).split);
        });
    }

protected:
    void run() override {
        std::unique_ptr<QTcpServer> server;
        if (FTls) {
            auto tls = std::make_unique<QSslServer>();
            tls->setSslConfiguration(*FTls);
            server = std::move(tls);
        } else {
            server = std::make_unique<QTcpServer>();
        }
        QObject context;
        FContext = &context;
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, &context, [&] {
            while (QTcpSocket* s = server->nextPendingConnection()) Serve(s);
        });
        if (server->listen(QHostAddress::LocalHost, 0)) FPort = server->serverPort();
        FReady.release();
        exec();
    }

private:
    Route Lookup(const QByteArray& path) {
        QMutexLocker lock(&FLock);
        return FRoutes.value(path, Route{Route::Answer, 404, "Not Found", "no such path", 0, 0});
    }

    void Serve(QTcpSocket* socket) {
        auto head = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            if (head->endsWith("\r\n\r\n")) return;  // one request per connection
            head->append(socket->readAll());
            if (!head->contains("\r\n\r\n")) return;
            head->truncate(head->indexOf("\r\n\r\n") + 4);
            const QByteArray path = head->split(' ').value(1);
            Answer(socket, path);
        });
    }

    void Answer(QTcpSocket* socket, const QByteArray& path) {
        const Route route = Lookup(path);
        if (route.kind == Route::NoAnswer) return;
        if (route.kind == Route::Endless) return Endless(socket, route);
        if (route.kind == Route::Hold) {
            QList<QTcpSocket*>& held = FHeld[path];
            held << socket;
            if (held.size() < route.holdFor) return;
            for (QTcpSocket* s : FHeld.take(path)) Finish(s, route, 0, true);
            return;
        }
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(route.status) + ' ' + route.reason +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n");
        if (route.kind == Route::Answer) return Finish(socket, route, 0);
        if (route.kind == Route::Drip) return Drip(socket, route);
        socket->write(route.body.left(route.split));
        if (route.kind == Route::Truncate) socket->disconnectFromHost();
        if (route.kind == Route::Gate) FGated[path] << socket;
    }

    static void Endless(QTcpSocket* socket, const Route& route) {
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(route.status) + ' ' + route.reason +
                      "\r\nConnection: close\r\n\r\n");
        const auto more = [socket] {
            static const QByteArray chunk(64 * 1024, 'e');
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    static void Drip(QTcpSocket* socket, const Route& route) {
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qint64>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, next, body = route.body] {
            if (*next >= body.size()) return timer->stop();
            socket->write(body.mid((*next)++, 1));
        });
        timer->start(50);
    }

    // Writes the body from `from` (with the head first when asked) and closes after it.
    static void Finish(QTcpSocket* socket, const Route& route, qint64 from, bool withHead = false) {
        if (withHead) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(route.body.size()) +
                          "\r\nConnection: close\r\n\r\n");
        }
        socket->write(route.body.mid(from));
        socket->disconnectFromHost();
    }

    const std::optional<QSslConfiguration> FTls;
    QSemaphore FReady;
    std::atomic<quint16> FPort{0};
    QObject* FContext = nullptr;
    QMutex FLock;
    QHash<QByteArray, Route> FRoutes;
    QHash<QByteArray, QList<QTcpSocket*>> FGated;  // server thread only
    QHash<QByteArray, QList<QTcpSocket*>> FHeld;   // server thread only
};

// A loopback port where nobody listens (bound, so nobody else takes it): connects are refused.
// With listen(0) and its one-place accept queue filled, connects hang in their handshake instead.
class RawPort {
public:
    explicit RawPort(bool fullBacklog) {
        FFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(FFd, reinterpret_cast<sockaddr*>(&a), len) != 0) return;
        ::getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &len);
        FPort = ntohs(a.sin_port);
        if (!fullBacklog) return;
        ::listen(FFd, 0);
        for (int i = 0; i < 3; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            if (i > 0) ::fcntl(c, F_SETFL, O_NONBLOCK);  // the first one fills the queue and returns
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            FFillers.push_back(c);
        }
    }
    ~RawPort() {
        for (int c : FFillers) ::close(c);
        ::close(FFd);
    }
    quint16 Port() const { return FPort; }

private:
    int FFd = -1;
    quint16 FPort = 0;
    std::vector<int> FFillers;
};

struct Result {
    bool ended = false;  // the call returned or raised within the bound
    int status = 0;
    std::string error;  // class name of what was raised, "" when it returned
    std::string message;
    int protocolStatus = 0;
    QByteArray body;
};

// Runs Http::Get on a new thread of its own and blocks this thread (no event loop) until it ends.
// The bound only stops a broken build from hanging the suite.
Result Fetch(const QString& url, const Http::Options& options = {}, QIODevice* sink = nullptr) {
    auto state = std::make_shared<Result>();
    QThread* worker = QThread::create([state, url, options, sink] {
        QBuffer buffer(&state->body);
        buffer.open(QIODevice::WriteOnly);
        try {
            state->status = Http::Get(url, sink ? *sink : buffer, options);
        } catch (const EHTTPProtocolException& e) {
            state->error = e.ClassName().toStdString();
            state->message = e.Message().toStdString();
            state->protocolStatus = e.StatusCode();
        } catch (const Exception& e) {
            state->error = e.ClassName().toStdString();
            state->message = e.Message().toStdString();
        }
    });
    worker->start();
    if (!worker->wait(QDeadlineTimer(30000))) return {};  // leaks the stuck thread on purpose
    delete worker;
    state->ended = true;
    return *state;
}

// The time-outs of one call, in milliseconds (0: off).
Http::Options TimeOuts(int connect, int response, int inactivity, int total = 0) {
    Http::Options options;
    options.connectTimeoutMs = connect;
    options.responseTimeoutMs = response;
    options.inactivityTimeoutMs = inactivity;
    options.totalTimeoutMs = total;
    return options;
}

class HttpTest : public testing::Test {
protected:
    TestServer FServer;
};

TEST_F(HttpTest, BodyReachesTheSinkByteForByte) {
    for (qint64 size : {qint64(0), qint64(1), qint64(70000), qint64(3) << 20}) {
        SCOPED_TRACE(size);
        const QByteArray body = Binary(size);
        FServer.Set("/file.jpg", {Route::Answer, 200, "OK", body});
        const Result r = Fetch(FServer.Url("/file.jpg"));
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "") << r.message;
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body == body);
    }
}

// The server sends the second half only after the sink has seen the first, so a client that
// held the body back until the end would never finish.
TEST_F(HttpTest, LargeBodyIsStreamedIntoTheSink) {
    class Sink : public QIODevice {
    public:
        Sink(qint64 gate, std::function<void()> onGate) : FGate(gate), FOnGate(std::move(onGate)) {
            open(QIODevice::WriteOnly);
        }
        QByteArray data;

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* d, qint64 n) override {
            const bool before = data.size() < FGate;
            data.append(d, n);
            if (before && data.size() >= FGate) FOnGate();
            return n;
        }

    private:
        qint64 FGate;
        std::function<void()> FOnGate;
    };
    const QByteArray body = Binary(qint64(24) << 20);
    const qint64 half = body.size() / 2;
    FServer.Set("/big.mp3", {Route::Gate, 200, "OK", body, half});
    Sink sink(half, [this] { FServer.Release("/big.mp3"); });
    const Result r = Fetch(FServer.Url("/big.mp3"), TimeOuts(0, 0, 20000), &sink);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.error, "") << r.message;
    EXPECT_EQ(sink.data.size(), body.size());
    EXPECT_TRUE(sink.data == body);
}

TEST_F(HttpTest, ErrorStatusRaisesOrGivesTheBody) {
    struct Case {
        int status;
        QByteArray reason;
        bool errorOnStatus;
    } cases[] = {{404, "Not Found", true},
                 {500, "Internal Server Error", true},
                 {403, "Forbidden", true},
                 {404, "Not Found", false},
                 {500, "Internal Server Error", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << (c.errorOnStatus ? " error" : " body"));
        const QByteArray page = "<html>error page " + QByteArray::number(c.status) + "</html>";
        FServer.Set("/Hash.txt", {Route::Answer, c.status, c.reason, page});
        Http::Options options;
        options.errorOnStatus = c.errorOnStatus;
        const Result r = Fetch(FServer.Url("/Hash.txt"), options);
        ASSERT_TRUE(r.ended);
        if (c.errorOnStatus) {
            EXPECT_EQ(r.error, "EHTTPProtocolException");
            EXPECT_EQ(r.protocolStatus, c.status);
            EXPECT_NE(r.message.find(std::to_string(c.status)), std::string::npos) << r.message;
            EXPECT_TRUE(r.body.isEmpty()) << "an error page reached the sink";
        } else {
            EXPECT_EQ(r.error, "") << r.message;
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, page);
        }
    }
}

TEST_F(HttpTest, TransportFailuresRaiseClientException) {
    RawPort refused(false);
    FServer.Set("/cut.wav", {Route::Truncate, 200, "OK", Binary(100000), 40000});
    struct Case {
        const char* what;
        QString url;
    } cases[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1/x").arg(refused.Port())},
        {"unknown host", QStringLiteral("http://no-such-host.invalid/x")},
        {"body cut short", FServer.Url("/cut.wav")},
        {"not http", QStringLiteral("ftp://127.0.0.1/x")},
        {"no address", QStringLiteral("http:///x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Fetch(c.url);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "ENetHTTPClientException") << r.message;
        EXPECT_FALSE(r.message.empty());
    }
}

TEST_F(HttpTest, SinkThatRefusesWritesRaisesWriteError) {
    class FullDisk : public QIODevice {
    public:
        FullDisk() { open(QIODevice::WriteOnly); }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64) override {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
    } sink;
    FServer.Set("/f", {Route::Answer, 200, "OK", Binary(5000)});
    const Result r = Fetch(FServer.Url("/f"), {}, &sink);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.error, "EWriteError");
    EXPECT_NE(r.message.find("No space left on device"), std::string::npos) << r.message;
}

// Each time-out ends its own kind of silence, and names itself and its value.
TEST_F(HttpTest, TimeOutsEndTheirSilence) {
    RawPort hanging(true);
    FServer.Set("/silent", {Route::NoAnswer, 200, "OK", {}, 0, 0});
    FServer.Set("/stalled", {Route::Stall, 200, "OK", Binary(200000), 50000});
    FServer.Set("/dripping", {Route::Drip, 200, "OK", Binary(100000)});
    struct Case {
        const char* what;
        QString url;
        Http::Options options;
        QString message;
        qint64 bodyBefore;
    } cases[] = {
        {"connect", QStringLiteral("http://127.0.0.1:%1/x").arg(hanging.Port()), TimeOuts(300, 0, 0),
         QStringLiteral("No connection to 127.0.0.1:%1 within 300 ms").arg(hanging.Port()), 0},
        // The connect time-out must stop once the request is out: here it would fire first.
        {"response", FServer.Url("/silent"), TimeOuts(300, 1500, 0),
         QStringLiteral("No answer from %1 within 1500 ms").arg(FServer.Url("/silent")), 0},
        {"inactivity", FServer.Url("/stalled"), TimeOuts(0, 200000, 300),
         QStringLiteral("No data from %1 for 300 ms").arg(FServer.Url("/stalled")), 50000},
        // The headers came and then nothing: the whole answer's time-out still ends it.
        {"total after the headers", FServer.Url("/stalled"), TimeOuts(0, 200000, 0, 700),
         QStringLiteral("The answer from %1 did not end within 700 ms").arg(FServer.Url("/stalled")), 50000},
        // A byte every 50 ms is never silent for 300 ms, yet never ends.
        {"total while dripping", FServer.Url("/dripping"), TimeOuts(0, 200000, 300, 700),
         QStringLiteral("The answer from %1 did not end within 700 ms").arg(FServer.Url("/dripping")), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Fetch(c.url, c.options);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "ENetHTTPTimeoutException");
        EXPECT_EQ(r.message, c.message.toStdString());
        if (c.bodyBefore >= 0) {
            EXPECT_EQ(r.body.size(), c.bodyBefore);
        }
    }
}

// A refused status ends the call as soon as its headers are in, whatever its body does: with no
// time-out set, one that stalls or never ends still ends, and nothing reaches the sink.
TEST_F(HttpTest, RefusedStatusEndsWhateverTheBody) {
    FServer.Set("/stalled", {Route::Stall, 500, "Internal Server Error", Binary(200000), 1000});
    FServer.Set("/endless", {Route::Endless, 503, "Service Unavailable", {}});
    for (const char* path : {"/stalled", "/endless"}) {
        SCOPED_TRACE(path);
        const Result r = Fetch(FServer.Url(path), TimeOuts(0, 0, 0));
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "EHTTPProtocolException") << r.message;
        EXPECT_EQ(r.body.size(), 0);
    }
}

// A body over the limit ends the call: one that announces its length before any byte is stored,
// one without a length once the limit is passed; a body at the limit is whole.
TEST_F(HttpTest, BodyOverTheLimitEnds) {
    constexpr qint64 kLimit = 1024 * 1024;
    FServer.Set("/at", {Route::Answer, 200, "OK", Binary(kLimit)});
    FServer.Set("/over", {Route::Answer, 200, "OK", Binary(kLimit + 1)});
    FServer.Set("/endless", {Route::Endless, 200, "OK", {}});
    const struct {
        const char* Path;
        const char* Error;
        qint64 MaxStored;
    } cases[] = {{"/at", "", kLimit},
                 {"/over", "ENetHTTPTooLargeException", 0},
                 {"/endless", "ENetHTTPTooLargeException", kLimit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        Http::Options options;
        options.maxBodyBytes = kLimit;
        const Result r = Fetch(FServer.Url(c.Path), options);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, c.Error) << r.message;
        EXPECT_LE(r.body.size(), c.MaxStored);
        if (*c.Error) {
            EXPECT_EQ(r.message, QStringLiteral("The answer from %1 is larger than %2 bytes")
                                     .arg(FServer.Url(c.Path))
                                     .arg(kLimit)
                                     .toStdString());
        } else {
            EXPECT_EQ(r.body.size(), kLimit);
        }
    }
}

// The caller's cancel ends a call that would otherwise wait for ever.
TEST_F(HttpTest, CancelEndsTheCall) {
    FServer.Set("/silent", {Route::NoAnswer, 200, "OK", {}, 0, 0});
    FServer.Set("/endless", {Route::Endless, 200, "OK", {}});
    // The endless body is dropped: only the cancel may end the call.
    class Dropping : public QIODevice {
    public:
        Dropping() { open(QIODevice::WriteOnly); }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 n) override { return n; }
    } dropping;
    for (const char* path : {"/silent", "/endless"}) {
        SCOPED_TRACE(path);
        Http::Options options;
        auto asked = std::make_shared<std::atomic<int>>(0);
        options.cancelled = [asked] { return ++*asked > 4; };
        const Result r = Fetch(FServer.Url(path), options, &dropping);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "ENetHTTPClientException");
        EXPECT_EQ(r.message,
                  QStringLiteral("The request for %1 was cancelled").arg(FServer.Url(path)).toStdString());
    }
}

// Both answers are held until both requests have arrived: calls that ran one after the other
// (a shared manager behind a lock, or work queued to one thread) would never finish.
TEST_F(HttpTest, TwoThreadsAtOnce) {
    const QByteArray body = Binary(300000);
    FServer.Set("/both", {Route::Hold, 200, "OK", body, 0, 2});
    Result results[2];
    QThread* callers[2];
    for (int i = 0; i < 2; ++i) {
        callers[i] = QThread::create([&, i] { results[i] = Fetch(FServer.Url("/both")); });
        callers[i]->start();
    }
    for (QThread* t : callers) {
        ASSERT_TRUE(t->wait(QDeadlineTimer(40000)));
        delete t;
    }
    for (const Result& r : results) {
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, "") << r.message;
        EXPECT_TRUE(r.body == body);
    }
}

// A throw-away certificate authority and server certificates, made once for the suite.
class HttpsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        gDir = new QTemporaryDir;
        gMade = MakeCa("ca") && MakeCa("other-ca") &&
                MakeLeaf("server", "ca", "subjectAltName=IP:127.0.0.1,DNS:localhost") &&
                MakeLeaf("stranger", "other-ca", "subjectAltName=IP:127.0.0.1,DNS:localhost") &&
                MakeLeaf("wrong-name", "ca", "subjectAltName=DNS:other.invalid");
    }
    static void TearDownTestSuite() {
        delete gDir;
        gDir = nullptr;
    }
    void SetUp() override {
        if (!gMade) GTEST_SKIP() << "openssl could not make the test certificates";
    }
    void TearDown() override { qunsetenv("KORVALEND_EXTRA_CA_CERTS"); }

    static QString File(const QString& name) { return gDir->filePath(name); }

    static QSslConfiguration ServerTls(const QString& leaf) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate::fromPath(File(leaf + ".pem")).value(0));
        QFile key(File(leaf + ".key"));
        key.open(QIODevice::ReadOnly);
        conf.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        return conf;
    }

private:
    static bool OpenSsl(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(gDir->path());
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static QStringList NewKey(const QString& name) {
        return {"-newkey", "ec",      "-pkeyopt",   "ec_paramgen_curve:prime256v1",
                "-nodes",  "-keyout", name + ".key"};
    }
    static bool MakeCa(const QString& name) {
        return OpenSsl(QStringList{"req", "-x509", "-new"} + NewKey(name) +
                       QStringList{"-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name, "-addext",
                                   "basicConstraints=critical,CA:TRUE", "-addext",
                                   "keyUsage=critical,keyCertSign,cRLSign"});
    }
    static bool MakeLeaf(const QString& name, const QString& ca, const QString& altNames) {
        QFile ext(File(name + ".ext"));
        if (!ext.open(QIODevice::WriteOnly)) return false;
        ext.write((altNames + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
        ext.close();
        return OpenSsl(QStringList{"req", "-new"} + NewKey(name) +
                       QStringList{"-out", name + ".csr", "-subj", "/CN=" + name}) &&
               OpenSsl({"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                        "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"});
    }

    static inline QTemporaryDir* gDir = nullptr;
    static inline bool gMade = false;
};

TEST_F(HttpsTest, TrustsTheExtraCaAndFailsOnCertificateErrors) {
    // The CA padded to the size a certificate file may have, and one byte past it: a file (or a
    // device) of any size is never read whole.
    for (const auto& [name, size] : {std::pair{"at-limit.pem", Http::kMaxExtraCaBytes},
                                     std::pair{"over-limit.pem", Http::kMaxExtraCaBytes + 1}}) {
        QFile::remove(File(name));
        ASSERT_TRUE(QFile::copy(File("ca.pem"), File(name)));
        QFile padded(File(name));
        ASSERT_TRUE(padded.resize(size));
    }
    struct Case {
        const char* what;
        QString extraCa;  // "" leaves the setting unset
        QString leaf;
        QString error;
    } cases[] = {
        {"trusted", File("ca.pem"), "server", ""},
        {"without the extra CA", "", "server", "ENetHTTPCertificateException"},
        {"signed by another CA", File("ca.pem"), "stranger", "ENetHTTPCertificateException"},
        {"for another name", File("ca.pem"), "wrong-name", "ENetHTTPCertificateException"},
        {"extra CA file missing", File("missing.pem"), "server", "ENetHTTPCertificateException"},
        {"extra CA file at the size limit", File("at-limit.pem"), "server", ""},
        {"extra CA file over the size limit", File("over-limit.pem"), "server",
         "ENetHTTPCertificateException"},
        {"trusted again", File("ca.pem"), "server", ""},
    };
    const QByteArray list = "0.jpg:D41D8CD98F00B204E9800998ECF8427E:0,1\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.extraCa.isEmpty()) {
            qunsetenv("KORVALEND_EXTRA_CA_CERTS");
        } else {
            qputenv("KORVALEND_EXTRA_CA_CERTS", c.extraCa.toUtf8());
        }
        TestServer server(ServerTls(c.leaf));
        ASSERT_TRUE(server.Listening());
        server.Set("/Android/Update/Hash.txt", {Route::Answer, 200, "OK", list});
        const Result r = Fetch(server.Url("/Android/Update/Hash.txt"), TimeOuts(10000, 200000, 0));
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.error, c.error.toStdString()) << r.message;
        if (c.error.isEmpty()) {
            EXPECT_EQ(r.body, list);
        } else {
            EXPECT_TRUE(r.body.isEmpty());
            EXPECT_FALSE(r.message.empty());
        }
    }
}

}  // namespace
