// The URL opener: web pages only, and never through a command interpreter.
#include "platform/urlopener.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

class UrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetHook([this](const QString& address) {
            Opened << address;
            return HookResult;
        });
    }
    void TearDown() override { UrlOpener::SetHook(nullptr); }

    QStringList Opened;
    bool HookResult = true;
};

TEST_F(UrlOpenerTest, WebPagesReachTheOpener) {
    for (const QString& address : {QStringLiteral("https://korvalend.example/download/"),
                                   QStringLiteral("http://korvalend.example/payment/"),
                                   QStringLiteral("https://127.0.0.1:8443/download/")}) {
        Opened.clear();
        EXPECT_TRUE(UrlOpener::Open(address)) << address.toStdString();
        EXPECT_EQ(Opened, QStringList{address});
    }
    HookResult = false;
    EXPECT_FALSE(UrlOpener::Open(QStringLiteral("https://korvalend.example/")))
        << "the desktop's failure shows";
}

TEST_F(UrlOpenerTest, AnythingButAnHttpPageWithAHostIsRefused) {
    for (const char* address : {
             "file:///etc/passwd",
             "javascript:alert(1)",
             "ftp://x",
             "mailto:player@korvalend.example",
             "data:text/html,<script>alert(1)</script>",
             "ssh://korvalend.example",
             "https://",
             "http:///download/",
             "//korvalend.example/download/",
             "/etc/passwd",
             "korvalend.example/download/",
             "https://korvalend example/",
             "",
         }) {
        EXPECT_FALSE(UrlOpener::Open(QString::fromUtf8(address))) << address;
    }
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(u' ').toStdString();
}

// The program's own sources: no address may reach a shell, so nothing starts processes by hand.
QString SourceRoot() {
    const QString fromEnv = qEnvironmentVariable("KORVALEND_SOURCE_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    QDir dir = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();  // tests/platform
    return dir.cdUp() && dir.cdUp() ? dir.absolutePath() : QString();
}

TEST(UrlOpenerSources, NoProgramCodeStartsAProcessOrAShell) {
    const QString root = SourceRoot();
    if (!QFileInfo::exists(root + QStringLiteral("/platform/urlopener.cpp")))
        GTEST_SKIP() << "sources not found at " << root.toStdString();
    const QRegularExpression forbidden(QStringLiteral(
        R"(\bQProcess\b|\bpopen\s*\(|\bstd::system\s*\(|(^|[^\w:.>])system\s*\(|\bexec[lv]p?e?\s*\(|/bin/sh)"));
    QStringList offenders;
    for (const char* layer : {"app", "screens", "game", "update", "media", "net", "ui", "platform"}) {
        QDirIterator it(root + u'/' + QString::fromLatin1(layer),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            if (text.contains(forbidden)) offenders << f.fileName();
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

}  // namespace
