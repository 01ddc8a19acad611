/*
 * Tests appending to the fixed-length ledger, whose records are 926 bytes each and whose capacity
 * is 50009. New records go at the file's real end, not after the count held in memory. A batch
 * that does not fit is refused whole, and a ledger with a damaged tail or a cut record end is
 * refused until RepairLedger copies and trims it. Two worker processes appending at once keep
 * every record.
 */
#include "core/ledger/ledger_repair.h"
#include "core/storage/ledger_append.h"

#include "core/storage/ledger_file.h"
#include "support/temp_client_support.h"

#include <QDateTime>
#include <QProcess>
#include <QSet>
#include <cerrno>
#include <gtest/gtest.h>

TEST(LedgerAppend, StoresAtTheTrueEndEvenWhenTheShownCountIsStale)
{
    TempClient client;
    // Five records are written, the fifth with item number A5.
    WriteTestLedger(client.ledgerPath(), 5);
    client.state.ledger.RecordCount = 2; // another client appended since this one looked
    ItemRecord item;
    item.setText(0, QStringLiteral("新品"));

    const AppendResult result = StoreNewItem(client.dialogs, client.state, item);

    ASSERT_TRUE(result.stored());
    // The file holds 5 records, so the new one becomes record 6 even though memory said 2, and the
    // stored count is corrected to 6.
    EXPECT_EQ(result.firstRecordNo, 6);
    EXPECT_EQ(client.state.ledger.RecordCount, 6);
    ASSERT_TRUE(OpenLedger(client.state));
    // Asserting the read succeeded comes before its result is dereferenced below.
    ASSERT_TRUE(ReadRecord(client.state.ledger, 5));
    EXPECT_EQ(ReadRecord(client.state.ledger, 5)->text(0), QStringLiteral("A5")); // not overwritten
    ASSERT_TRUE(ReadRecord(client.state.ledger, 6));
    EXPECT_EQ(ReadRecord(client.state.ledger, 6)->text(0), QStringLiteral("新品"));
    CloseLedger(client.state.ledger);
}

TEST(LedgerAppend, AFullLedgerRefusesWithTheCapacityMessageAndWritesNothing)
{
    TempClient client;
    // 50009 records fill the ledger to capacity.
    WriteTestLedger(client.ledgerPath(), 50009);
    const QByteArray before = TempClient::readBytes(client.ledgerPath());

    const AppendResult result = StoreNewItem(client.dialogs, client.state, ItemRecord());

    EXPECT_EQ(result.status, AppendResult::Status::LedgerFull);
    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << "the caller tells it";
    EXPECT_EQ(CapacityMessage(), QStringLiteral("台帳データが 許容量台数 50009を超えました\r　確認してください。"));
    // The refused append leaves the file byte-identical.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before);
}

TEST(LedgerAppend, TheLastFreePlaceIsTakenAndABatchIsAllOrNothing)
{
    TempClient client;
    // 50007 records leave room for exactly two more.
    WriteTestLedger(client.ledgerPath(), 50007);
    // The fill callback receives the record number each new record will get, so the names show
    // where each one landed.
    const auto fill = [](int recordNo, ItemRecord& record) {
        record.setText(0, QStringLiteral("B") + QString::number(recordNo));
    };
    // Three records do not fit, and the file size shows none of them was written.
    EXPECT_EQ(AppendRecords(client.dialogs, client.state, 3, fill).status, AppendResult::Status::LedgerFull);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()).size(), 50007LL * 926);

    const AppendResult two = AppendRecords(client.dialogs, client.state, 2, fill);
    ASSERT_TRUE(two.stored());
    // Both records fit, as 50008 and 50009, filling the ledger exactly.
    EXPECT_EQ(two.firstRecordNo, 50008);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()).size(), 50009LL * 926);
}

TEST(LedgerAppend, ADamagedLedgerIsNotWrittenOnUntilItIsRepaired)
{
    struct Case {
        const char* what;
        QByteArray tail;  // appended to two sound records
        bool cutLastEnd;  // the last record loses its CR LF
        QString named;
    };
    // "half a record" is 13 bytes. 830 bytes is more than half of a 926-byte record, so that tail
    // is counted as a record. In the third case the last byte of record 2, its LF, is overwritten.
    const Case cases[] = {
        {"short tail", QByteArray("half a record"), false, QStringLiteral("2 件目の後に 13 バイト")},
        {"tail counted as a record", QByteArray(830, ' '), false, QStringLiteral("2 件目の後に 830 バイト")},
        {"last record cut", QByteArray(), true, QStringLiteral("2 件目のレコードの終わり")},
    };
    for (const Case& c : cases) {
        TempClient client;
        WriteTestLedger(client.ledgerPath(), 2);
        QByteArray bytes = TempClient::readBytes(client.ledgerPath()) + c.tail;
        if (c.cutLastEnd)
            bytes[2 * 926 - 1] = ' ';
        TempClient::writeBytes(client.ledgerPath(), bytes);
        const AppendResult refused = StoreNewItem(client.dialogs, client.state, ItemRecord());
        EXPECT_EQ(refused.status, AppendResult::Status::Failed) << c.what;
        // The refusal carries EBADMSG, and the message names where the damage starts.
        EXPECT_EQ(refused.io.errorCode, EBADMSG) << c.what;
        EXPECT_TRUE(LedgerWriteFailureMessage(refused.io).contains(c.named))
            << c.what << ": " << LedgerWriteFailureMessage(refused.io).toStdString();
        // The damaged file is not touched by the refused append.
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), bytes) << c.what;

        const RepairResult repaired =
            RepairLedger(client.dialogs, client.state, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        ASSERT_TRUE(repaired.io.ok) << c.what;
        EXPECT_TRUE(repaired.wasDamaged);
        // The damaged file is kept as it was, under a dated name.
        EXPECT_EQ(TempClient::readBytes(repaired.copyPath), bytes) << c.what;
        EXPECT_TRUE(repaired.copyPath.endsWith(QStringLiteral("M在庫台帳/Ma在庫品_破損_20261201_093000.dat")));
        // A cut end drops record 2 and keeps 1. Either tail is removed, which keeps both sound
        // records.
        EXPECT_EQ(repaired.recordsKept, c.cutLastEnd ? 1 : 2) << c.what;
        ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, ItemRecord()).stored()) << c.what;
        // After repair, an append succeeds and the file is exactly the kept records plus the new
        // one.
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()).size(), (repaired.recordsKept + 1) * 926) << c.what;
    }
}

TEST(LedgerAppend, TwoProcessesAppendingAtOnceLoseNothing)
{
    TempClient client;
    const QString worker = QStringLiteral(TEV_BIN_DIR "/tev-append-worker");
    QProcess first;
    QProcess second;
    // Each worker appends 200 records whose numbers start with its own prefix.
    first.start(worker, {client.dataFolder(), QStringLiteral("P"), QStringLiteral("200")});
    second.start(worker, {client.dataFolder(), QStringLiteral("Q"), QStringLiteral("200")});
    // Each worker gets up to two minutes to finish.
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(OpenLedger(client.state));
    // 400 records means neither process overwrote a record the other had added.
    EXPECT_EQ(client.state.ledger.RecordCount, 400);
    QSet<QString> numbers;
    ScanLedger(client.state, 1, client.state.ledger.RecordCount,
               [&](int, const ItemRecord& record) { numbers.insert(record.text(0)); });
    CloseLedger(client.state.ledger);
    // 400 distinct numbers shows that every record from both workers is present once.
    EXPECT_EQ(numbers.size(), 400);
    for (int k = 1; k <= 200; ++k) {
        EXPECT_TRUE(numbers.contains(QStringLiteral("P") + QString::number(k)));
        EXPECT_TRUE(numbers.contains(QStringLiteral("Q") + QString::number(k)));
    }
    // The size is an exact multiple of the record length, so no torn record was left at the end.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()).size(), 400 * 926);
}
