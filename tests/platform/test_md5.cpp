// MD5 of a file: known digests, content across block boundaries, and files that cannot be read.
#include "platform/md5.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Fixture with a fresh temporary folder. Write uses EXPECT rather than ASSERT so it can still
// return the path.
class FileMD5Test : public testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = FDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(content), content.size());
        return path;
    }
    static QString Expected(const QByteArray& content) {
        // Reference digest from Qt, as upper-case hex to match FileMD5's form.
        return QString::fromLatin1(
            QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toUpper());
    }
    // Deterministic content with every byte value, not a repeating block-sized pattern.
    static QByteArray Content(qint64 size) {
        // Uninitialized is enough because the loop overwrites every byte.
        QByteArray data(size, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (qint64 i = 0; i < size; ++i) {
            // One step of a shift-and-xor generator; each byte is the low byte of the new state.
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            data[i] = char(x);
        }
        return data;
    }
    QTemporaryDir FDir;
};

TEST_F(FileMD5Test, KnownVectorsInUpperCase) {
    struct Case {
        QByteArray content;
        QString digest;
    } cases[] = {
        {"", QStringLiteral("D41D8CD98F00B204E9800998ECF8427E")},
        {"abc", QStringLiteral("900150983CD24FB0D6963F7D28E17F72")},
        {"The quick brown fox jumps over the lazy dog", QStringLiteral("9E107D9D372BB6826BD81D3542A419D6")},
    };
    // Each case gets its own file name, 0, 1, 2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        EXPECT_EQ(FileMD5(Write(QString::number(n++), c.content)), c.digest);
    }
}

// Sizes around the block boundary: a lost or repeated tail block changes the digest.
TEST_F(FileMD5Test, WholeContentAcrossBlocks) {
    const qint64 block = Md5Detail::kDefaultBlockSize;
    // One byte short of a block, exactly one block, one byte over, and several full blocks plus a
    // tail.
    for (qint64 size : {block - 1, block, block + 1, 3 * block + 12345}) {
        SCOPED_TRACE(size);
        const QByteArray content = Content(size);
        // Reusing the name "f" is fine because WriteOnly truncates the earlier content.
        EXPECT_EQ(FileMD5(Write(QStringLiteral("f"), content)), Expected(content));
    }
}

TEST_F(FileMD5Test, SmallBlocksGiveTheSameDigest) {
    const QByteArray content = Content(100000);
    const QString path = Write(QStringLiteral("f"), content);
    // Block sizes as small as one byte, over 100000 bytes, must give the same digest as the
    // default.
    for (qint64 block : {1, 7, 4096, 65536}) EXPECT_EQ(Md5Detail::FileMD5(path, block), Expected(content));
}

TEST_F(FileMD5Test, UnreadableFilesRaiseOpenError) {
    QFile locked(Write(QStringLiteral("locked"), "secret"));
    // Owner-write-only permission. Root can still open the file, so the locked case is tried only
    // when this open fails.
    ASSERT_TRUE(locked.setPermissions(QFileDevice::WriteOwner));
    const bool runsAsRoot = locked.open(QIODevice::ReadOnly);
    locked.close();

    // A missing file and a folder must both raise the open error.
    QStringList paths = {FDir.filePath(QStringLiteral("missing.jpg")), FDir.path()};
    if (!runsAsRoot) paths << locked.fileName();
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // try/catch rather than EXPECT_THROW so the class name and message can be checked; any
        // other exception type escapes and fails the test.
        try {
            const QString digest = FileMD5(path);
            ADD_FAILURE() << "returned " << digest.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.ClassName(), QStringLiteral("EFOpenError"));
            EXPECT_TRUE(e.Message().contains(QFileInfo(path).fileName())) << e.what();
        }
    }
}

// This process's own memory file opens, but reading at offset 0 (an unmapped address) fails.
TEST_F(FileMD5Test, FailedReadRaisesReadErrorNotADigest) {
    const QString path = QStringLiteral("/proc/self/mem");
    // Skipped where /proc is absent.
    if (!QFile::exists(path)) GTEST_SKIP() << "no " << path.toStdString();
    try {
        const QString digest = FileMD5(path);
        ADD_FAILURE() << "returned " << digest.toStdString();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EReadError"));
    }
}

}  // namespace
