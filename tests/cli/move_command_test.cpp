// tev-cli move: the month entry, stock check and store of the entry pad, from a script.
#include "cli_process_helper.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/item_record.h"
#include "core/storage/settings_lines.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with a ledger of two items, P-1 and P-2, each with unit price 100 and previous
// stock 10. Their months are empty.
class MoveCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters because file names are appended to `folder` directly.
        folder = dir.path() + QStringLiteral("/client/");
        PrepareCliClientFolder(folder, QStringLiteral("2026/04"));

        QFile file(ledger());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const char* number : {"P-1", "P-2"}) {
            ItemRecord item;
            item.setText(ItemField::Number, QString::fromLatin1(number));
            item.setText(ItemField::UnitPrice, QStringLiteral("100"));
            item.setText(ItemField::PreviousStock, QStringLiteral("10"));
            file.write(item.data(), ItemRecord::Length);
        }
    }
    // The ledger's file name is written out here rather than taken from DataFileName.
    QString ledger() const { return folder + QStringLiteral("Ma在庫品.dat"); }
    // Record `n` counts from 1. A slice shorter than a record leaves a default ItemRecord, so a
    // missing record reads as empty fields.
    ItemRecord record(int n) const
    {
        const QByteArray bytes = TempClient::readBytes(ledger()).mid((n - 1) * ItemRecord::Length, ItemRecord::Length);
        ItemRecord item;
        if (bytes.size() == ItemRecord::Length)
            item.assignBytes(bytes.constData());
        return item;
    }
    // Every run goes through RunCliIn on this folder, with "move" put ahead of the given
    // arguments.
    CliRun move(const QStringList& args) { return RunCliIn(folder, QStringList{QStringLiteral("move")} + args); }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(MoveCommandTest, AddsOrSetsAMonthAndStoresTheRecalculatedItem)
{
    // The first receipt of 5 in month 3 gives 10 + 5 = 15.
    CliRun run = move({QStringLiteral("P-2"), QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--in"),
                       QStringLiteral("5")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("stock: 15\n"));
    // Without --set the quantity is added to what month 3 already holds: 5 + 2.5 = 7.5 received,
    // and stock 17.5.
    run = move({QStringLiteral("P-2"), QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--in"),
                QStringLiteral("2.5")});
    EXPECT_EQ(run.out, QStringLiteral("stock: 17.5\n"));
    // --set replaces month 4's issue with 7, so 17.5 − 7 = 10.5.
    run = move({QStringLiteral("P-2"), QStringLiteral("--month"), QStringLiteral("4"), QStringLiteral("--out"),
                QStringLiteral("7"), QStringLiteral("--set")});
    EXPECT_EQ(run.out, QStringLiteral("stock: 10.5\n"));

    const ItemRecord item = record(2);
    // The received quantity keeps the sum of both entries as the text "7.5".
    EXPECT_EQ(item.qty(QtyRow::Received, 3), QStringLiteral("7.5"));
    EXPECT_EQ(item.qty(QtyRow::Issued, QtyColumn::Total), QStringLiteral("7"));
    EXPECT_EQ(item.text(ItemField::Stock), QStringLiteral("10.5"));
    // The stock value is recomputed as 10.5 × 100 = 1050.
    EXPECT_EQ(item.textNumber(ItemField::StockValue), 1050);
    // P-1 was never moved, so its Stock field stays empty.
    EXPECT_EQ(record(1).text(ItemField::Stock), QString()) << "other items untouched";
}

// The change log names the command; a log that cannot be written is told on stderr, and the
// entry stays stored.
TEST_F(MoveCommandTest, LeavesItsChangeLogLineOrWarnsWithoutFailing)
{
    const QStringList args{QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("2"), QStringLiteral("--in"),
                           QStringLiteral("4")};
    CliRun run = move(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The change log sits in the client folder next to the ledger and is read back as CP932 text.
    const QString log = folder + QStringLiteral("Ma在庫品履歴.log");
    const QString line = Cp932::decode(TempClient::readBytes(log));
    EXPECT_TRUE(line.contains(QStringLiteral("\t訂正 (tev-cli move)\t1\tP-1\t"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("\t入庫 2026/05月:  → 4\t"))) << line.toStdString();

    ASSERT_TRUE(QFile::remove(log));
    // A directory in the log's place makes the log write fail while the ledger can still be
    // stored.
    ASSERT_TRUE(QDir().mkdir(log));
    run = move(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("変更履歴に書き込めませんでした。"))) << run.err.toStdString();
    // The second run adds another 4 to month 2: 4 + 4 = 8, so the entry was stored even though the
    // log failed.
    EXPECT_EQ(record(1).qty(QtyRow::Received, 2), QStringLiteral("8"));
}

TEST_F(MoveCommandTest, ShortageAndBadUsageStoreNothing)
{
    const QByteArray before = TempClient::readBytes(ledger());
    // Issuing 11 from a stock of 10 is a shortage. It exits with 1, like the other data errors,
    // and leaves the ledger alone.
    const CliRun shortRun = move({QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("1"),
                                  QStringLiteral("--out"), QStringLiteral("11")});
    EXPECT_EQ(shortRun.exitCode, 1);
    EXPECT_TRUE(shortRun.err.contains(QStringLiteral("2026/04月 この数量では在庫数不足となります。")))
        << shortRun.err.toStdString();
    EXPECT_EQ(TempClient::readBytes(ledger()), before);

    // An item number that is not in the ledger also exits with 1.
    EXPECT_EQ(move({QStringLiteral("NONE"), QStringLiteral("--month"), QStringLiteral("1"), QStringLiteral("--in"),
                    QStringLiteral("1")})
                  .exitCode,
              1);
    // Usage errors exit with 2: month 13, a missing quantity, and a quantity that is not a number.
    for (const QStringList& bad : {QStringList{QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("13"),
                                               QStringLiteral("--in"), QStringLiteral("1")},
                                   QStringList{QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("1")},
                                   QStringList{QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("1"),
                                               QStringLiteral("--in"), QStringLiteral("x")}})
        EXPECT_EQ(move(bad).exitCode, 2) << bad.join(u' ').toStdString();
    // None of the refused runs, whatever the reason, stored anything.
    EXPECT_EQ(TempClient::readBytes(ledger()), before);
}

TEST_F(MoveCommandTest, ANegativeQuantityIsRefusedWithItsReason)
{
    // A receipt of -5 would take stock away without the check an issue gets, and the reverse.
    const QByteArray before = TempClient::readBytes(ledger());
    // Four runs cover --in and --out, each with and without --set. Each must be refused as usage
    // with the quoted value in the message.
    for (const char* option : {"--in", "--out"}) {
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--set")}}) {
            const CliRun run = move(QStringList{QStringLiteral("P-1"), QStringLiteral("--month"), QStringLiteral("1"),
                                                QString::fromLatin1(option), QStringLiteral("-5")}
                                    + extra);
            EXPECT_EQ(run.exitCode, 2) << option << " " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("must not be negative (-5)"))) << run.err.toStdString();
        }
    }
    EXPECT_EQ(TempClient::readBytes(ledger()), before);
}

} // namespace
