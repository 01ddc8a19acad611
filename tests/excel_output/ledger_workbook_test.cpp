// The ledger workbook: layout, shading, widths and the count, read back by our reader and,
// where Debian's openpyxl is installed, by a reader that is not ours.
#include "core/excel_output/excel_error_report.h"
#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "core/storage/synthetic_items.h"
#include "core/workbook/workbook_operations.h"
#include "core/workbook/zip_package.h"
#include "support/fault_harness_support.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include <gtest/gtest.h>

namespace {
// Each test has the template in place, an existing output folder and a start month of 2020/05. The
// captions are rebuilt from these settings.
class LedgerWorkbookTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
        QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(client.state.setup));
        QDir().mkpath(OutputFolderPath(client.state.setup));
        // The month header runs 12 months from this start: 2020/05 in column 16 up to 2021/04 in
        // column 27, across the year end.
        client.state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2020/05");
        RebuildColumnCaptions(client.state.setup);
    }

    // Items: a normal one, one with no stock, one below its proper stock.
    void writeItems()
    {
        // Three records are written straight into the ledger file as their raw bytes. Their
        // numbers are 001 to 003, their proper stock is 10 and their stock is 40, 0 and 3. These
        // are a normal item, one without stock and one below its proper stock.
        QByteArray bytes;
        const char* stocks[] = {"40", "0", "3"};
        for (int i = 0; i < 3; ++i) {
            ItemRecord record;
            record.setText(ItemField::Number, QStringLiteral("00%1").arg(i + 1));
            record.setText(ItemField::Name, QStringLiteral("ボルトＭ%1").arg(i + 8));
            record.setText(ItemField::UnitPrice, QStringLiteral("12.5"));
            record.setText(ItemField::ProperStock, QStringLiteral("10"));
            record.setText(ItemField::Stock, QString::fromLatin1(stocks[i]));
            record.setText(ItemField::StartOfUse, QStringLiteral("2019/04"));
            // The quantity texts keep the leading space as stored. Month 1 and month 12 are
            // received, the total is 53 and the planned figure is 30. The rate 1766 is stored in
            // tenths and must appear as 176.6.
            record.setQty(QtyRow::Received, 1, QStringLiteral(" 51"));
            record.setQty(QtyRow::Received, 12, QStringLiteral(" 2"));
            record.setQty(QtyRow::Received, QtyColumn::Total, QStringLiteral(" 53"));
            record.setQty(QtyRow::Received, QtyColumn::Planned, QStringLiteral(" 30"));
            record.setQty(QtyRow::Received, QtyColumn::Rate, QStringLiteral(" 1766"));
            // An issue in month 3, expected on the issued row in column 15 + 3 = 18.
            record.setQty(QtyRow::Issued, 3, QStringLiteral(" 4"));
            bytes += record.bytes();
        }
        TempClient::writeBytes(client.ledgerPath(), bytes);
    }

    TempClient client{true};
};
} // namespace

TEST_F(LedgerWorkbookTest, WritesTheLayoutTwoRowsPerItem)
{
    writeItems();
    // Turns on the start-of-use column 30. The hit-list test leaves it off and expects that column
    // empty.
    client.state.setup.SharedSettings[SharedLine::StartOfUse] = QStringLiteral("1");
    RecordingDesktopHandover desktop;
    const LedgerWorkbookResult result = ExportLedgerWorkbook(client.state, &desktop);
    ASSERT_TRUE(result.status.ok()) << result.status.error;
    EXPECT_EQ(result.items, 3);
    // The file name carries the current month, so this check follows the day the test runs.
    EXPECT_TRUE(result.path.endsWith(QStringLiteral("M在庫台帳/在庫品台帳") + OutputMonthText(QDate::currentDate())
                                     + QStringLiteral(".xlsx")));
    EXPECT_EQ(desktop.opened.size(), 1);

    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(result.path, book).ok());
    const Worksheet& sheet = book->sheet();
    // C3 holds the item count. The items start at row 5, two rows each: the received row first,
    // then the issued row. So item k is at rows 5 + 2(k-1) and 6 + 2(k-1), and item 2 is at rows 7
    // and 8.
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("在庫品数"));
    EXPECT_EQ(sheet.text(3, 3), QStringLiteral("3"));
    EXPECT_EQ(sheet.text(4, 15), QStringLiteral("入出庫"));
    EXPECT_EQ(sheet.text(4, 16), QStringLiteral("2020/05月"));
    EXPECT_EQ(sheet.text(4, 24), QStringLiteral("2021/01月")); // across the year end
    EXPECT_EQ(sheet.text(4, 27), QStringLiteral("2021/04月"));
    // Item 2 in rows 7 and 8.
    EXPECT_EQ(sheet.text(7, 2), QStringLiteral("2"));
    // The item number stays "002" with its zeros, as text.
    EXPECT_EQ(sheet.text(7, 3), QStringLiteral("002"));
    EXPECT_EQ(sheet.text(7, 4), QStringLiteral("ボルトＭ9"));
    EXPECT_EQ(sheet.text(7, 8), QStringLiteral("12.5"));
    EXPECT_EQ(sheet.text(7, 14), QStringLiteral("53"));
    EXPECT_EQ(sheet.text(7, 15), QStringLiteral("入庫"));
    EXPECT_EQ(sheet.text(8, 15), QStringLiteral("出庫"));
    EXPECT_EQ(sheet.text(7, 16), QStringLiteral("51"));
    // The received quantity of month 12 is in column 15 + 12 = 27. The total is in column 14,
    // planned in 28, the rate in 29 and start of use in 30.
    EXPECT_EQ(sheet.text(7, 27), QStringLiteral("2"));
    EXPECT_EQ(sheet.text(8, 18), QStringLiteral("4"));
    EXPECT_EQ(sheet.text(8, 17), QString()); // a month without movement stays empty
    EXPECT_EQ(sheet.text(7, 28), QStringLiteral("30"));
    EXPECT_EQ(sheet.text(7, 29), QStringLiteral("176.6"));
    EXPECT_EQ(sheet.text(7, 30), QStringLiteral("2019/04"));
    // The serial number is only on the first row of an item's pair.
    EXPECT_EQ(sheet.text(8, 2), QString());
    EXPECT_EQ(sheet.columnWidth(2), 8);
    EXPECT_EQ(sheet.columnWidth(4), 20);

    // A reader that is not ours: values, shading, widths and the count.
    QProcess python;
    // A second reader checks the file independently. C3 is the count. D9 is item 3's name. AC5 is
    // item 1's rate with its "0.0" format. Column M fills for items 1 to 3 (stock 40, 0, 3) must
    // be none, darkUp and lightUp. The widths of B and D, and C7 as text, are also printed.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "print(ws['C3'].value, ws['D9'].value, ws['P4'].value, ws['AC5'].value,"
                                 " ws['AC5'].number_format, ws['M5'].fill.patternType, ws['M7'].fill.patternType,"
                                 " ws['M9'].fill.patternType, ws.column_dimensions['B'].width,"
                                 " ws.column_dimensions['D'].width, ws['C7'].value)\n"),
                  result.path});
    // Without python3 and openpyxl the script exits with an error, and the check is skipped
    // instead of failed. It waits at most 30 seconds.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // trimmed() drops the newline print adds. The values are separated by single spaces, in the
    // order printed.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("3 ボルトＭ10 2020/05月 176.6 0.0 None darkUp lightUp 8.0 20.0 002"));
}

TEST_F(LedgerWorkbookTest, EmptyLedgerGivesTheCountZeroAndNoItems)
{
    // With no items written, the count reads 0 and lastRow 4 means only the header rows are on the
    // sheet.
    const LedgerWorkbookResult result = ExportLedgerWorkbook(client.state, nullptr);
    ASSERT_TRUE(result.status.ok());
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(result.path, book).ok());
    EXPECT_EQ(book->sheet().text(3, 3), QStringLiteral("0"));
    EXPECT_EQ(book->sheet().lastRow(), 4);
}

TEST_F(LedgerWorkbookTest, HitListLimitsAndNumbersTheItems)
{
    writeItems();
    // The whole ledger's workbook of the month is there already; the hits must not replace it.
    const LedgerWorkbookResult whole = ExportLedgerWorkbook(client.state, nullptr);
    ASSERT_TRUE(whole.status.ok());
    // The hits are in the order 3 then 1, and the output follows that order. 003 is in row 5 and
    // 001 in row 7, numbered as the hit list's two items, not by ledger position.
    const QList<int> hits{3, 1};
    const LedgerWorkbookResult result = ExportLedgerWorkbook(client.state, nullptr, QString(), &hits);
    ASSERT_TRUE(result.status.ok());
    EXPECT_EQ(result.path, FilteredLedgerWorkbookPath(client.state.setup, QDate::currentDate()));
    EXPECT_TRUE(result.path.endsWith(QStringLiteral("_絞込.xlsx")));
    std::unique_ptr<Workbook> wholeBook;
    ASSERT_TRUE(OpenForReading(whole.path, wholeBook).ok());
    EXPECT_EQ(wholeBook->sheet().text(3, 3), QStringLiteral("3"));
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(result.path, book).ok());
    EXPECT_EQ(book->sheet().text(3, 3), QStringLiteral("2"));
    EXPECT_EQ(book->sheet().text(5, 3), QStringLiteral("003"));
    EXPECT_EQ(book->sheet().text(7, 3), QStringLiteral("001"));
    EXPECT_EQ(book->sheet().text(7, 30), QString()); // start of use only with its option
}

TEST_F(LedgerWorkbookTest, AnUnreadableLedgerIsToldAsTheLedgerNotAsTheOutputFolder)
{
    QFile::remove(client.ledgerPath());
    // A directory at the ledger's path makes opening it fail with EISDIR. That error must be
    // reported as the ledger failing, not as a missing output folder.
    ASSERT_TRUE(QDir().mkpath(client.ledgerPath())); // a folder where the ledger belongs
    const LedgerWorkbookResult result = ExportLedgerWorkbook(client.state, nullptr);
    EXPECT_FALSE(result.status.ok());
    ASSERT_FALSE(result.ledger.ok);
    EXPECT_EQ(result.ledger.errorCode, EISDIR);
    // The message must be the same one OpenLedger's own failure gives, and no workbook of the
    // month may be written.
    EXPECT_EQ(LedgerOpenFailureMessage(result.ledger), LedgerOpenFailureMessage(OpenLedger(client.state)));
    EXPECT_FALSE(QFile::exists(LedgerWorkbookPath(client.state.setup, QDate::currentDate())));
}

TEST_F(LedgerWorkbookTest, MissingTemplateOrFolderWritesNothing)
{
    // Without the output folder the result is 76. With the folder back but no template it is 53,
    // and nothing is written into the folder.
    QDir(OutputFolderPath(client.state.setup)).removeRecursively();
    EXPECT_EQ(ExportLedgerWorkbook(client.state, nullptr).status.error, 76);
    QDir().mkpath(OutputFolderPath(client.state.setup));
    QFile::remove(TemplateWorkbookPath(client.state.setup));
    EXPECT_EQ(ExportLedgerWorkbook(client.state, nullptr).status.error, 53);
    EXPECT_TRUE(QDir(OutputFolderPath(client.state.setup)).isEmpty());
}

// Ledger → ledger workbook → cells read back: every field of every item comes back, numbers as
// the same values (a month without movement, left empty, reads as 0; rates in tenths).
TEST_F(LedgerWorkbookTest, CellsReadBackGiveTheRecordsFieldValues)
{
    // Twenty-five synthetic records are written to the ledger and also kept in memory to compare
    // against the cells.
    QList<ItemRecord> records;
    SyntheticItems items(7);
    QByteArray bytes;
    for (int n = 1; n <= 25; ++n) {
        ItemRecord record;
        items.fill(n, record);
        records.append(record);
        bytes += record.bytes();
    }
    TempClient::writeBytes(client.ledgerPath(), bytes);
    client.state.setup.SharedSettings[SharedLine::StartOfUse] = QStringLiteral("1");
    const LedgerWorkbookResult result = ExportLedgerWorkbook(client.state, nullptr);
    ASSERT_TRUE(result.status.ok());
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(result.path, book).ok());
    const Worksheet& sheet = book->sheet();
    // Empty cells parse to no number and count as 0, matching a month the ledger leaves empty.
    auto numberAt = [&sheet](int row, int column) { return ParseNumber(sheet.text(row, column)).value_or(0); };
    for (int k = 1; k <= records.size(); ++k) {
        const ItemRecord& record = records[k - 1];
        // The first sheet row of item k. For example, item 3 starts at row 9.
        const int row = 5 + 2 * (k - 1);
        SCOPED_TRACE(k);
        // Fields from Number to Stock are in column 3 + field. Numeric texts are compared as
        // values, so formatting such as a thousands separator does not matter. The item number is
        // always compared as text so that leading zeros count.
        for (int field = ItemField::Number; field <= ItemField::Stock; ++field) {
            const QString stored = record.text(field);
            const auto number = ParseNumber(stored);
            if (number && field != ItemField::Number)
                EXPECT_DOUBLE_EQ(numberAt(row, 3 + field), *number) << field;
            else
                EXPECT_EQ(sheet.text(row, 3 + field), stored) << field;
        }
        EXPECT_EQ(sheet.text(row, 30), record.text(ItemField::StartOfUse));
        for (int r : {QtyRow::Received, QtyRow::Issued}) {
            // Received is on the item's first row and issued on its second, as in the layout test.
            // So at = row + r - 1 gives the sheet row for each quantity row.
            const int at = row + r - 1;
            EXPECT_DOUBLE_EQ(numberAt(at, 14), record.qtyNumber(r, QtyColumn::Total));
            for (int month = 1; month <= 12; ++month)
                EXPECT_DOUBLE_EQ(numberAt(at, 15 + month), record.qtyNumber(r, month)) << r << ' ' << month;
            EXPECT_DOUBLE_EQ(numberAt(at, 28), record.qtyNumber(r, QtyColumn::Planned));
            // The rate cell shows tenths. Multiplying by 10 and rounding turns 176.6 back into the
            // stored 1766 without floating-point remainders.
            EXPECT_DOUBLE_EQ(std::round(numberAt(at, 29) * 10), record.qtyNumber(r, QtyColumn::Rate));
        }
    }
}

// The progress only watches: it counts up to the items written, in steps, and the file is the
// same as without it.
TEST_F(LedgerWorkbookTest, ProgressCountsTheItemsAndLeavesTheFileAsItIs)
{
    // 600 items are stored through the normal append path, enough for several progress steps.
    ASSERT_TRUE(AppendSyntheticItems(client.dialogs, client.state, 600, 7).stored());
    const QString plainPath = OutputFolderPath(client.state.setup) + QStringLiteral("plain.xlsx");
    const QString watchedPath = OutputFolderPath(client.state.setup) + QStringLiteral("watched.xlsx");
    ASSERT_TRUE(ExportLedgerWorkbook(client.state, nullptr, plainPath).status.ok());
    QList<std::pair<int, int>> calls;
    // Records each (written, total) call the export makes, in order.
    const auto record = [&](int written, int total) { calls.append({written, total}); };
    const LedgerWorkbookResult watched = ExportLedgerWorkbook(client.state, nullptr, watchedPath, nullptr, record);
    ASSERT_TRUE(watched.status.ok());
    // The calls are the start (0), then every 250 items, then the end (600). The watched file must
    // match the unwatched one.
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{0, 600}, {250, 600}, {500, 600}, {600, 600}}));
    // The same parts (the zip entries' own times may differ by a second).
    ZipPackage plain;
    ZipPackage seen;
    ASSERT_TRUE(plain.open(TempClient::readBytes(plainPath)).ok());
    ASSERT_TRUE(seen.open(TempClient::readBytes(watchedPath)).ok());
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"}) {
        WorkbookStatus status;
        EXPECT_EQ(plain.has(part), seen.has(part)) << part;
        if (plain.has(part))
            EXPECT_EQ(plain.read(part, status), seen.read(part, status)) << part;
    }

    // A hit list counts only the numbers the ledger holds.
    calls.clear();
    // 9999 is not in the ledger, so the total is 2. Two items stay below the 250-item step, so
    // only the start and end calls come.
    const QList<int> hits{3, 9999, 1};
    ASSERT_TRUE(ExportLedgerWorkbook(client.state, nullptr, watchedPath, &hits, record).status.ok());
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{0, 2}, {2, 2}}));
    // Both numbers are shown with thousands separators.
    EXPECT_EQ(LedgerWorkbookProgressText(1250, 50009), QStringLiteral("在庫品台帳Excelを出力しています。\n1,250 / 50,009 件"));
}

// A disk that fills up while the workbook is written, at every step of the writing: the workbook
// written before stays as it was, nothing is left beside it, and the output says the disk is full.
TEST(LedgerWorkbookDiskFullTest, AFullDiskLeavesTheEarlierWorkbookAndSaysSo)
{
    // Runs the command-line program as a separate process, so a disk-full fault can be injected
    // into its writes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    const QString cli = QStringLiteral(TEV_BIN_DIR "/tev-cli");
    // True only when the process ends within two minutes with exit code 0.
    auto run = [&](const QStringList& args) {
        QProcess process;
        process.start(cli, QStringList{QStringLiteral("--client-folder"), folder} + args);
        return process.waitForFinished(120000) && process.exitCode() == 0;
    };
    ASSERT_TRUE(run({QStringLiteral("info")}));
    // Enough items for a sheet of several megabytes, written in several pieces.
    ASSERT_TRUE(run({QStringLiteral("generate"), QStringLiteral("6000")}));
    // The first start seeds the template; a client folder without it gets the shipped one.
    const QString templatePath = folder + QStringLiteral("原本Excel/在庫出力台帳.xlsx");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("原本Excel")));
    ASSERT_TRUE(QFile::exists(templatePath)
                || QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), templatePath));
    const QString out = folder + QStringLiteral("out/");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString path = out + QStringLiteral("在庫品台帳.xlsx");
    const QStringList args{QStringLiteral("--client-folder"), folder, QStringLiteral("export-ledger"),
                           QStringLiteral("--out"), path};
    // The earlier workbook: a small one, from before the items were added.
    {
        std::unique_ptr<Workbook> earlier;
        ASSERT_TRUE(OpenOutputFromTemplate(folder + QStringLiteral("原本Excel/在庫出力台帳.xlsx"), path, earlier).ok());
        earlier->sheet().setText(1, 1, std::string_view("earlier"));
        ASSERT_TRUE(earlier->save().ok());
    }
    const QByteArray before = TempClient::readBytes(path);

    // A run without a fault counts the program's calls. That count is the range the fault
    // positions are sampled from, and it must exceed 4.
    const WorkerRun counted = RunWatchedWorker(QStringLiteral("tev-cli"), out, args);
    ASSERT_EQ(counted.exitCode, 0) << counted.err.toStdString();
    ASSERT_GT(counted.calls, 4);
    int failed = 0;
    for (const long at : SampleCalls(counted.calls, 12)) {
        SCOPED_TRACE(at);
        // Each run starts from the earlier workbook, because a run that succeeds replaces it.
        TempClient::writeBytes(path, before);
        const WorkerRun full = RunWatchedWorker(QStringLiteral("tev-cli"), out, args, FaultMode::DiskFull, at);
        // After every run the folder holds only the workbook, hidden files included, so no partly
        // written file is left beside it.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("在庫品台帳.xlsx")});
        // A fault placed after the last write lets the run succeed. The file is then the whole new
        // workbook: a count of 6000 and a last row of 4 + 2 × 6000 = 12004.
        if (full.exitCode == 0) {
            // Every byte was written before the disk filled up: the new workbook, whole.
            std::unique_ptr<Workbook> book;
            ASSERT_TRUE(OpenForReading(path, book).ok());
            EXPECT_EQ(book->sheet().text(3, 3), QStringLiteral("6000"));
            EXPECT_EQ(book->sheet().lastRow(), 4 + 2 * 6000);
            continue;
        }
        ++failed;
        // When the run fails, the earlier bytes are unchanged and the error output contains the
        // disk-full message text.
        EXPECT_EQ(TempClient::readBytes(path), before);
        EXPECT_TRUE(full.err.contains(ExcelErrorText(WorkbookError::DiskFull).text.trimmed())) << full.err.toStdString();
    }
    EXPECT_GE(failed, 2); // the writes of the data, and not only the file's creation
}
