// tev-cli import-items and import-vocab, run as a binary on a temporary client folder whose
// import folder holds the workbooks.
#include "cli_process_helper.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"
#include "core/workbook/workbook.h"
#include "support/sheet_xml_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture workbooks live in the test data directory that TEV_TEST_DATA_DIR names at build
// time.
const QString WorkbookFixtures = QStringLiteral(TEV_TEST_DATA_DIR "/workbook/");

class ImportCommandsCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = m_dir.filePath(u"client"_s) + u'/';
        // The import folder sits outside the client folder. The CLI learns of it only through the
        // shared settings written below.
        importFolder = m_dir.filePath(u"inp"_s) + u'/';
        QDir().mkpath(importFolder);
        PrepareCliClientFolder(folder, u"2019/04"_s);
        // The list holds fifty empty lines. The SharedLine constants are one-based, so each value
        // is stored at index − 1. The tests check start month 2019/04 afterwards to tell whether
        // an import changed it.
        QStringList shared(50);
        shared[SharedLine::StartMonth - 1] = u"2019/04"_s;
        shared[SharedLine::ImportFolder - 1] = importFolder;
        shared[SharedLine::StartOfUse - 1] = u"1"_s;
        TempClient::writeSettings(folder + SettingsFileName::Shared, shared);
        // The ledger starts with ten records. Before any import, the tests expect numbers A1 and
        // A7 at records 1 and 7.
        WriteTestLedger(ledgerPath(), 10);
    }

    QString ledgerPath() const { return folder + DataFileName::Ledger; }
    QByteArray ledger() const { return TempClient::readBytes(ledgerPath()); }
    QString itemNumber(int n) const
    {
        ItemRecord record;
        // Records are counted from 1 here: record n starts at (n − 1) × ItemRecord::Length, and
        // the product is computed in qsizetype.
        record.assignBytes(ledger().constData() + qsizetype(n - 1) * ItemRecord::Length);
        return record.text(ItemField::Number);
    }
    SettingsLines sharedSettings() const
    {
        SettingsLines lines;
        // SettingsLines is read by the line number itself, unlike the zero-based list written in
        // SetUp.
        ReadSettingsFile(folder + SettingsFileName::Shared, lines);
        return lines;
    }
    CliRun run(const QStringList& args) { return RunCliIn(folder, args); }

    QTemporaryDir m_dir;
    QString folder;
    QString importFolder;
};

} // namespace

TEST_F(ImportCommandsCliTest, ImportItemsReadsTheWorkbookOfTheImportFolder)
{
    // Under this name in the import folder, the workbook is found without a path argument.
    ASSERT_TRUE(QFile::copy(WorkbookFixtures + u"Mb在庫品INP.xlsx"_s, importFolder + u"Mb在庫品INP.xlsx"_s));

    CliRun result = run({u"import-items"_s, u"--check"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"checked: 6\n"_s);
    EXPECT_EQ(itemNumber(1), u"A1"_s); // --check writes nothing
    // --check leaves the start month unchanged as well.
    EXPECT_EQ(sharedSettings()[SharedLine::StartMonth], u"2019/04"_s);

    result = run({u"import-items"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"imported: 6\n"_s);
    // The six imported items overwrite records 1 to 6 in place. The ledger keeps its ten records,
    // so record 7 is still A7.
    EXPECT_EQ(ledger().size(), 10 * ItemRecord::Length);
    EXPECT_EQ(itemNumber(1), u"A-001"_s);
    EXPECT_EQ(itemNumber(6), u"C-101"_s);
    EXPECT_EQ(itemNumber(7), u"A7"_s);
    // On a real import, the workbook's own start month replaces the shared setting.
    EXPECT_EQ(sharedSettings()[SharedLine::StartMonth], u"2020/05"_s);
}

TEST_F(ImportCommandsCliTest, ProblemsGoToStderrAndTheImportGoesOnWithItsOwnExitStatus)
{
    const QString path = m_dir.filePath(u"problems.xlsx"_s);
    auto book = Workbook::createBlank(path);
    // Items go in odd rows from row 5. X1 appears in rows 5 and 7, which is the duplicate reported
    // for row 7, column C.
    book->sheet().setText(5, 3, u"X1"_s);
    book->sheet().setText(5, 4, u"ボルト"_s);
    book->sheet().setText(7, 3, u"X1"_s);
    book->sheet().setText(7, 4, u"ナット"_s);
    book->sheet().setText(7, 8, u"１，２００"_s); // a number typed with full-width digits: no problem
    ASSERT_TRUE(book->save().ok());

    CliRun result = run({u"import-items"_s, path, u"--check"_s});
    // A check that finds any problem exits 1, yet it still counts both items.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"checked: 2\n"_s);
    const QStringList expected = {u"tev-cli import-items: 行 7 C列：在庫品No「X1」が前の行と重複しています"_s};
    EXPECT_EQ(result.err.split(u'\n', Qt::SkipEmptyParts), expected);
    EXPECT_EQ(itemNumber(1), u"A1"_s);

    // Written past the problems listed: not 0, so that a scheduled run notices.
    result = run({u"import-items"_s, path});
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_EQ(result.out, u"imported: 2\n"_s);
    EXPECT_EQ(result.err.split(u'\n', Qt::SkipEmptyParts), expected);
    // Both rows were written despite the duplicate, so records 1 and 2 both hold X1.
    EXPECT_EQ(itemNumber(2), u"X1"_s);
    ItemRecord second;
    second.assignBytes(ledger().constData() + ItemRecord::Length);
    // Column 8 of row 7 arrives in UnitPrice as the plain number 1200.
    EXPECT_EQ(second.text(ItemField::UnitPrice), u"1200"_s);
    EXPECT_EQ(sharedSettings()[SharedLine::StartMonth], u"2019/04"_s); // the workbook names none
}

TEST_F(ImportCommandsCliTest, AFirstSheetTheWorkbookDoesNotShowIsListedByACheckAndRefused)
{
    // The user edited the second sheet, which the workbook opens on; the first one, the sheet
    // read, is hidden. Both file formats.
    const QString xlsx = importFolder + u"Mb在庫品INP.xlsx"_s;
    ASSERT_TRUE(SaveEditedWorkbook(u"Mb在庫品INP.xlsx"_s, xlsx,
                                   {{"xl/workbook.xml", [](std::string& part) {
                                         // This hides the first sheet in workbook.xml. The edit
                                         // must succeed, or the test stops here.
                                         ASSERT_TRUE(ReplaceOnce(part, "state=\"visible\"", "state=\"hidden\""));
                                     }}}));
    QByteArray xls = XlsFixtureBytes(u"Mb在庫品INP.xls"_s);
    // For the .xls copy, nothing is hidden; instead tab 1, the second sheet, is made the active
    // one.
    ASSERT_TRUE(SetXlsActiveTab(xls, 1));
    const QString xlsPath = m_dir.filePath(u"active.xls"_s);
    TempClient::writeBytes(xlsPath, xls);
    // The bytes are kept to show that the refused imports leave the ledger exactly as it was.
    const QByteArray before = ledger();
    const struct {
        QString path;
        QString line;
    } cases[] = {
        {xlsx, u"tev-cli import-items: 読み込むのは先頭のシート「Sheet」ですが、このシートは非表示です"_s},
        {xlsPath, u"tev-cli import-items: 読み込むのは先頭のシート「Sheet」ですが、Excelで開いたときに表示されるのは別のシートです"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A check lists the sheet problem, still counts all six items, and exits 1.
        CliRun result = run({u"import-items"_s, c.path, u"--check"_s});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, u"checked: 6\n"_s);
        EXPECT_EQ(result.err.split(u'\n', Qt::SkipEmptyParts), QStringList{c.line});

        // The import itself writes nothing. It prints no count on stdout, gives the same first
        // line followed by the refusal, and leaves the ledger and start month unchanged.
        result = run({u"import-items"_s, c.path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.startsWith(c.line + u'\n')) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(u"取り込みません。"_s)) << result.err.toStdString();
        EXPECT_EQ(ledger(), before);
        EXPECT_EQ(sharedSettings()[SharedLine::StartMonth], u"2019/04"_s);
    }
}

TEST_F(ImportCommandsCliTest, AWordWithALineBreakRefusesTheVocabularyImport)
{
    const QString path = m_dir.filePath(u"words.xlsx"_s);
    auto book = Workbook::createBlank(path);
    book->sheet().setText(5, 2, u"ボルト"_s);
    book->sheet().setText(6, 2, u"六角\nボルト"_s); // Alt+Enter in the cell
    ASSERT_TRUE(book->save().ok());
    // The workbook is closed before the CLI reads the file.
    book.reset();
    // This snapshot covers every shared line, not only the counts, since the refused import must
    // change none of them.
    const SettingsLines shared = sharedSettings();

    const CliRun result = run({u"import-vocab"_s, path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(result.err.startsWith(u"tev-cli import-vocab: 行 6 B列：セル内に改行があります（六角↵ボルト）\n"_s))
        << result.err.toStdString();
    // No word of the workbook is in the list (the start may have made the missing list empty).
    EXPECT_FALSE(Cp932::decode(TempClient::readBytes(folder + u"Mb在庫品02.dat"_s)).contains(u"ボルト"_s));
    EXPECT_EQ(sharedSettings(), shared);
}

TEST_F(ImportCommandsCliTest, CellsWithoutAValueRefuseTheImportEvenPastTheOtherProblems)
{
    // As report generators and scripts write a workbook: formulas without their results.
    const QString path = m_dir.filePath(u"generated.xlsx"_s);
    // The sheet has three problem cells: é, which cp932 cannot store; a formula in M5 with no
    // cached value; and a #DIV/0! error in N7.
    ASSERT_TRUE(SaveWorkbookWithSheet(
        path, SheetXml("<row r=\"5\"><c r=\"C5\" t=\"inlineStr\"><is><t>G1</t></is></c>"
                       "<c r=\"D5\" t=\"inlineStr\"><is><t>Café</t></is></c><c r=\"M5\"><f>K5+N5-N6</f></c></row>"
                       "<row r=\"7\"><c r=\"C7\" t=\"inlineStr\"><is><t>G2</t></is></c>"
                       "<c r=\"D7\" t=\"inlineStr\"><is><t>座金</t></is></c><c r=\"N7\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>")));
    const QByteArray before = ledger();
    const QStringList expected = {
        u"tev-cli import-items: 行 5 D列：保存できない文字「é」があります（「?」になります）"_s,
        u"tev-cli import-items: 行 5 M列：計算式の結果が保存されていないため読み取れません"_s,
        u"tev-cli import-items: 行 7 N列：エラー値「#DIV/0!」は数値として取り込めません"_s,
        u"tev-cli import-items: インポート用Excelファイルに値を読み取れないセルがあるため、取り込みません。"_s,
    };
    // --check and the import refuse in the same way: exit 1 and nothing on stdout.
    for (const QStringList& args : {QStringList{u"import-items"_s, path, u"--check"_s}, QStringList{u"import-items"_s, path}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun result = run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
        // More lines may follow, but the first four must match, in this order.
        ASSERT_GE(lines.size(), expected.size()) << result.err.toStdString();
        EXPECT_EQ(lines.mid(0, expected.size()), expected);
        EXPECT_EQ(ledger(), before);
    }
}

TEST_F(ImportCommandsCliTest, ATooLargeSheetIsRefusedWithItsSize)
{
    // A sheet that inflates to 300 MB from a file of a few hundred kilobytes.
    const QString path = m_dir.filePath(u"large.xlsx"_s);
    // The row holds 300 × 1024 × 1024 = 314,572,800 spaces. They compress to a small file but make
    // a 300 MB sheet, above the 256 MB limit the message reports.
    std::string rows = "<row r=\"5\">";
    rows.append(300u * 1024 * 1024, ' ');
    rows += "</row>";
    ASSERT_TRUE(SaveWorkbookWithSheet(path, SheetXml(rows)));
    const CliRun result = run({u"import-items"_s, path, u"--check"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"インポート用Excelファイルが大きすぎるため読み込みません。"_s)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"（シートの大きさ 300 MB、上限 256 MB）"_s)) << result.err.toStdString();
}

TEST_F(ImportCommandsCliTest, UnreadableWorkbooksFailWithTheMessageAndWriteNothing)
{
    const QByteArray before = ledger();
    struct Case {
        QStringList args;
        QString message;
    };
    // With no path given and no workbook in the import folder, the message names this .xls path.
    const QString missing = importFolder + u"Mb在庫品INP.xls"_s;
    const Case cases[] = {
        {{u"import-items"_s}, u"インポート用Excelファイルが見つかりません。\n"_s + missing},
        {{u"import-items"_s, WorkbookFixtures + u"damaged/truncated.xlsx"_s}, u"インポート用Excelファイルを読み込めません。"_s},
        {{u"import-items"_s, WorkbookFixtures + u"damaged/not_a_workbook.xlsx"_s}, u"（Excelファイルではないか、壊れています）"_s},
        {{u"import-vocab"_s, WorkbookFixtures + u"damaged/cut_in_half.xls"_s}, u"インポート用Excelファイルを読み込めません。"_s},
        {{u"import-vocab"_s}, u"インポート用Excelファイルが見つかりません。"_s},
    };
    // Every case fails with exit 1 and nothing on stdout. The error text is matched by
    // containment, because a message may carry further lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // This is checked once, after all the cases: none of them touched the ledger or the start
    // month.
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(sharedSettings()[SharedLine::StartMonth], u"2019/04"_s);

    // Two workbook paths, or --out on import-vocab, are usage errors with exit 2.
    EXPECT_EQ(run({u"import-items"_s, u"a.xlsx"_s, u"b.xlsx"_s}).exitCode, 2);
    EXPECT_EQ(run({u"import-vocab"_s, u"--out"_s, u"x"_s}).exitCode, 2);
}

TEST_F(ImportCommandsCliTest, OverCapacityWritesTheFirst50009AndExitsAsPastProblems)
{
    const QString path = m_dir.filePath(u"big.xlsx"_s);
    auto book = Workbook::createBlank(path);
    // This is one more item than the capacity of 50009 that the error message names.
    const int items = 50010;
    for (int k = 1; k <= items; ++k) {
        // Items fill every other row from row 5, so item k sits in row 5 + 2(k − 1). Item 50009
        // lands in row 100021, and item 50010, the first over capacity, in row 100023, which is
        // the row the error names.
        book->sheet().setText(5 + 2 * (k - 1), 3, u"N%1"_s.arg(k));
        book->sheet().setText(5 + 2 * (k - 1), 4, u"品"_s);
    }
    ASSERT_TRUE(book->save().ok());
    book.reset();

    const CliRun result = run({u"import-items"_s, path});
    // Writing the first 50009 items and reporting the rest counts as going on past problems, so
    // the exit is 3.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, u"imported: 50009\n"_s);
    EXPECT_TRUE(result.err.contains(u"在庫品インポートデータが許容量件数 50009を超えました\n　確認してください。"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"行 100023："_s));
    // The ledger becomes exactly 50009 records, well past the ten written in SetUp.
    EXPECT_EQ(ledger().size(), qsizetype(50009) * ItemRecord::Length);
    EXPECT_EQ(itemNumber(50009), u"N50009"_s);
}

TEST_F(ImportCommandsCliTest, ImportVocabWritesTheListsAndTheirCounts)
{
    ASSERT_TRUE(QFile::copy(WorkbookFixtures + u"Mb在庫品項目INP.xls"_s, importFolder + u"Mb在庫品項目INP.xls"_s));
    // The fixture is found in the import folder by its default name.
    CliRun result = run({u"import-vocab"_s, u"--check"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"checked: 13\n"_s);

    result = run({u"import-vocab"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"imported: 13\n"_s);
    const SettingsLines shared = sharedSettings();
    const QString counts[] = {u"5"_s, u"3"_s, u"1"_s, u"4"_s, u"5"_s};
    for (int list = 2; list <= 6; ++list)
        EXPECT_EQ(shared[list + 1], counts[list - 2]) << "list " << list;
    const QByteArray units = TempClient::readBytes(folder + u"Mb在庫品06.dat"_s);
    // The five lines match the count 5 stored for list 6.
    EXPECT_EQ(units.count('\n'), 5);
    EXPECT_TRUE(units.startsWith("\"\",\"\x8c\xc2\"\r\n")); // "個" in cp932
}
