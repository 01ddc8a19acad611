// Every way the program writes a data file meets a symbolic link, a folder or a relative path in
// the file's place: it refuses, says why, and the file a link points to stays as it was.
#include "core/storage/file_error.h"
#include "core/storage/ledger_append.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_image.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"
#include "core/storage/safe_file.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NoFollow, EveryWriterRefusesALinkInTheFilesPlace)
{
    // Each writer gets the data-file name it writes under, because the link has to sit at the path
    // that writer actually uses.
    const struct {
        const char* what;
        QString name;
        std::function<IoResult(TempClient&, const QString& path)> write;
    } writers[] = {
        {"whole-file replacement", DataFileName::ItemNumbers,
         [](TempClient&, const QString& path) { return WriteFileAtomically(path, "new"); }},
        {"appended block", DataFileName::ChangeLog,
         [](TempClient&, const QString& path) { return AppendBlockToFile(path, "line\r\n"); }},
        {"ledger replacement", DataFileName::Ledger,
         [](TempClient&, const QString& path) { return ReplaceLedgerFile(path, {}); }},
        {"new item", DataFileName::Ledger,
         [](TempClient& c, const QString&) { return StoreNewItem(c.dialogs, c.state, ItemRecord()).io; }},
        {"opening the ledger", DataFileName::Ledger, [](TempClient& c, const QString&) { return OpenLedger(c.state); }},
    };
    // For every writer the target is a sound two-record ledger outside the data folder, and a
    // symbolic link to it takes the data file's place. The writer must fail with ELOOP and the
    // matching text. The target's bytes must stay as they were, and the link must still be a link,
    // neither replaced nor followed.
    for (const auto& w : writers) {
        TempClient client;
        const QString target = client.root() + u"/target.dat"_s;
        WriteTestLedger(target, 2);
        const QByteArray before = TempClient::readBytes(target);
        const QString path = client.dataFolder() + w.name;
        ASSERT_TRUE(QFile::link(target, path));
        const IoResult result = w.write(client, path);
        EXPECT_EQ(result.errorCode, ELOOP) << w.what;
        EXPECT_EQ(DescribeFileError(ClassifyFileError(result.errorCode)), u"ファイルがシンボリックリンクのため使用できません。"_s);
        EXPECT_EQ(TempClient::readBytes(target), before) << w.what;
        EXPECT_TRUE(QFileInfo(path).isSymLink()) << w.what;
        // Closes whatever ledger the case may have opened before the next case makes its own
        // client.
        CloseLedger(client.state.ledger);
    }
}

TEST(NoFollow, AFolderOrARelativePathIsRefusedAsWell)
{
    TempClient client;
    const QString folderInPlace = client.dataFolder() + DataFileName::ItemNumbers;
    QDir().mkpath(folderInPlace);
    // A folder at the file's path is named with EISDIR both by the whole-file writer and by the
    // no-follow open used for reading.
    EXPECT_EQ(WriteFileAtomically(folderInPlace, "x").errorCode, EISDIR);
    QFile file;
    EXPECT_EQ(OpenFileNoFollow(file, folderInPlace, QIODevice::ReadOnly).errorCode, EISDIR);
    // Relative paths are refused with EINVAL before anything is created, as the two checks on the
    // working folder confirm.
    EXPECT_EQ(WriteFileAtomically(u"relative.dat"_s, "x").errorCode, EINVAL);
    EXPECT_EQ(AppendBlockToFile(u"relative.log"_s, "x").errorCode, EINVAL);
    EXPECT_FALSE(QFile::exists(u"relative.dat"_s));
    EXPECT_FALSE(QFile::exists(u"relative.log"_s));
}

TEST(NoFollow, ALockPathThatIsAFolderOrALinkIsNamedNotTakenForAnotherClient)
{
    const struct {
        const char* what;
        std::function<void(const QString& lock, const QString& root)> place;
        int errorCode;
    } cases[] = {
        {"folder with other things in it",
         [](const QString& lock, const QString&) {
             // An empty lock folder counts as a lock left behind and is taken over, so this folder
             // gets a subfolder to make it something other than a lock.
             QDir().mkpath(lock + u"/notes"_s);
         },
         EISDIR},
        {"link", [](const QString& lock, const QString& root) { QFile::link(root + u"/nowhere"_s, lock); }, ELOOP},
    };
    for (const auto& c : cases) {
        TempClient client;
        c.place(client.dataFolder() + DataFileName::LedgerLock, client.root());
        LedgerLock lock(client.dialogs, client.state);
        // Not EBUSY ("another client holds it") after the wait: what is there is named.
        EXPECT_EQ(lock.take().errorCode, c.errorCode) << c.what;
    }
}
