// The Documents folder: made by its first lookup, not by every later one (a picture load pays no
// system call), and made again on request, as a content check does when it begins.
#include "platform/documents.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(Documents, FolderIsMadeOnceAndAgainOnlyOnRequest) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString folder = Documents::Folder();
    EXPECT_TRUE(folder.startsWith(data.path() + u'/')) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());

    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(Documents::PathOf(QStringLiteral("0.jpg")), folder + QStringLiteral("/0.jpg"));
    EXPECT_EQ(Documents::Folder(), folder);
    EXPECT_FALSE(QFileInfo::exists(folder));

    EXPECT_TRUE(Documents::CreateFolder());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    qputenv("XDG_DATA_HOME", old);
    EXPECT_TRUE(QFileInfo(Documents::Folder()).isDir());
}

}  // namespace
