// tev-cli export-ledger, export-spec and export-vocab, run as a binary on a temporary client
// folder; the written workbooks are read back with the spreadsheet layer.
#include "cli_process_helper.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/workbook/workbook_operations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ExportCommandsCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash lets every path below be built by plain concatenation.
        folder = m_dir.filePath(u"client"_s) + u'/';
        PrepareCliClientFolder(folder, u"2023/04"_s);
        // These are the output folders for the ledger and item workbooks. export-ledger and
        // export-vocab write into the first by default, and export-spec writes into the second.
        QDir().mkpath(folder + u"M在庫台帳"_s);
        QDir().mkpath(folder + u"M在庫資料"_s);
        // Three items, each given as number, name and specification. Items 9 and 10 share the name
        // ボルト and differ only in M8 against M10, which the filter test below tells apart.
        const QStringList items[] = {{u"9"_s, u"ボルト"_s, u"M8"_s}, {u"X1"_s, u"ナット"_s, u"M8"_s}, {u"10"_s, u"ボルト"_s, u"M10"_s}};
        QFile file(folder + DataFileName::Ledger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QStringList& item : items) {
            ItemRecord record;
            record.setText(ItemField::Number, item[0]);
            record.setText(ItemField::Name, item[1]);
            record.setText(ItemField::Shiyo, item[2]);
            // Records are written back to back at their fixed length, so record n starts at (n −
            // 1) × ItemRecord::Length.
            file.write(record.data(), ItemRecord::Length);
        }
    }
    CliRun run(const QStringList& args) { return RunCliIn(folder, args); }
    // The first sheet of the workbook whose path the command printed.
    std::unique_ptr<Workbook> printed(const CliRun& result)
    {
        std::unique_ptr<Workbook> book;
        // Exactly one stdout line is expected: the path of the written workbook. The book stays
        // null if that file cannot be opened, so callers check it before use.
        EXPECT_EQ(result.outLines().size(), 1) << result.err.toStdString();
        EXPECT_TRUE(OpenForReading(result.out.trimmed(), book).ok()) << result.out.toStdString();
        return book;
    }

    QTemporaryDir m_dir;
    QString folder;
};

} // namespace

TEST_F(ExportCommandsCliTest, ExportLedgerWritesAllItemsOrTheFiltersHits)
{
    CliRun result = run({u"export-ledger"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.trimmed().startsWith(folder + u"M在庫台帳/在庫品台帳"_s));
    auto book = printed(result);
    ASSERT_TRUE(book);
    // Cell (3, 3) holds the count of exported items, which is 3 with no filter.
    EXPECT_EQ(book->sheet().text(3, 3), u"3"_s);
    // The month header comes from the start month 2023/04 given to PrepareCliClientFolder.
    EXPECT_EQ(book->sheet().text(4, 16), u"2023/04月"_s);

    const QString out = m_dir.filePath(u"hits.xlsx"_s);
    // Options may use either spelling and come in any order around --out. 2=ボルト keeps items 9 and
    // 10, and 3=M1 matches by containment only M10, so one item, number 10, is left in cell (5,
    // 3).
    result = run({u"export-ledger"_s, u"--filter"_s, u"2=ボルト"_s, u"--out"_s, out, u"--filter=3=M1"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed(), out);
    book = printed(result);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet().text(3, 3), u"1"_s);
    EXPECT_EQ(book->sheet().text(5, 3), u"10"_s);
}

TEST_F(ExportCommandsCliTest, ExportCommandsRefuseBadUsageAndReportFailures)
{
    // Each of these is a usage error with exit 2: --filter without its value, the unfilterable
    // column 7, a stray argument, export-spec with no item number or with two, and the unknown
    // option --to.
    const QStringList usage[] = {{u"export-ledger"_s, u"--filter"_s},
                                 {u"export-ledger"_s, u"--filter"_s, u"7=x"_s},
                                 {u"export-ledger"_s, u"extra"_s},
                                 {u"export-spec"_s},
                                 {u"export-spec"_s, u"9"_s, u"10"_s},
                                 {u"export-vocab"_s, u"--to"_s, u"x"_s}};
    for (const QStringList& args : usage)
        EXPECT_EQ(run(args).exitCode, 2) << args.join(u' ').toStdString();
    // A well-formed call for an item number the ledger lacks is a run failure with exit 1, not a
    // usage error.
    EXPECT_EQ(run({u"export-spec"_s, u"NONE"_s}).exitCode, 1);

    // A start puts back a missing output folder, so a file stands in its place here.
    QDir(folder + u"M在庫台帳"_s).removeRecursively();
    TempClient::writeBytes(folder + u"M在庫台帳"_s, QByteArray("not a folder"));
    const CliRun missing = run({u"export-vocab"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"出力Excelフォルダーが見つかりません。"_s)) << missing.err.toStdString();
    // The failure prints no path on stdout.
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(ExportCommandsCliTest, ExportSpecMakesTheItemsWorkbookAndReusesIt)
{
    CliRun result = run({u"export-spec"_s, u"X1"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Without --out, the workbook name is built from the item number inside M在庫資料.
    EXPECT_EQ(result.out.trimmed(), folder + u"M在庫資料/在庫品仕様X1.xlsx"_s);
    auto book = printed(result);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet().text(4, 3), u"X1"_s);
    EXPECT_EQ(book->sheet().text(7, 3), u"ナット"_s);
    // The user's note survives the next output.
    book->sheet().setText(7, 5, u"六角"_s);
    ASSERT_TRUE(book->save().ok());
    // The second export opens the existing workbook rather than making a new one, so the cell set
    // above must still be there.
    result = run({u"export-spec"_s, u"X1"_s});
    ASSERT_EQ(result.exitCode, 0);
    book = printed(result);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet().text(7, 5), u"六角"_s);
}

TEST_F(ExportCommandsCliTest, ExportVocabWritesTheListsToTheGivenFile)
{
    const QString out = m_dir.filePath(u"vocab.xlsx"_s);
    // export-vocab prints back the --out path it was given.
    const CliRun result = run({u"export-vocab"_s, u"--out"_s, out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed(), out);
    auto book = printed(result);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet().text(3, 2), u"在庫品リストBox項目"_s);
}
