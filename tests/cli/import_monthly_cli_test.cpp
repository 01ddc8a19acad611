// tev-cli import-monthly, run as a binary on a temporary client folder with the daily workbook
// fixture in "M在庫資料".
#include "cli_process_helper.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/workbook/workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ImportMonthlyCliTest, ChecksImportsAndRefusesAMissingWorkbook)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"client"_s) + u'/';
    // The start month is 2026/04. The daily fixture goes into M在庫資料, where import-monthly finds it
    // without a path.
    PrepareCliClientFolder(folder, u"2026/04"_s);
    QDir().mkpath(folder + u"M在庫資料"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/Mb入出庫月報.xls"),
                            folder + u"M在庫資料/Mb入出庫月報.xls"_s));
    {
        QFile file(folder + DataFileName::Ledger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three items, each with a previous stock of 10. The fixture also names ZZ-999, which this
        // ledger lacks.
        for (const QString& number : {u"A-001"_s, u"B-010"_s, u"C-100"_s}) {
            ItemRecord record;
            record.setText(ItemField::Number, number);
            record.setText(ItemField::PreviousStock, u"10"_s);
            file.write(record.data(), ItemRecord::Length);
        }
    }
    // The bytes are kept to prove that the check writes nothing.
    const QByteArray before = TempClient::readBytes(folder + DataFileName::Ledger);

    // The unknown item where it stops and the negative stock are what it goes on past: a check
    // that finds them fails, an import that wrote past them exits 3.
    CliRun run = RunCliIn(folder, {u"import-monthly"_s, u"--check"_s});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.outLines(), QStringList{u"checked: 3"_s});
    // stderr names the unknown item ZZ-999, the item B-010 whose stock goes negative, and the
    // count of skipped rows.
    EXPECT_TRUE(run.err.contains(u"ZZ-999"_s) && run.err.contains(u"B-010"_s) && run.err.contains(u"skipped: 1"_s))
        << run.err.toStdString();
    EXPECT_EQ(TempClient::readBytes(folder + DataFileName::Ledger), before);

    run = RunCliIn(folder, {u"import-monthly"_s});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.outLines(), QStringList{u"imported: 3"_s});
    const QByteArray after = TempClient::readBytes(folder + DataFileName::Ledger);
    // The import adds no record for the unknown item, so the ledger keeps its three.
    ASSERT_EQ(after.size(), before.size());
    ItemRecord a001;
    a001.assignBytes(after.constData());
    // Quantities are stored per row and month. A-001 received 5 in month 1 and issued 5 in month
    // 2, and its stock comes out as 9.
    EXPECT_EQ(a001.qty(QtyRow::Received, 1), u"5"_s);
    EXPECT_EQ(a001.qty(QtyRow::Issued, 2), u"5"_s);
    EXPECT_EQ(a001.text(ItemField::Stock), u"9"_s);

    // A path that does not exist fails with exit 1 and leaves the ledger as the import just left
    // it.
    run = RunCliIn(folder, {u"import-monthly"_s, folder + u"nothing.xlsx"_s});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"日毎入出庫数量のExcelファイルが見つかりません。"_s)) << run.err.toStdString();
    EXPECT_EQ(TempClient::readBytes(folder + DataFileName::Ledger), after);

    // Two paths, or the unknown option --force, are usage errors with exit 2.
    EXPECT_EQ(RunCliIn(folder, {u"import-monthly"_s, u"a.xlsx"_s, u"b.xlsx"_s}).exitCode, 2);
    EXPECT_EQ(RunCliIn(folder, {u"import-monthly"_s, u"--force"_s}).exitCode, 2);
}

TEST(ImportMonthlyCliTest, TheSameItemAndMonthTwiceOrANegativeTotalRefusesTheImport)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"client"_s) + u'/';
    PrepareCliClientFolder(folder, u"2026/04"_s);
    {
        QFile file(folder + DataFileName::Ledger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ItemRecord record;
        record.setText(ItemField::Number, u"K1"_s);
        record.setText(ItemField::PreviousStock, u"10"_s);
        file.write(record.data(), ItemRecord::Length);
    }
    const QByteArray before = TempClient::readBytes(folder + DataFileName::Ledger);
    const QString path = dir.filePath(u"daily.xlsx"_s);
    auto book = Workbook::createBlank(path);
    // K1 appears for 2026/05 in rows 4 and 6, which is the duplicate; row 8 is for 2026/06. Column
    // 7 of each row gets the row number as its quantity.
    for (int row : {4, 6, 8}) {
        book->sheet().setText(row, 2, row == 8 ? u"2026/06"_s : u"2026/05"_s);
        book->sheet().setText(row, 3, u"K1"_s);
        book->sheet().setNumber(row, 7, row);
    }
    // Column G of row 9 is the month total the message names. A value of −5 there refuses the
    // import.
    book->sheet().setNumber(9, 7, -5);
    ASSERT_TRUE(book->save().ok());
    book.reset();

    // Unlike the negative stock in the test above, these two problems refuse even a real import:
    // exit 1, nothing on stdout, and the ledger unchanged.
    for (const QStringList& args : {QStringList{u"import-monthly"_s, path, u"--check"_s}, QStringList{u"import-monthly"_s, path}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCliIn(folder, args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(u"6行目：在庫品No「K1」の 2026/05 は 4行目と重複しています。"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"9行目のG列（月合計）の「-5」はマイナスの数量のため取り込めません。"_s))
            << run.err.toStdString();
        EXPECT_EQ(TempClient::readBytes(folder + DataFileName::Ledger), before);
    }
}

} // namespace
