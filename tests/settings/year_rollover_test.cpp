// The start of a new ledger year on a generated ledger: stocks carried into the previous-year
// stock, months, totals and rates emptied, planned quantities kept, a dated copy of the old
// ledger kept, the start month moved on, and the data files still pass the verify checks.
#include "core/settings/year_rollover.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_check.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/paths.h"
#include "core/storage/rollover_mark.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"
#include "core/storage/synthetic_items.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each test gets a fresh fixture: 300 generated items plus one blank record, with the start month
// 2025/04 both in memory and in the shared settings file.
class YearRolloverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start month is set before the files are written, so rollovers from 2025/04 match the
        // month the file holds.
        state().setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2025/04");
        ASSERT_TRUE(WriteClientSettings(state().setup).ok);
        ASSERT_TRUE(WriteSharedSettings(state().setup).ok);
        ASSERT_TRUE(AppendSyntheticItems(client.dialogs, state(), ItemCount, 7).io.ok);
        // A record without an item stays as it is.
        QFile ledger(client.ledgerPath());
        ASSERT_TRUE(ledger.open(QIODevice::Append));
        // The record is written raw after the generated items, so the blank record is the last one
        // in the ledger.
        ledger.write(ItemRecord().data(), ItemRecord::Length);
    }

    // Splits the ledger into fixed-length records in file order. The integer division drops a
    // trailing partial record, so 301 records plus 10 stray bytes give 301.
    std::vector<ItemRecord> records() const
    {
        const QByteArray bytes = TempClient::readBytes(client.ledgerPath());
        std::vector<ItemRecord> all(size_t(bytes.size() / ItemRecord::Length));
        for (size_t n = 0; n < all.size(); ++n)
            all[n].assignBytes(bytes.constData() + n * ItemRecord::Length);
        return all;
    }

    // Reads the month from the file on disk, not from memory, so a test can see whether the file
    // itself changed.
    QString startMonthInFile() const
    {
        SettingsLines lines;
        ReadSettingsFile(client.dataFolder() + SettingsFileName::Shared, lines);
        return lines[SharedLine::StartMonth];
    }

    AppState& state() { return client.state; }

    static constexpr int ItemCount = 300;
    // A fixed time makes the copy's name predictable: 2026-04-01 09:30:05 gives the stamp
    // 20260401_093005.
    const QDateTime when{QDate(2026, 4, 1), QTime(9, 30, 5)};
    TempClient client;
};

TEST_F(YearRolloverTest, CarriesStocksEmptiesTheMonthsAndKeepsADatedCopy)
{
    const QByteArray before = TempClient::readBytes(client.ledgerPath());
    const std::vector<ItemRecord> old = records();
    // More than half the items must have an issued total, or the emptying checks below would pass
    // on nothing.
    int withMovements = 0;
    for (const ItemRecord& item : old)
        withMovements += item.qty(QtyRow::Issued, QtyColumn::Total).isEmpty() ? 0 : 1;
    ASSERT_GT(withMovements, ItemCount / 2) << "the generated items have monthly quantities to clear";

    const RolloverResult result =
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when);
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    // The blank record is not counted, so the count is 300 while the ledger holds 301 records.
    EXPECT_EQ(result.itemCount, ItemCount);

    const QString copy = client.dataFolder() + QStringLiteral("M在庫台帳/Ma在庫品_20260401_093005.dat");
    EXPECT_EQ(result.backupPath, copy);
    EXPECT_EQ(TempClient::readBytes(copy), before) << "the copy is the ledger as it was";

    const std::vector<ItemRecord> now = records();
    ASSERT_EQ(now.size(), old.size());
    // Only the generated items are compared field by field; the blank record is compared whole
    // after the loop.
    for (size_t n = 0; n < size_t(ItemCount); ++n) {
        const ItemRecord& was = old[n];
        const ItemRecord& item = now[n];
        SCOPED_TRACE(was.text(ItemField::Number).toStdString());
        // The previous-year stock must equal the old stock as text. The stock itself is compared
        // only as a number, so its spacing may differ.
        EXPECT_EQ(item.text(ItemField::PreviousStock), was.text(ItemField::Stock));
        EXPECT_EQ(item.textNumber(ItemField::Stock), was.textNumber(ItemField::Stock));
        // Stock value is unit price times stock, and a product below 1 is expected as 0. For
        // example, price 0.5 and stock 1 give 0.5, which is expected as 0.
        const double value = item.textNumber(ItemField::UnitPrice) * item.textNumber(ItemField::Stock);
        EXPECT_DOUBLE_EQ(item.textNumber(ItemField::StockValue), value < 1 ? 0 : value);
        // In both rows, every column from the first month to the rate must be empty, except the
        // planned column, which keeps its old value.
        for (int row : {int(QtyRow::Received), int(QtyRow::Issued)}) {
            for (int column = QtyColumn::FirstMonth; column <= QtyColumn::Rate; ++column) {
                if (column == QtyColumn::Planned)
                    EXPECT_EQ(item.qty(row, column), was.qty(row, column));
                else
                    EXPECT_EQ(item.qty(row, column), QString()) << "qty[" << row << "][" << column << "]";
            }
        }
        // The identifying fields and the proper stock carry over unchanged as text.
        for (int field : {int(ItemField::Number), int(ItemField::Name), int(ItemField::UnitPrice), int(ItemField::ProperStock)})
            EXPECT_EQ(item.text(field), was.text(field));
    }
    EXPECT_EQ(now.back(), old.back()) << "the record without an item";

    // The new month must reach both memory and the file, and the verify checks must find nothing
    // wrong.
    EXPECT_EQ(state().setup.SharedSettings[SharedLine::StartMonth], QStringLiteral("2026/04"));
    EXPECT_EQ(startMonthInFile(), QStringLiteral("2026/04"));
    EXPECT_EQ(CheckDataFiles(state().setup), QStringList()) << "verify finds nothing wrong";
}

TEST_F(YearRolloverTest, AFailedCopyChangesNothing)
{
    // A file where the output folder belongs: the copy cannot be written.
    TempClient::writeBytes(client.dataFolder() + DataFileName::OutputFolder, QByteArray("not a folder"));
    const QByteArray before = TempClient::readBytes(client.ledgerPath());

    const RolloverResult result =
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when);
    // The ledger and the start month, in memory and in the file, must stay as they were, so the
    // copy has to come before every change.
    EXPECT_EQ(result.outcome, RolloverOutcome::BackupFailed);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before);
    EXPECT_EQ(state().setup.SharedSettings[SharedLine::StartMonth], QStringLiteral("2025/04"));
    EXPECT_EQ(startMonthInFile(), QStringLiteral("2025/04"));
}

TEST_F(YearRolloverTest, ASecondRolloverInTheSameSecondKeepsTheFirstCopy)
{
    ASSERT_TRUE(
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when).ok());
    // This runs at the same time stamp as the first rollover, so the second copy must get another
    // name and both copies must remain: two files.
    const RolloverResult second =
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2026/04"), QStringLiteral("2027/04"), when);
    ASSERT_TRUE(second.ok());
    EXPECT_NE(second.backupPath, client.dataFolder() + QStringLiteral("M在庫台帳/") + LedgerCopyName(when));
    EXPECT_EQ(QDir(client.dataFolder() + DataFileName::OutputFolder).entryList(QDir::Files).size(), 2);
}

// Two PCs opened the settings on 2025/04; A rolled over. B's choice, made on what its screen still
// shows, is decided on the file: no second rollover, no second copy, the new year's entries stay.
TEST_F(YearRolloverTest, ARolloverFromAMonthTheFileNoLongerHoldsIsRefused)
{
    ASSERT_TRUE(
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when).ok());
    const QByteArray rolled = TempClient::readBytes(client.ledgerPath());

    struct Case {
        const char* from;
        const char* to;
        RolloverOutcome outcome;
    };
    // Running the same rollover again is already done. A stale source month with another target
    // means the month has changed. A source that matches the file with a target six months on is
    // not the next year.
    const Case cases[] = {
        {"2025/04", "2026/04", RolloverOutcome::AlreadyDone},
        {"2025/04", "2026/05", RolloverOutcome::MonthChanged},
        {"2026/04", "2026/10", RolloverOutcome::NotNextYear},
    };
    for (const Case& c : cases) {
        // Each attempt is a minute later than the first rollover, so any copy made here would get
        // a new name and raise the file count checked below above 1.
        const RolloverResult result = RollOverLedgerYear(client.dialogs, state(), QString::fromLatin1(c.from),
                                                         QString::fromLatin1(c.to), when.addSecs(60));
        EXPECT_EQ(result.outcome, c.outcome) << c.from << " -> " << c.to;
        // Each refusal reports the month the file actually holds.
        EXPECT_EQ(result.fileMonth, QStringLiteral("2026/04"));
    }
    // None of the refused attempts may touch the ledger, add a copy or move the file's month.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), rolled);
    EXPECT_EQ(QDir(client.dataFolder() + DataFileName::OutputFolder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(startMonthInFile(), QStringLiteral("2026/04"));
}

// The rollover changes line 9 only: what another PC set meanwhile stays, and a stop of all clients
// set meanwhile refuses it.
TEST_F(YearRolloverTest, OtherClientsSettingsStayAndTheirStopRefuses)
{
    // This acts as another PC rewriting the shared file behind the in-memory settings, including
    // the stop of all clients, so the rollover must read the file to see it.
    SettingsLines other;
    ReadSettingsFile(client.dataFolder() + SettingsFileName::Shared, other);
    other[SharedLine::LoginPassword] = QStringLiteral("1");
    other[SharedLine::FirstListCount] = QStringLiteral("12");
    other[SharedLine::StopAll] = QStringLiteral("1");
    other[SharedLine::StopSetBy] = QStringLiteral("PC-ADMIN");
    ASSERT_TRUE(WriteSettingsFile(client.dataFolder() + SettingsFileName::Shared, other));
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());

    EXPECT_EQ(
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when).outcome,
        RolloverOutcome::Stopped);
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
    // The refusal comes before the copy: the output folder, absent so far, is not even created.
    EXPECT_FALSE(QDir(client.dataFolder() + DataFileName::OutputFolder).exists());

    other[SharedLine::StopAll] = QStringLiteral("0");
    other[SharedLine::StopSetBy] = QString();
    ASSERT_TRUE(WriteSettingsFile(client.dataFolder() + SettingsFileName::Shared, other));
    ASSERT_TRUE(
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when).ok());
    SettingsLines after;
    ReadSettingsFile(client.dataFolder() + SettingsFileName::Shared, after);
    other[SharedLine::StartMonth] = QStringLiteral("2026/04");
    EXPECT_EQ(after, other);
}

// A rollover killed between its steps leaves its mark; the next writer (or start) finishes it when
// the ledger is the rolled-over one and drops it when the ledger was never replaced.
TEST_F(YearRolloverTest, AHalfDoneRolloverIsFinishedOrUndoneByTheNextWriter)
{
    const QByteArray old = TempClient::readBytes(client.ledgerPath());
    ASSERT_TRUE(
        RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when).ok());
    const QByteArray rolled = TempClient::readBytes(client.ledgerPath());
    const QString copyName = LedgerCopyName(when);
    const QString logPath = client.dataFolder() + DataFileName::ChangeLog;

    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "ledger replaced" : "ledger not replaced");
        // The state a kill leaves: the old start month, no log line, the mark.
        TempClient::writeBytes(client.ledgerPath(), replaced ? rolled : old);
        ASSERT_TRUE(
            ChangeSharedSettings(client.dialogs, state().setup, {{SharedLine::StartMonth, QStringLiteral("2025/04")}}));
        QFile::remove(logPath);
        // The digest is taken of the rolled-over ledger, so the expected outcome follows whether
        // the current ledger is the one that digest was taken of.
        const RolloverMark mark{QStringLiteral("2025/04"), QStringLiteral("2026/04"), copyName, LedgerDigest(rolled),
                                ItemCount, QStringLiteral("2026/04/01 09:30:05"), QStringLiteral("PC-A")};
        ASSERT_TRUE(WriteRolloverMark(client.dataFolder(), mark));

        // Finishing moves the start month on and logs the copy's name. Undoing keeps 2025/04 and
        // logs nothing. Both remove the mark and leave the ledger as the pass set it.
        const RolloverSettlement settled = SettleHalfDoneRolloverNow(client.dialogs, state());
        ASSERT_TRUE(settled.io.ok) << settled.io.detail.toStdString();
        EXPECT_EQ(settled.kind, replaced ? RolloverSettlement::Kind::Finished : RolloverSettlement::Kind::Undone);
        EXPECT_FALSE(ReadRolloverMark(client.dataFolder()));
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), replaced ? rolled : old);
        EXPECT_EQ(startMonthInFile(), replaced ? QStringLiteral("2026/04") : QStringLiteral("2025/04"));
        EXPECT_EQ(TempClient::readBytes(logPath).contains("20260401_093005.dat"), replaced) << "the log line names the copy";
        EXPECT_FALSE(RolloverSettlementMessage(settled).isEmpty());
        // Offered again, the year is not rolled over a second time.
        if (replaced)
            EXPECT_EQ(
                RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when)
                    .outcome,
                RolloverOutcome::AlreadyDone);
    }
}

// A mark that cannot be read (damaged, or a link in its place) cannot be settled either way: every
// writer refuses, saying so, and the ledger stays as it is.
TEST_F(YearRolloverTest, AnUnreadableRolloverMarkStopsEveryWriterWithItsReason)
{
    const QString mark = client.dataFolder() + DataFileName::RolloverMark;
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "damaged");
        // Each pass puts something unreadable at the mark's path: either a link to the ledger or a
        // file holding only a quoted month.
        QFile::remove(mark);
        if (link)
            ASSERT_TRUE(QFile::link(client.ledgerPath(), mark));
        else
            TempClient::writeBytes(mark, QByteArray("\"2025/04\"\r\n"));

        const RolloverSettlement settled = SettleHalfDoneRolloverNow(client.dialogs, state());
        EXPECT_EQ(settled.io.errorCode, EBADMSG);
        EXPECT_TRUE(RolloverSettlementMessage(settled).contains(QStringLiteral("完了するまで台帳への登録はできません")));
        // An append gets the same EBADMSG as settling, while a rollover reports CommitFailed.
        EXPECT_EQ(AppendSyntheticItems(client.dialogs, state(), 1, 9).io.errorCode, EBADMSG);
        EXPECT_EQ(
            RollOverLedgerYear(client.dialogs, state(), QStringLiteral("2025/04"), QStringLiteral("2026/04"), when)
                .outcome,
            RolloverOutcome::CommitFailed);
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
    }
}

} // namespace
