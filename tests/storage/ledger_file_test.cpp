/*
 * Exercises the ledger file functions against a temporary client. OpenLedger sets the record count
 * from the file's size and refuses a link, a folder, a relative path or an unreadable file with an
 * errno code. ReadRecord and WriteRecord address fixed 926-byte records numbered from 1, and
 * ScanLedger walks a range of them through a callback. Each test calls OpenLedger before reading
 * or writing and CloseLedger after. Opening shows no dialog itself; a capacity overrun is only
 * recorded for CapacityNotice to report from the setup.
 */
#include "core/storage/ledger_file.h"

#include "core/storage/item_record.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(LedgerFile, MissingLedgerIsCreatedEmpty)
{
    TempClient client;
    // A stale count is planted so the check below proves that opening a freshly created ledger
    // resets it to 0 rather than leaving it as it was.
    client.state.ledger.RecordCount = 7;
    ASSERT_TRUE(OpenLedger(client.state));
    CloseLedger(client.state.ledger);
    EXPECT_EQ(client.state.ledger.RecordCount, 0);
    EXPECT_TRUE(QFile::exists(client.ledgerPath()));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST(LedgerFile, CapacityBoundary)
{
    struct Case {
        int records;
        QString notice; // what the screens tell once on opening
        int count;
    };
    const QString message = QStringLiteral("台帳データが 許容量台数 50009を超えました\r　確認してください。");
    // The cases sit one below, at and above the capacity of 50009: 50008 gives no notice, 50009
    // gives the notice with a full count, and 50100 adds a second line and caps the count at
    // 50009.
    const Case cases[] = {
        {50008, QString(), 50008},
        {50009, message, 50009},
        {50100, message + QStringLiteral("\r　台帳の 50100 件のうち 50009 件目までを使用しています。"), 50009},
    };
    for (const Case& c : cases) {
        TempClient client;
        WriteTestLedger(client.ledgerPath(), c.records);
        ASSERT_TRUE(OpenLedger(client.state));
        EXPECT_EQ(client.state.ledger.RecordCount, c.count) << c.records;
        // Opening the ledger shows nothing: every page turn and command opens it.
        EXPECT_TRUE(client.dialogs.shown().isEmpty());
        // The notice is read back from the setup, not from the dialogs, so it is kept after
        // opening and shown by whoever asks for it.
        EXPECT_EQ(CapacityNotice(client.state.setup), c.notice) << c.records;
        if (!c.notice.isEmpty()) {
            // Records beyond the capacity are not read.
            EXPECT_TRUE(ReadRecord(client.state.ledger, 50009));
            EXPECT_FALSE(ReadRecord(client.state.ledger, 50010));
        }
        CloseLedger(client.state.ledger);
    }
}

TEST(LedgerFile, DamagedTailCountsByRounding)
{
    struct Case {
        int extraBytes;
        int count;
    };
    // With 926-byte records, three whole records are 2778 bytes, and a tail counts as one more
    // record from half a record on. 462 extra bytes give 3240 bytes, about 3.499 records, so the
    // count stays 3. 463 give 3241, exactly 3.5, so it becomes 4.
    const Case cases[] = {{0, 3}, {1, 3}, {462, 3}, {463, 4}, {925, 4}};
    for (const Case& c : cases) {
        TempClient client;
        WriteTestLedger(client.ledgerPath(), 3);
        QFile file(client.ledgerPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(c.extraBytes, 'x'));
        file.close();
        ASSERT_TRUE(OpenLedger(client.state));
        EXPECT_EQ(client.state.ledger.RecordCount, c.count) << c.extraBytes;
        // The partial record reads as what is there, the rest blank, without a crash.
        const std::optional<ItemRecord> partial = ReadRecord(client.state.ledger, client.state.ledger.RecordCount);
        ASSERT_TRUE(partial);
        // Byte 924 is the second to last of a 926-byte record, so even a record cut short reads
        // back with its CR in place.
        EXPECT_EQ(partial->data()[924], '\r');
        CloseLedger(client.state.ledger);
    }
}

TEST(LedgerFile, RecordsSitAtTheirOffsetsAndEndInCrLf)
{
    TempClient client;
    ASSERT_TRUE(OpenLedger(client.state));
    ItemRecord record;
    for (int n = 1; n <= 3; ++n) {
        record.clear();
        record.setText(0, QStringLiteral("No%1").arg(n));
        ASSERT_TRUE(WriteRecord(client.state, n, record));
    }
    EXPECT_EQ(client.state.ledger.RecordCount, 3);
    // Beyond the end + 1 is refused.
    EXPECT_FALSE(WriteRecord(client.state, 5, record));
    // Correct record 2 in place.
    record.setText(0, QStringLiteral("修正"));
    ASSERT_TRUE(WriteRecord(client.state, 2, record));
    CloseLedger(client.state.ledger);

    const QByteArray bytes = TempClient::readBytes(client.ledgerPath());
    // Correcting record 2 in place did not grow the file: it stays 3 × 926 = 2778 bytes, with CR
    // LF closing each record at n × 926 − 2.
    ASSERT_EQ(bytes.size(), 3 * 926);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(bytes.mid(n * 926 - 2, 2), QByteArray("\r\n"));
    // Record 3 starts at 2 × 926 = 1852; its short text is followed by space padding.
    EXPECT_EQ(bytes.mid(2 * 926, 4), QByteArray("No3 "));
    // Record 2 starts at 926 and must hold the encoded bytes of the corrected text, not the
    // earlier "No2".
    EXPECT_EQ(bytes.mid(926, 4), QByteArray("\x8f\x43\x90\xb3"));

    ASSERT_TRUE(OpenLedger(client.state));
    const std::optional<ItemRecord> corrected = ReadRecord(client.state.ledger, 2);
    ASSERT_TRUE(corrected);
    EXPECT_EQ(corrected->text(0), QStringLiteral("修正"));
    // Record numbers run from 1 to the count, so 4 (past the end) and 0 both read nothing.
    EXPECT_FALSE(ReadRecord(client.state.ledger, 4));
    EXPECT_FALSE(ReadRecord(client.state.ledger, 0));
    CloseLedger(client.state.ledger);
}

TEST(LedgerFile, ScanVisitsEveryRecordInOrder)
{
    TempClient client;
    WriteTestLedger(client.ledgerPath(), 9000); // more than one read block
    ASSERT_TRUE(OpenLedger(client.state));
    int visited = 0;
    bool inOrder = true;
    ScanLedger(client.state, 1, client.state.ledger.RecordCount, [&](int n, const ItemRecord& record) {
        ++visited;
        // The check relies on WriteTestLedger putting "A" followed by the record number in field
        // 0, so any skipped or reordered record turns inOrder false.
        inOrder = inOrder && record.text(0) == QStringLiteral("A") + QString::number(n);
    });
    CloseLedger(client.state.ledger);
    EXPECT_EQ(visited, 9000);
    EXPECT_TRUE(inOrder);
}

TEST(LedgerFile, WhatIsNotAPlainFileInTheLedgersPlaceIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(TempClient&)> prepare;
        int errorCode;
        QString said;
    };
    const Case cases[] = {
        {"a link", [](TempClient& c) {
             WriteTestLedger(c.root() + QStringLiteral("/elsewhere.dat"), 2);
             QFile::link(c.root() + QStringLiteral("/elsewhere.dat"), c.ledgerPath());
         }, ELOOP, QStringLiteral("シンボリックリンク")},
        {"a folder", [](TempClient& c) { QDir().mkpath(c.ledgerPath()); }, EISDIR, QStringLiteral("フォルダー")},
        {"a relative data folder", [](TempClient& c) { c.state.setup.DataFolder = QString(); }, EINVAL, QString()},
    };
    for (const Case& c : cases) {
        TempClient client;
        c.prepare(client);
        const IoResult opened = OpenLedger(client.state);
        EXPECT_EQ(opened.errorCode, c.errorCode) << c.what;
        // On each refusal no file handle is kept in the ledger state.
        EXPECT_FALSE(client.state.ledger.file) << c.what;
        EXPECT_TRUE(LedgerOpenFailureMessage(opened).contains(c.said)) << c.what;
    }
    // Nothing was created in the working folder for the relative one.
    EXPECT_FALSE(QFile::exists(QStringLiteral("Ma在庫品.dat")));
}

TEST(LedgerFile, AnUnreadableLedgerSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempClient client;
    WriteTestLedger(client.ledgerPath(), 2);
    // Leaving only the owner's write permission makes the open fail with EACCES; root ignores
    // permissions, hence the skip above.
    QFile::setPermissions(client.ledgerPath(), QFileDevice::WriteOwner);
    const IoResult opened = OpenLedger(client.state);
    EXPECT_EQ(opened.errorCode, EACCES);
    EXPECT_TRUE(LedgerOpenFailureMessage(opened).contains(QStringLiteral("読み取りの権限がありません")));
}

TEST(LedgerFile, UnreachableFolderFailsQuietly)
{
    TempClient client;
    client.state.setup.DataFolder = client.root() + QStringLiteral("/missing/");
    // Unlike a missing ledger, an unreachable folder leaves the stale count untouched at 4, and
    // reading still fails, all without a dialog.
    client.state.ledger.RecordCount = 4;
    EXPECT_FALSE(OpenLedger(client.state));
    EXPECT_EQ(client.state.ledger.RecordCount, 4);
    EXPECT_FALSE(ReadRecord(client.state.ledger, 1));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}
