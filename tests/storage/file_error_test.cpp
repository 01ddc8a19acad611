/*
 * Checks how an errno value is classified into a FileErrorKind and what FileErrorStop does for
 * each kind. The checks cover whether a dialog is shown, whether the program's end is requested,
 * and the exact message text. A second test passes a path whose folder does not exist. ENOENT then
 * becomes a missing path, and a drive hint is added that stays in the shared state for later
 * messages.
 */
#include "core/storage/file_error.h"

#include "support/temp_client_support.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(FileErrorStop, TheKindOfErrorDecidesMessageAndEnd)
{
    struct Case {
        int code;
        FileErrorKind kind;
        bool message;
        bool ends;
    };
    // EROFS is grouped with EACCES. EBUSY shows a message but lets the run go on, and EEXIST
    // neither shows nor ends.
    const Case cases[] = {
        {ENOMEM, FileErrorKind::OutOfMemory, true, true},
        {ENOENT, FileErrorKind::FileNotFound, true, true},
        {ENOSPC, FileErrorKind::DiskFull, true, true},
        {EACCES, FileErrorKind::PermissionDenied, true, true},
        {EROFS, FileErrorKind::PermissionDenied, true, true},
        {ENAMETOOLONG, FileErrorKind::BadFileName, true, true},
        {EIO, FileErrorKind::DiskNotReady, true, true},
        {ENOTDIR, FileErrorKind::PathNotFound, true, true},
        {EBUSY, FileErrorKind::InUse, true, false},
        {EEXIST, FileErrorKind::Other, false, false},
    };
    for (const Case& c : cases) {
        // A fresh client per case keeps the dialog list and the end-request count starting at
        // zero.
        TempClient client;
        EXPECT_EQ(ClassifyFileError(c.code), c.kind) << c.code;
        // The return value is true when the run may continue, which is the opposite of whether an
        // end was requested.
        EXPECT_EQ(FileErrorStop(client.dialogs, client.state, c.code), !c.ends);
        EXPECT_EQ(client.dialogs.shown().size(), c.message ? 1 : 0);
        EXPECT_EQ(client.endRequests, c.ends ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("異常確認"));
            // The message is a leading space, then the kind's description, then whatever suffix
            // the state currently holds.
            EXPECT_EQ(client.dialogs.shown()[0].text, u' ' + DescribeFileError(c.kind) + client.state.fileErrorSuffix);
        }
    }
    EXPECT_EQ(ActionForFileError(FileErrorKind::Printer), FileErrorAction::MessageOnly);
}

TEST(FileErrorStop, AMissingFolderAddsTheDriveSuffixForTheRestOfTheRun)
{
    TempClient client;
    const QString path = client.root() + QStringLiteral("/no/such/folder/file.dat");
    // With a path whose folders are absent, ENOENT is read as a missing path instead of a missing
    // file.
    EXPECT_EQ(ClassifyFileError(ENOENT, path), FileErrorKind::PathNotFound);
    EXPECT_FALSE(FileErrorStop(client.dialogs, client.state, ENOENT, path));
    EXPECT_EQ(client.dialogs.shown()[0].text,
              QStringLiteral(" パスが見つかりません。初期設定でﾄﾞﾗｲﾌﾞを選択して下さい,終了します。"));
    // This later call has no path, yet its message still ends with the drive hint, because the
    // hint was stored in client.state by the previous call.
    FileErrorStop(client.dialogs, client.state, ENOSPC);
    EXPECT_TRUE(client.dialogs.shown()[1].text.endsWith(QStringLiteral("初期設定でﾄﾞﾗｲﾌﾞを選択して下さい,終了します。")));
}
