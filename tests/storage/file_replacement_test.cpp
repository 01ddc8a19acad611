// A whole-file replacement: all new or all old, the old file's permissions kept, nothing left beside it.
#include "core/storage/file_replacement.h"
#include "core/storage/safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty array, so the comparison fails instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QTemporaryDir& folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named temporary file would show
    // up.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(FileReplacement, ReplacesTheWholeFileAndKeepsItsPermissionsWithNothingLeftBeside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Ma在庫品.dat"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    // Group write and other read are set on purpose, so a replacement created with default
    // permissions would not match.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    // The permissions are read back so the comparison uses what the file system actually stored,
    // not the requested set.
    const QFileDevice::Permissions before = QFile::permissions(path);

    ASSERT_TRUE(WriteFileAtomically(path, "new\r\n"));
    EXPECT_EQ(contentOf(path), QByteArray("new\r\n"));
    EXPECT_EQ(QFile::permissions(path), before);
    // Only the target name remains, which shows no temporary or backup sibling was left behind.
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("Ma在庫品.dat")});

    const QString fresh = folder.filePath(QStringLiteral("new.dat"));
    // Empty content must still create the file, as a zero-length file rather than no file.
    ASSERT_TRUE(WriteFileAtomically(fresh, QByteArray()));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

TEST(FileReplacement, AReplacementThatIsNotCommittedLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledger.dat"));
    ASSERT_TRUE(WriteFileAtomically(path, "old\r\n"));
    {
        // The replacement goes out of scope without being committed, so the four bytes written
        // into it must never reach the path.
        FileReplacement replacement(path);
        ASSERT_TRUE(replacement.open());
        ASSERT_TRUE(replacement.write(0, "half", 4));
        // Unnamed on a Linux disk; named beside the file elsewhere.
        EXPECT_TRUE(replacement.temporaryPath().isEmpty() || replacement.temporaryPath().startsWith(path + u'.'));
    }
    // The earlier content is untouched and the folder holds only the original file.
    EXPECT_EQ(contentOf(path), QByteArray("old\r\n"));
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("ledger.dat")});
}
