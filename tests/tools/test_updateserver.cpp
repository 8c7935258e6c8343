// The local update server, driven by real clients: the list over HTTPS with the CA it makes, the
// files over HTTP byte for byte, refused and unknown names, told failures (500, stalled body),
// keep-alive and many connections at once, the Hash.txt writer and its command line.
#include "tests/support/files.h"
#include "tests/support/local_update_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Tests the update server from outside through two kinds of client. Get sends one request through
// Qt's network stack and packs the error, status, body and length into a Reply. RawClient writes
// hand-made bytes on a plain socket, and TakeResponses cuts what comes back into Response records.
// The UpdateServerTest fixture owns a temporary root with a content folder inside it and a
// LocalUpdateServer; Start must run before Exchange or any raw connection, since it picks the
// ports and fills FAddress. Two suites use no fixture: one calls the hash writer directly, the
// other runs the program with bad arguments.
constexpr quint16 kHttpsBase = 28443;
// Each test adds its own slot to both bases, so its HTTPS and HTTP ports differ from every other
// test's: slot 3 gives 28446 and 28083.
constexpr quint16 kHttpBase = 28080;

// Qt's view of a finished request. ContentLength stays -1 only when the wait timed out; otherwise
// a missing header reads back through QVariant::toLongLong as 0.
struct Reply {
    QNetworkReply::NetworkError Error = QNetworkReply::NoError;
    int Status = 0;
    QByteArray Body;
    qint64 ContentLength = -1;
};

// One GET through Qt's own client; caFile (when given) is trusted besides the system store.
Reply Get(const QString& url, const QString& caFile = {}) {
    // The manager is declared before the reply, so the unique_ptr deletes the reply first on
    // return, while its manager still exists.
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // Without caFile the request keeps the default configuration, so only the system store is
    // trusted; the untrusted case relies on this to get a handshake failure.
    if (!caFile.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(caFile);
        request.setSslConfiguration(tls);
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    Reply out;
    // A reply not finished within 20 s is reported as TimeoutError with status 0 and an empty
    // body, so later checks fail instead of the test hanging.
    if (!WaitFor([&] { return reply->isFinished(); }, 20000)) {
        out.Error = QNetworkReply::TimeoutError;
        return out;
    }
    out.Error = reply->error();
    // The status attribute is absent when no HTTP answer came, as after a failed handshake, and
    // then converts to 0.
    out.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.Body = reply->readAll();
    out.ContentLength = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    return out;
}

// One raw HTTP answer: Head is everything before the blank line, without its CR LF CR LF, and Body
// is exactly Content-Length bytes.
struct Response {
    int Status = 0;
    QByteArray Head;
    QByteArray Body;
};

// Cuts complete responses (by their Content-Length) off the front of bytes.
QList<Response> TakeResponses(QByteArray& bytes) {
    // Returns every complete response at the front and leaves a partial one in bytes, so the
    // caller can call again as more data arrives.
    QList<Response> out;
    for (;;) {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0) break;
        Response r;
        r.Head = bytes.left(end);
        // The three status digits sit at offset 9 of the status line: in "HTTP/1.1 200 OK"
        // characters 9 to 11 are "200".
        r.Status = r.Head.mid(9, 3).toInt();
        const qsizetype at = r.Head.indexOf("Content-Length: ");
        // 16 is the length of "Content-Length: ", so the number runs from there to the next CR.
        // With no such header the body counts as 0 bytes. A HEAD answer that does carry the header
        // waits for body bytes that never come.
        const qsizetype length = at < 0 ? 0 : r.Head.mid(at + 16).split('\r').constFirst().toLongLong();
        // A body not yet fully received stops the loop without consuming anything. For example,
        // with the blank line starting at index 40 and Content-Length 3, 47 bytes are needed.
        if (bytes.size() < end + 4 + length) break;
        r.Body = bytes.mid(end + 4, length);
        bytes.remove(0, end + 4 + length);
        out << r;
    }
    return out;
}

// A raw connection: sends exactly the bytes given and collects what comes back.
class RawClient {
public:
    // Returns whether the socket reached ConnectedState within WaitFor's wait. The readyRead
    // handler appends every chunk to FGot, so Got() grows only while Qt delivers socket events.
    bool Connect(const QString& address, quint16 port) {
        FSocket.connectToHost(address, port);
        QObject::connect(&FSocket, &QTcpSocket::readyRead, [this] { FGot += FSocket.readAll(); });
        return WaitFor([this] { return FSocket.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray& bytes) { FSocket.write(bytes); }
    // A socket that never connected is also Unconnected, so Closed() is true before Connect as
    // well as after the server hangs up.
    bool Closed() const { return FSocket.state() == QAbstractSocket::UnconnectedState; }
    // Waits until the server closes the connection.
    bool WaitClosed(int timeoutMs = 10000) {
        // Returns false if the connection is still open after timeoutMs; whatever arrived so far
        // stays in Got().
        return WaitFor([this] { return Closed(); }, timeoutMs);
    }
    // Returned by reference so that TakeResponses can remove the responses it parses; the bytes of
    // an unfinished response stay for the next call.
    QByteArray& Got() { return FGot; }

private:
    QTcpSocket FSocket;
    QByteArray FGot;
};

// The default Connection: close asks the server to hang up after its answer. Exchange and the
// parallel test wait for that hang-up as the sign the answer is complete.
QByteArray GetRequest(const QByteArray& path, const QByteArray& connection = "close") {
    return "GET " + path + " HTTP/1.1\r\nHost: test\r\nConnection: " + connection + "\r\n\r\n";
}

class UpdateServerTest : public testing::Test {
protected:
    // The content folder lies inside a folder of the test, so that files beside it are ours.
    UpdateServerTest() { QDir(FRoot.path()).mkdir(QStringLiteral("content")); }
    QString ContentDir() const { return FRoot.filePath(QStringLiteral("content")); }
    // Joins with '/', so a name with a sub-folder such as "sub/x.bin" lands inside that folder.
    QString Content(const QString& name) const { return ContentDir() + u'/' + name; }
    // Both ports come from the slot and are kept for raw connections. FAddress is read from the
    // server after the start, whether or not it succeeded, and the start result is returned for
    // ASSERT_TRUE.
    testing::AssertionResult Start(int slot, const QStringList& extra = {}) {
        FHttpsPort = quint16(kHttpsBase + slot);
        FHttpPort = quint16(kHttpBase + slot);
        const testing::AssertionResult up = FServer.Start(ContentDir(), FHttpsPort, FHttpPort, extra);
        FAddress = FServer.Address();
        return up;
    }
    // One request on its own connection (closed by the server after the answer).
    Response Exchange(const QByteArray& request, quint16 port = 0) {
        RawClient client;
        // A port of 0 means the HTTP port. If the connection fails, the result is an empty
        // Response with status 0.
        if (!client.Connect(FAddress, port ? port : FHttpPort)) return {};
        client.Send(request);
        // WaitClosed's result is ignored: if the server keeps the connection open, the bytes
        // received within 10 s are still parsed.
        client.WaitClosed();
        const QList<Response> got = TakeResponses(client.Got());
        // Anything but exactly one complete response, whether none or several, comes back as
        // status 0 with an empty body, so the caller's checks fail.
        return got.size() == 1 ? got.constFirst() : Response{};
    }

    // Removed with the fixture, together with the content folder and any file written beside it,
    // such as secret.txt.
    QTemporaryDir FRoot;
    LocalUpdateServer FServer;
    QString FAddress;
    quint16 FHttpsPort = 0;
    quint16 FHttpPort = 0;
};

}  // namespace

// The list comes over HTTPS, trusted through the generated CA alone and byte for byte; without
// the CA the handshake fails; the HTTPS side serves nothing but the list.
TEST_F(UpdateServerTest, ListOverHttpsTrustedThroughTheGeneratedCa) {
    // The list is served as stored. Its second entry names a file that is never written and
    // carries no real hash, yet the expected body is still these exact bytes.
    const QByteArray list = "a.bin:0CC175B9C0F1B6A831C399E269772661:0,0\r\nb.bin:X:1,5\r\n";
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("Hash.txt")), list));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("a.bin")), "a"));
    // Start(1) puts this test on ports 28444 and 28081.
    ASSERT_TRUE(Start(1));

    const Reply trusted = Get(FServer.ListUrl(), FServer.CaPath());
    EXPECT_EQ(trusted.Error, QNetworkReply::NoError);
    EXPECT_EQ(trusted.Status, 200);
    EXPECT_EQ(trusted.Body, list);

    // No CA is given, so only the system store is trusted and the server's certificate is
    // rejected.
    const Reply untrusted = Get(FServer.ListUrl());
    EXPECT_EQ(untrusted.Error, QNetworkReply::SslHandshakeFailedError);

    // Asks the HTTPS port for a file that exists in the content folder; the 404 shows that side
    // answers nothing but the list.
    const Reply file =
        Get(FServer.ListUrl().replace(QStringLiteral("Hash.txt"), QStringLiteral("a.bin")), FServer.CaPath());
    EXPECT_EQ(file.Status, 404);
    // The request log records the path, the status and the byte count; here the count is the
    // list's size, 44 plus 13 bytes, so 57.
    EXPECT_TRUE(FServer.Requests().contains(
        QStringLiteral("GET /Android/Update/Hash.txt -> 200 %1").arg(list.size())));
}

// A binary file and a name that travels percent-encoded arrive whole, with their length.
TEST_F(UpdateServerTest, FilesOverHttpByteForByte) {
    // 3 * 1024 * 1024 + 17 is 3145745 bytes.
    const QByteArray big = Pattern(3 * 1024 * 1024 + 17, 1);
    // Cyrillic letters and a space cannot appear raw in a request line, so this name must reach
    // the server percent-encoded and be matched after decoding.
    const QString cyrillic = QStringLiteral("Сундук 1.jpg");
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("big.bin")), big));
    ASSERT_TRUE(WriteFile(Content(cyrillic), "jpeg"));
    ASSERT_TRUE(Start(2));

    const Reply got = Get(FServer.FileUrl(QStringLiteral("big.bin")));
    EXPECT_EQ(got.Error, QNetworkReply::NoError);
    EXPECT_EQ(got.ContentLength, big.size());
    // EXPECT_TRUE with == keeps a failure message to the size instead of printing both
    // multi-megabyte bodies.
    EXPECT_TRUE(got.Body == big) << "got " << got.Body.size() << " bytes";

    const Reply named = Get(FServer.FileUrl(cyrillic));
    EXPECT_EQ(named.Status, 200);
    EXPECT_EQ(named.Body, QByteArray("jpeg"));
    EXPECT_TRUE(
        FServer.Requests().contains(QStringLiteral("GET /Android/Update/big.bin -> 200 %1").arg(big.size())));
}

// Only plain names directly in the content folder are served; everything else is 404, other
// methods 405 and a broken request line 400; HEAD gives the headers alone.
TEST_F(UpdateServerTest, AnswersByPathAndMethod) {
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("a.bin")), "abc"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("Hash.txt")), "list"));
    ASSERT_TRUE(QDir(ContentDir()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("sub/x.bin")), "sub"));
    // secret.txt lies in the root, one level above the content folder, so the traversal cases
    // below have a real file to reach.
    ASSERT_TRUE(WriteFile(FRoot.filePath(QStringLiteral("secret.txt")), "secret"));
    ASSERT_TRUE(Start(3));

    // Each case goes through Exchange on its own connection and is checked for status and exact
    // body, including the short text bodies of error answers. %61 decodes to 'a' and is served,
    // while %2F, %5C and %2E decode to '/', '\' and '.' and still get 404. The lower-case prefix
    // gets 404 too, so the prefix match is case-sensitive.
    const struct {
        QByteArray Request;
        int Status;
        QByteArray Body;
    } cases[] = {
        {GetRequest("/Android/Update/a.bin"), 200, "abc"},
        {GetRequest("/Android/Update/a.bin?v=2"), 200, "abc"},
        {GetRequest("/Android/Update/%61.bin"), 200, "abc"},
        {GetRequest("/Android/Update/Hash.txt"), 200, "list"},
        {GetRequest("/Android/Update/missing.jpg"), 404, "Not Found\n"},
        {GetRequest("/android/update/a.bin"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/sub"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/sub/x.bin"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/sub%2Fx.bin"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/sub%5Cx.bin"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/../secret.txt"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/..%2Fsecret.txt"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/%2E%2E%2Fsecret.txt"), 404, "Not Found\n"},
        {GetRequest("/Android/Update/a..bin"), 404, "Not Found\n"},
        {GetRequest("/a.bin"), 404, "Not Found\n"},
        {"POST /Android/Update/a.bin HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405, "Method Not Allowed\n"},
        {"nonsense\r\n\r\n", 400, "Bad Request\n"},
    };
    // Exchange waits for each server hang-up, so the cases run strictly one after another; the
    // request text is streamed on failure to name the case.
    for (const auto& c : cases) {
        const Response r = Exchange(c.Request);
        EXPECT_EQ(r.Status, c.Status) << c.Request.constData();
        EXPECT_EQ(r.Body, c.Body) << c.Request.constData();
    }

    // HEAD is checked on raw bytes because TakeResponses would wait for the 3 body bytes its
    // Content-Length announces and never return the answer.
    RawClient head;
    ASSERT_TRUE(head.Connect(FAddress, FHttpPort));
    head.Send("HEAD /Android/Update/a.bin HTTP/1.1\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(head.WaitClosed());
    EXPECT_TRUE(head.Got().startsWith("HTTP/1.1 200 OK\r\n")) << head.Got().constData();
    EXPECT_TRUE(head.Got().contains("\r\nContent-Length: 3\r\n"));
    EXPECT_TRUE(head.Got().endsWith("\r\n\r\n")) << "no body after the headers";
}

// Told failures: 500 for a file and for the list, a body that stops halfway and holds the
// connection, and rules changed while the server runs.
TEST_F(UpdateServerTest, ToldFailuresAnswer500OrStall) {
    // 400 * 1024 is 409600 bytes. The stall sends half of them, 204800, after headers that
    // announce the full size.
    const QByteArray stalled = Pattern(400 * 1024, 2);
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("Hash.txt")), "list"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("a.bin")), "abc"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("b.bin")), "bcd"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("s.bin")), stalled));
    // The --fail NAME=MODE pairs are given at start, and each is written to the log as a "fail
    // NAME MODE" line, as checked below.
    ASSERT_TRUE(
        Start(4, {QStringLiteral("--fail"), QStringLiteral("a.bin=500"), QStringLiteral("--fail"),
                  QStringLiteral("Hash.txt=500"), QStringLiteral("--fail"), QStringLiteral("s.bin=stall")}));

    EXPECT_EQ(Exchange(GetRequest("/Android/Update/a.bin")).Status, 500);
    // The list fails on the HTTPS side, so the CA is still needed to get as far as the 500.
    EXPECT_EQ(Get(FServer.ListUrl(), FServer.CaPath()).Status, 500);
    EXPECT_TRUE(FServer.Log().contains(QStringLiteral("\nfail a.bin 500\n")));
    EXPECT_TRUE(FServer.Log().contains(QStringLiteral("\nfail Hash.txt 500\n")));

    RawClient stall;
    ASSERT_TRUE(stall.Connect(FAddress, FHttpPort));
    stall.Send(GetRequest("/Android/Update/s.bin", "keep-alive"));
    // The expected bytes are the full headers, with the whole file's Content-Length and the
    // keep-alive the client asked for, followed by exactly the first half of the body.
    const QByteArray expected =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
        QByteArray::number(stalled.size()) + "\r\nConnection: keep-alive\r\n\r\n" +
        stalled.left(stalled.size() / 2);
    const QString stallLine =
        QStringLiteral("GET /Android/Update/s.bin -> 200 %1 stalled").arg(stalled.size() / 2);
    // The log line comes first and gives the count actually sent. Only then are the bytes awaited,
    // with up to 10 s for each wait.
    ASSERT_TRUE(WaitFor([&] { return FServer.Requests().contains(stallLine); }, 10000))
        << FServer.Log().toStdString();
    ASSERT_TRUE(WaitFor([&] { return stall.Got().size() >= expected.size(); }, 10000));
    // A whole exchange on another connection later, the stalled one has had nothing more.
    EXPECT_EQ(Exchange(GetRequest("/Android/Update/b.bin")).Body, QByteArray("bcd"));
    // The check is equality, not just length, so it shows nothing past the half arrived while the
    // other exchange ran.
    EXPECT_TRUE(stall.Got() == expected) << "got " << stall.Got().size() << " of " << expected.size();
    // The server holds the stalled connection open instead of closing it.
    EXPECT_FALSE(stall.Closed());

    // Rules change while the server runs: "ok" lifts the 500 from a.bin, and b.bin, served
    // normally above, now fails.
    ASSERT_TRUE(FServer.Fail(QStringLiteral("a.bin"), QStringLiteral("ok")));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("b.bin"), QStringLiteral("500")));
    EXPECT_EQ(Exchange(GetRequest("/Android/Update/a.bin")).Body, QByteArray("abc"));
    EXPECT_EQ(Exchange(GetRequest("/Android/Update/b.bin")).Status, 500);
}

// An endless answer has no length and goes on for as long as the client reads; a trickling one
// (a byte every 100 ms) has its real length and is whole in the end.
TEST_F(UpdateServerTest, ToldFailuresSendEndlessOrTrickle) {
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("e.bin")), "small"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("t.bin")), "trickled"));
    // Slot 10 gives ports 28453 and 28090. e.bin fails from the command line and t.bin through
    // Fail after start, and both routes are logged the same way.
    ASSERT_TRUE(Start(10, {QStringLiteral("--fail"), QStringLiteral("e.bin=endless")}));
    ASSERT_TRUE(FServer.Fail(QStringLiteral("t.bin"), QStringLiteral("trickle")));

    RawClient endless;
    ASSERT_TRUE(endless.Connect(FAddress, FHttpPort));
    endless.Send(GetRequest("/Android/Update/e.bin", "keep-alive"));
    constexpr qsizetype kFar = 4 * 1024 * 1024;  // far beyond the file's 5 bytes
    ASSERT_TRUE(WaitFor([&] { return endless.Got().size() > kFar; }, 20000)) << endless.Got().size();
    // The head is cut at the first blank line. It has no Content-Length and says Connection:
    // close, although the request asked for keep-alive.
    const QByteArray head = endless.Got().left(endless.Got().indexOf("\r\n\r\n") + 4);
    EXPECT_EQ(head, QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                               "Connection: close\r\n\r\n"));
    // The connection is still open after more than 4 MiB, since the answer has no end the client
    // could wait for.
    EXPECT_FALSE(endless.Closed());
    EXPECT_TRUE(FServer.Log().contains(QStringLiteral("\nfail e.bin endless\n")));

    RawClient trickle;
    ASSERT_TRUE(trickle.Connect(FAddress, FHttpPort));
    // With the default Connection: close, the server hangs up once the trickled body is out. Eight
    // bytes at the stated pace take about 0.8 s, well inside WaitClosed's 10 s.
    trickle.Send(GetRequest("/Android/Update/t.bin"));
    ASSERT_TRUE(trickle.WaitClosed());
    const QList<Response> got = TakeResponses(trickle.Got());
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Body, QByteArray("trickled"));
    EXPECT_TRUE(got[0].Head.contains("Content-Length: 8"));
    EXPECT_TRUE(FServer.Log().contains(QStringLiteral("\nfail t.bin trickle\n")));
    // The request log counts all 8 bytes, unlike the stall, which logs only the half it sent.
    EXPECT_TRUE(FServer.Requests().contains(QStringLiteral("GET /Android/Update/t.bin -> 200 8")));
}

// Requests on one connection are answered in order; "Connection: close" and HTTP/1.0 end it.
TEST_F(UpdateServerTest, KeepAliveAnswersInOrderUntilClose) {
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("a.bin")), "abc"));
    // 300 * 1024 is 307200 bytes; the same Pattern call is repeated for the comparison below.
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("b.bin")), Pattern(300 * 1024, 3)));
    ASSERT_TRUE(Start(5));

    RawClient client;
    ASSERT_TRUE(client.Connect(FAddress, FHttpPort));
    // Three requests are pipelined in one write, the middle one for a missing name, before any
    // answer is read.
    client.Send(GetRequest("/Android/Update/a.bin", "keep-alive") +
                GetRequest("/Android/Update/none", "keep-alive") +
                GetRequest("/Android/Update/b.bin", "keep-alive"));
    QList<Response> got;
    // TakeResponses removes what it parses from Got(), so each poll appends the newly complete
    // responses to got, and the wait ends once three are in.
    ASSERT_TRUE(WaitFor([&] { return (got += TakeResponses(client.Got())).size() >= 3; }, 10000));
    // All three requests asked for keep-alive, so the connection is still open.
    EXPECT_FALSE(client.Closed());
    // A fourth request asks to close; the server answers it and then hangs up.
    client.Send(GetRequest("/Android/Update/a.bin", "close"));
    ASSERT_TRUE(client.WaitClosed());
    got += TakeResponses(client.Got());
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].Body, QByteArray("abc"));
    EXPECT_EQ(got[1].Status, 404);
    EXPECT_TRUE(got[2].Body == Pattern(300 * 1024, 3));
    EXPECT_EQ(got[3].Body, QByteArray("abc"));

    RawClient old;
    ASSERT_TRUE(old.Connect(FAddress, FHttpPort));
    // HTTP/1.0 with no Connection header at all.
    old.Send("GET /Android/Update/a.bin HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(old.WaitClosed()) << "HTTP/1.0 without keep-alive is closed after the answer";
    const QList<Response> oldGot = TakeResponses(old.Got());
    ASSERT_EQ(oldGot.size(), 1);
    EXPECT_EQ(oldGot[0].Body, QByteArray("abc"));
}

// Hundreds of connections at once, small files and large ones, each whole.
TEST_F(UpdateServerTest, ManyParallelDownloads) {
    constexpr int kSmall = 30;
    QList<QByteArray> files;
    for (int i = 0; i < kSmall; ++i) {
        // Each file is 50 * 1024 + i bytes with seed 10 + i, so the sizes run from 51200 to 51229
        // and no two files are alike.
        files << Pattern(50 * 1024 + i, quint32(10 + i));
        ASSERT_TRUE(WriteFile(Content(QStringLiteral("s%1.bin").arg(i)), files.constLast()));
    }
    // 20 * 1024 * 1024 is 20971520 bytes.
    const QByteArray large = Pattern(20 * 1024 * 1024, 99);
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("large.bin")), large));
    ASSERT_TRUE(Start(6));

    std::vector<std::unique_ptr<RawClient>> clients;
    // All 300 connections are opened before any request is sent, so they are held at the same
    // time.
    for (int i = 0; i < 300; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->Connect(FAddress, FHttpPort)) << i;
    }
    // Clients 0, 100 and 200 ask for the large file, and every other client i asks for s(i % 30).
    // s0, s10 and s20 are each fetched nine times, and every other small file ten times.
    for (int i = 0; i < 300; ++i)
        clients[size_t(i)]->Send(
            GetRequest(i % 100 == 0 ? QByteArray("/Android/Update/large.bin")
                                    : "/Android/Update/s" + QByteArray::number(i % kSmall) + ".bin"));
    // Every request used Connection: close, so once all 300 sockets are closed every answer has
    // ended; the wait allows 60 s.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto& c : clients)
                if (!c->Closed()) return false;
            return true;
        },
        60000));
    // Each connection must hold exactly one response whose body matches what that client asked
    // for.
    for (int i = 0; i < 300; ++i) {
        const QList<Response> got = TakeResponses(clients[size_t(i)]->Got());
        ASSERT_EQ(got.size(), 1) << i;
        EXPECT_TRUE(got[0].Body == (i % 100 == 0 ? large : files[i % kSmall])) << i;
    }
}

// --write-hash: every file but Hash.txt, code point order, upper-case MD5, megabytes rounded to
// three decimals with a comma, CR LF; sub-folders and names the client cannot take are left out.
TEST(UpdateServerHashList, WritesTheListOfAFolder) {
    QTemporaryDir dir;
    // put writes the file and returns its MD5 as upper-case hex, the form each list line carries.
    const auto put = [&](const QString& name, const QByteArray& data) {
        EXPECT_TRUE(WriteFile(dir.filePath(name), data)) << name.toStdString();
        return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper();
    };
    // An existing Hash.txt, which the new list must not list among its own entries.
    put(QStringLiteral("Hash.txt"), "old list");
    const QByteArray a = put(QStringLiteral("a.txt"), "abc");
    // 51200 bytes out of 1048576 is 0.048828 MB, which is written 0,049.
    const QByteArray b = put(QStringLiteral("B.jpg"), QByteArray(51200, 'k'));
    const QByteArray e = put(QStringLiteral("empty.wav"), {});
    // 1049600 bytes is 1.000977 MB, which rounds to 1,001.
    const QByteArray m = put(QStringLiteral("m.mp3"), QByteArray(1048576 + 1024, 'm'));
    // 1572864 bytes is exactly 1.5 MB and is written 1,5, not 1,500.
    const QByteArray h = put(QStringLiteral("h.bin"), QByteArray(1572864, 'h'));
    const QByteArray q = put(QStringLiteral("q.bin"), QByteArray(524, 'q'));  // 0,00049 MB
    // 525 bytes reach half a thousandth of a megabyte and round up to 0,001, where 524 bytes round
    // down to 0,0.
    const QByteArray r = put(QStringLiteral("r.bin"), QByteArray(525, 'r'));  // 0,00050 MB
    // Exactly 20 MB is written 20,0, just as the empty file is written 0,0.
    const QByteArray t = put(QStringLiteral("t.bin"), QByteArray(20 * 1048576, 't'));
    // ё is outside ASCII, so in code point order it comes after every ASCII name and ends the
    // list.
    const QByteArray y = put(QStringLiteral("ё.jpg"), "yo");
    // A colon separates the fields of every list line; this name must show up among the skipped
    // ones in messages.
    put(QStringLiteral("bad:name.jpg"), "colon");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    put(QStringLiteral("sub/inner.jpg"), "inner");

    QString messages;
    ASSERT_TRUE(LocalUpdateServer::WriteHash(dir.path(), &messages)) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("skipped bad:name.jpg"))) << messages.toStdString();
    QFile list(dir.filePath(QStringLiteral("Hash.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Upper-case B (0x42) sorts before lower-case a (0x61). Each line is the name, hash and size
    // joined by colons and ended by CR LF.
    EXPECT_EQ(QString::fromUtf8(list.readAll()),
              QString::fromUtf8("B.jpg:" + b + ":0,049\r\n" + "a.txt:" + a + ":0,0\r\n" + "empty.wav:" + e +
                                ":0,0\r\n" + "h.bin:" + h + ":1,5\r\n" + "m.mp3:" + m + ":1,001\r\n" +
                                "q.bin:" + q + ":0,0\r\n" + "r.bin:" + r + ":0,001\r\n" + "t.bin:" + t +
                                ":20,0\r\n" + "ё.jpg:" + y + ":0,0\r\n"));
    // Pins put's own output to the well-known MD5 of "abc" in upper-case hex. Without it, the
    // comparison above could pass with a wrongly cased hash on both sides.
    EXPECT_EQ(a, QByteArray("900150983CD24FB0D6963F7D28E17F72"));
}

// A certificate and key given on the command line are served instead of generated ones.
TEST_F(UpdateServerTest, ServesAGivenCertificate) {
    // Without an openssl program on the path, the test is skipped rather than failed.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) GTEST_SKIP() << "no openssl command";
    QTemporaryDir keys;
    const QString cert = keys.filePath(QStringLiteral("cert.pem"));
    const QString key = keys.filePath(QStringLiteral("key.pem"));
    ASSERT_TRUE(WriteFile(Content(QStringLiteral("Hash.txt")), "given"));

    // The certificate names the address the server gets, so it is made for each one tried.
    QProcess makeKey;
    // One 2048-bit RSA key is made once and reused for each certificate tried.
    makeKey.start(openssl, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
                            QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:2048"),
                            QStringLiteral("-out"), key});
    ASSERT_TRUE(makeKey.waitForFinished(60000) && makeKey.exitCode() == 0)
        << makeKey.readAllStandardError().constData();
    const auto startAt = [&](const QString& address, QString& why) {
        QProcess make;
        // A self-signed certificate valid for one day whose subjectAltName is the IP being tried,
        // so the address check in the TLS handshake can pass.
        make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-key"), key,
                             QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                             QStringLiteral("subjectAltName=IP:") + address, QStringLiteral("-out"), cert});
        if (!make.waitForFinished(60000) || make.exitCode() != 0) {
            why = QString::fromLocal8Bit(make.readAllStandardError());
            // A failed openssl run reports Failed, with its error text in why.
            return ListenTry::Failed;
        }
        // The slot 7 ports are passed as arguments here; FHttpsPort and FHttpPort stay 0, since
        // Start is not used.
        return FServer.StartAt(
            address,
            {QStringLiteral("--https-port"), QString::number(kHttpsBase + 7), QStringLiteral("--http-port"),
             QString::number(kHttpBase + 7), QStringLiteral("--content"), ContentDir(),
             QStringLiteral("--cert"), cert, QStringLiteral("--key"), key},
            why);
    };
    // The chosen address ends up in FAddress, which the HTTPS URL below is built from.
    ASSERT_TRUE(FreeLoopbackAddress(startAt, FAddress));
    // The given certificate is its own CA, so passing it as caFile makes it trusted for this
    // request.
    const Reply got =
        Get(QStringLiteral("https://%1:%2/Android/Update/Hash.txt").arg(FAddress).arg(kHttpsBase + 7), cert);
    EXPECT_EQ(got.Error, QNetworkReply::NoError);
    EXPECT_EQ(got.Body, QByteArray("given"));
}

// SIGTERM ends the server with code 0 and a last log line; ports in use end a second one with 1.
TEST_F(UpdateServerTest, StopsOnSigtermAndReportsPortsInUse) {
    // Slot 8 gives ports 28451 and 28088.
    ASSERT_TRUE(Start(8));
    LocalUpdateServer second;
    // A second server on the very address and ports of the first must fail to listen, exit with 1
    // and say "cannot listen" on stderr.
    ASSERT_TRUE(second.StartWith({QStringLiteral("--listen"), FAddress, QStringLiteral("--https-port"),
                                  QString::number(FHttpsPort), QStringLiteral("--http-port"),
                                  QString::number(FHttpPort), QStringLiteral("--content"), ContentDir()}));
    ASSERT_TRUE(second.Process().waitForFinished(10000));
    EXPECT_EQ(second.Process().exitCode(), 1);
    EXPECT_TRUE(second.Process().readAllStandardError().contains("cannot listen"));

    EXPECT_TRUE(FServer.Stop());
    EXPECT_TRUE(FServer.Log().endsWith(QStringLiteral("\nstopped\n"))) << FServer.Log().toStdString();
}

// Bad arguments exit with code 2 and say why, before anything listens.
TEST(UpdateServerArguments, BadArgumentsExitWith2) {
    // The temporary folder serves as a valid content folder and also holds the junk PEM file.
    QTemporaryDir dir;
    const QString content = dir.path();
    const QString junk = dir.filePath(QStringLiteral("junk.pem"));
    ASSERT_TRUE(WriteFile(junk, "not a certificate"));
    // base has a valid listen address and the slot 9 ports, 28452 and 28089, but no --content;
    // with() adds the content folder and then the extra arguments.
    const QStringList base{QStringLiteral("--listen"),     QStringLiteral("127.0.0.48"),
                           QStringLiteral("--https-port"), QString::number(kHttpsBase + 9),
                           QStringLiteral("--http-port"),  QString::number(kHttpBase + 9)};
    const auto with = [&](QStringList more) {
        return base + QStringList{QStringLiteral("--content"), content} + more;
    };
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{QStringLiteral("--listen"), QStringLiteral("192.0.2.1"), QStringLiteral("--https-port"),
          QStringLiteral("1"), QStringLiteral("--http-port"), QStringLiteral("2"),
          QStringLiteral("--content"), content},
         "loopback"},
        {{QStringLiteral("--listen"), QStringLiteral("0.0.0.0"), QStringLiteral("--https-port"),
          QStringLiteral("1"), QStringLiteral("--http-port"), QStringLiteral("2"),
          QStringLiteral("--content"), content},
         "loopback"},
        {{QStringLiteral("--listen"), QStringLiteral("localhost")}, "IP address"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.48"), QStringLiteral("--http-port"),
          QStringLiteral("2")},
         "--https-port is required"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.48"), QStringLiteral("--https-port"),
          QStringLiteral("1"), QStringLiteral("--http-port"), QStringLiteral("70000")},
         "1 to 65535"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.48"), QStringLiteral("--https-port"),
          QStringLiteral("5"), QStringLiteral("--http-port"), QStringLiteral("5")},
         "must differ"},
        {base, "--content needs a folder"},
        {base + QStringList{QStringLiteral("--content"), dir.filePath(QStringLiteral("none"))},
         "--content needs a folder"},
        {with({QStringLiteral("--fail"), QStringLiteral("a.bin=404")}),
         "=500, =stall, =endless, =trickle or =ok"},
        {with({QStringLiteral("--fail"), QStringLiteral("a.bin")}), "NAME=MODE"},
        {with({QStringLiteral("--fail"), QStringLiteral("../a.bin=500")}), "plain file name"},
        {with({QStringLiteral("--cert"), junk}), "--cert and --key go together"},
        {with({QStringLiteral("--cert"), junk, QStringLiteral("--key"), junk, QStringLiteral("--ca-out"),
               junk}),
         "not with --cert"},
        {with({QStringLiteral("--cert"), junk, QStringLiteral("--key"), junk}), "no PEM"},
        {with({QStringLiteral("--bogus")}), "bogus"},
        {with({QStringLiteral("extra")}), "unexpected argument"},
        {{QStringLiteral("--write-hash"), dir.filePath(QStringLiteral("none"))},
         "--write-hash needs a folder"},
        {{QStringLiteral("--write-hash"), content, QStringLiteral("--listen"), QStringLiteral("127.0.0.48")},
         "takes no other option"},
    };
    // Each case runs the program directly and must exit with 2 within 10 s, which also shows it
    // never went on to listen and wait.
    for (const auto& c : cases) {
        QProcess p;
        p.start(LocalUpdateServer::Program(), c.Args);
        ASSERT_TRUE(p.waitForFinished(10000)) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(p.exitCode(), 2) << c.Args.join(u' ').toStdString();
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.contains(c.Message)) << c.Args.join(u' ').toStdString() << ": " << err.constData();
    }
}
