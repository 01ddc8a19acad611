// The item import: reading and checking the workbook into a plan (both file formats, the start
// month, the rates, the problems), and writing the plan into the ledger.
#include "core/excel_import/item_import.h"

#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/change_log.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/field_text.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/synthetic_items.h"
#include "core/workbook/workbook_operations.h"
#include "support/sheet_xml_support.h"
#include "support/temp_client_support.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString FixtureDir = QStringLiteral(TEV_TEST_DATA_DIR "/workbook/");

ItemImportPlan readFixture(const QString& name, bool startOfUse = true)
{
    std::unique_ptr<Workbook> book;
    // EXPECT rather than ASSERT: a fixture that fails to open is reported, an empty plan is
    // returned, and the caller's size checks then fail.
    const WorkbookStatus status = OpenForReading(FixtureDir + name, book);
    EXPECT_TRUE(status.ok()) << name.toStdString() << ": " << status.detail.toStdString();
    if (!book)
        return {};
    return ReadItemImport(book->sheet(), startOfUse);
}

// Item k (1-based) of a sheet built in the test: receipts row 5 + 2(k − 1), issues row below.
int receiptsRow(int k)
{
    // Item 1 is on row 5, item 3 on row 9; its issues row is the receipts row plus one.
    return 5 + 2 * (k - 1);
}

std::vector<QString> problemLines(const QList<ImportProblem>& problems)
{
    // Keeps the problems' order, so the comparisons below also check the order in which they are
    // reported.
    std::vector<QString> lines;
    for (const ImportProblem& problem : problems)
        lines.push_back(ImportProblemLine(problem));
    return lines;
}

// Records 1..count with item numbers "A1".. (the support ledger) as bytes.
QByteArray ledgerBytes(const TempClient& client)
{
    return TempClient::readBytes(client.ledgerPath());
}

ItemRecord recordAt(const QByteArray& ledger, int n)
{
    ItemRecord record;
    // n is 1-based: record 5 starts at 4 × ItemRecord::Length.
    record.assignBytes(ledger.constData() + qsizetype(n - 1) * ItemRecord::Length);
    return record;
}

} // namespace

TEST(ItemImportRead, BothFixtureFormatsGiveTheSameItemsAndFields)
{
    const ItemImportPlan xlsx = readFixture(u"Mb在庫品INP.xlsx"_s);
    const ItemImportPlan xls = readFixture(u"Mb在庫品INP.xls"_s);
    ASSERT_EQ(xlsx.items.size(), 6u);
    ASSERT_EQ(xls.items.size(), 6u);
    EXPECT_EQ(xlsx.itemsInWorkbook, 6);
    // QList::value(0) returns a default problem when the list is empty, so the failure text can be
    // built in either case.
    EXPECT_TRUE(xlsx.problems.isEmpty()) << ImportProblemLine(xlsx.problems.value(0)).toStdString();
    EXPECT_TRUE(xls.problems.isEmpty());
    EXPECT_EQ(xlsx.startMonth, u"2020/05"_s);
    EXPECT_EQ(xls.startMonth, u"2020/05"_s);
    // Comparing whole records shows that the .xls and .xlsx readings agree byte for byte, not only
    // in the fields checked below.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(xlsx.items[k].bytes(), xls.items[k].bytes()) << "item " << k + 1;

    const ItemRecord& bolt = xlsx.items[0];
    const QString boltFields[] = {u"A-001"_s, u"ボルト"_s, u"M8×30"_s, u"日本螺子"_s, u"倉庫A-1"_s, u"12"_s,
                                  u"1200"_s,  u"本"_s,     u"100"_s,   u"50"_s,       u"100"_s,    u"2019/04"_s};
    // The twelve expected texts run in field order, so StartOfUse is field 11 and the last one
    // checked here.
    for (int field = 0; field <= ItemField::StartOfUse; ++field)
        EXPECT_EQ(bolt.text(field), boltFields[field]) << "text " << field;
    EXPECT_EQ(bolt.qty(QtyRow::Received, QtyColumn::Total), u"5"_s);
    EXPECT_EQ(bolt.qty(QtyRow::Received, 1), u"5"_s);
    EXPECT_EQ(bolt.qty(QtyRow::Received, QtyColumn::Planned), u"30"_s);
    // The rate is received total ÷ planned × 1000 with the fraction dropped: 5 ÷ 30 × 1000 =
    // 166.67 becomes 166, not 167.
    EXPECT_EQ(bolt.qty(QtyRow::Received, QtyColumn::Rate), u"166"_s);
    EXPECT_EQ(bolt.qty(QtyRow::Issued, 2), u"5"_s);
    EXPECT_EQ(bolt.qty(QtyRow::Issued, QtyColumn::Rate), QString()); // no planned issues

    const ItemRecord& bearing = xlsx.items[2];
    EXPECT_EQ(bearing.text(ItemField::Name), u"ベアリング６２０４"_s);
    EXPECT_EQ(bearing.text(ItemField::Maker), u"ＮＴＮ"_s);
    EXPECT_EQ(bearing.qty(QtyRow::Received, QtyColumn::Rate), u"1700"_s); // 51 ÷ 30
    EXPECT_EQ(bearing.qty(QtyRow::Issued, 12), u"51"_s);
    EXPECT_EQ(bearing.qty(QtyRow::Issued, QtyColumn::Rate), u"850"_s); // 51 ÷ 60

    // 14 full-width characters take 28 bytes in CP932, the most a text field holds, so nothing is
    // cut.
    EXPECT_EQ(xlsx.items[3].text(ItemField::Name), u"あいうえおかきくけこさしすせ"_s); // 14 full-width
    EXPECT_EQ(xlsx.items[4].text(ItemField::UnitPrice), u"2400.5"_s);
    EXPECT_EQ(xlsx.items[5].text(ItemField::StartOfUse), QString());

    // Nothing the workbook does not supply: reserved fields and row 0 stay blank.
    for (const ItemRecord& item : xlsx.items) {
        // From field 12 on, the record has fields that no column fills.
        for (int field = 12; field < ItemRecord::TextCount; ++field)
            EXPECT_EQ(item.text(field), QString());
        for (int c = 0; c < ItemRecord::QtyColumns; ++c)
            EXPECT_EQ(item.qty(0, c), QString());
        EXPECT_EQ(item.qty(QtyRow::Received, 0), QString());
    }
}

TEST(ItemImportRead, StartOfUseIsReadOnlyWhenTheOptionIsOn)
{
    // The fixture holds a start of use for the first item (2019/04 above); with the option off it
    // is not read at all.
    const ItemImportPlan plan = readFixture(u"Mb在庫品INP.xlsx"_s, false);
    ASSERT_FALSE(plan.items.empty());
    EXPECT_EQ(plan.items[0].text(ItemField::StartOfUse), QString());
}

TEST(ItemImportRead, LedgerLayoutTakesTheStartMonthFromP4)
{
    EXPECT_EQ(readFixture(u"ledger_layout_INP.xlsx"_s).startMonth, u"2026/04"_s);
    EXPECT_EQ(readFixture(u"ledger_layout_INP.xls"_s).startMonth, u"2026/04"_s);
}

TEST(ItemImportRead, StartMonthIsTakenOnlyFromAYearAndMonth)
{
    struct Case {
        QString o4, p4, expected;
    };
    // O4 is taken when it starts with a four-digit year, a slash and a two-digit month from 01 to
    // 12; extra characters after the seventh and surrounding spaces are ignored. Otherwise P4 is
    // tried, where "2026/04月" gives 2026/04 but "4月" gives nothing. "2020/5" fails O4 for its
    // one-digit month and so falls through to P4.
    const Case cases[] = {
        {u"2020/05"_s, u"2026/04月"_s, u"2020/05"_s},
        {u"2020/05/01"_s, QString(), u"2020/05"_s}, // first seven characters
        {u" 2020/05 "_s, QString(), u"2020/05"_s},
        {u"入出庫"_s, u"2026/04月"_s, u"2026/04"_s},
        {u"2020/5"_s, u"2026/04月"_s, u"2026/04"_s},
        {u"2020/13"_s, QString(), QString()},
        {u"2020/00"_s, QString(), QString()},
        {u"2020-05"_s, u"4月"_s, QString()},
        {u"２０２０/０５"_s, QString(), QString()},
        {u"43952"_s, QString(), QString()}, // a date kept as its serial number
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportStartMonth(c.o4, c.p4), c.expected) << c.o4.toStdString() << " / " << c.p4.toStdString();
}

TEST(ItemImportRead, ProblemsAreReportedWithTheirRowsAndColumns)
{
    auto book = Workbook::createBlank(QString());
    Worksheet& sheet = book->sheet();
    // Only C (number) and D (name) are set; every other cell of the item stays empty.
    auto item = [&](int k, const QString& number, const QString& name) {
        sheet.setText(receiptsRow(k), 3, number);
        sheet.setText(receiptsRow(k), 4, name);
    };
    item(1, u"A1"_s, u"ボルト"_s);
    // One character over the 14 full-width that fit, so the name is cut to 14.
    item(2, u"A2"_s, u"あいうえおかきくけこさしすせそ"_s); // 15 full-width characters
    sheet.setText(receiptsRow(2), 8, u"時価"_s);           // H: unit price
    item(3, u"A1"_s, u"ナット"_s);                         // duplicate of row 5
    sheet.setText(receiptsRow(3) + 1, 17, u"5個"_s);       // Q of the issues row: month 2
    // With 12345678 on the issues row, N is the issues total (checked below as the Total column).
    // Eight digits need one byte more than the seven a quantity holds.
    sheet.setNumber(receiptsRow(3) + 1, 14, 12345678);     // N: too long for 7 bytes
    item(4, u"A4"_s, u"座金"_s);
    // Receipts total 999999 with 0.5 planned in AB: 999999 ÷ 0.5 × 1000 = 1999998000, ten digits,
    // which overflow the seven-byte rate column AC.
    sheet.setNumber(receiptsRow(4), 14, 999999);
    sheet.setNumber(receiptsRow(4), 28, 0.5); // the rate 1 999 998 000 does not fit
    item(5, u"A5"_s, u"Café ☃ 𠮷 〜"_s);  // 〜 is stored as ～: not missing
    sheet.setNumber(receiptsRow(5), 8, 1200 * 1.1); // 1320.0000000000002 as the program computes it
    sheet.setNumber(receiptsRow(5) + 1, 16, 0.1 + 0.2);
    sheet.setText(receiptsRow(5), 11, u"12345678"_s); // K: previous stock, a number as text, fits 28 bytes

    const ItemImportPlan plan = ReadItemImport(sheet, false);
    ASSERT_EQ(plan.items.size(), 5u);
    // Problems come item by item. Within item 3, the cell problems of its issues row 10 come
    // before the duplicate number on its receipts row 9, so duplicates are checked after both
    // rows' cells. The characters that cannot be stored are gathered into one problem per cell.
    const std::vector<QString> expected = {
        u"行 7 D列：文字数が欄の幅を超えるため切り詰められます（あいうえおかきくけこさしすせそ）"_s,
        u"行 7 H列：数値の欄に数値でない「時価」があります"_s,
        u"行 10 N列：数値（12345678）が欄の幅を超えるため取り込まず、空欄になります"_s,
        u"行 10 Q列：数値の欄に数値でない「5個」があります"_s,
        u"行 9 C列：在庫品No「A1」が前の行と重複しています"_s,
        u"行 11 AC列：達成率（1999998000）が欄の幅を超えるため空欄になります"_s,
        u"行 13 D列：保存できない文字「é☃𠮷」があります（「?」になります）"_s,
    };
    const std::vector<QString> lines = problemLines(plan.problems);
    EXPECT_EQ(QStringList(lines.begin(), lines.end()).join(u'\n').toStdString(),
              QStringList(expected.begin(), expected.end()).join(u'\n').toStdString());

    // What the plan holds: the cut name, an empty rate; a number too long for its field is never
    // cut (1234567 would be ten times smaller): the field stays empty. Text in a number field is
    // not taken, and refuses the import.
    EXPECT_EQ(plan.items[1].text(ItemField::Name), u"あいうえおかきくけこさしすせ"_s);
    EXPECT_EQ(plan.items[1].text(ItemField::UnitPrice), QString());
    EXPECT_EQ(plan.items[2].qty(QtyRow::Issued, 2), QString());
    EXPECT_EQ(plan.items[2].qty(QtyRow::Issued, QtyColumn::Total), QString());
    // Numbers as the spreadsheet program shows them, not its binary noise.
    EXPECT_EQ(plan.items[4].text(ItemField::UnitPrice), u"1320"_s);
    EXPECT_EQ(plan.items[4].qty(QtyRow::Issued, 1), u"0.3"_s);
    EXPECT_EQ(plan.items[4].text(ItemField::PreviousStock), u"12345678"_s);
    // Text in a number field (H of row 7, Q of row 10) refuses the whole import, though the plan
    // still holds every item.
    EXPECT_TRUE(ImportIsRefused(plan.problems));
    EXPECT_EQ(plan.items[3].qty(QtyRow::Received, QtyColumn::Rate), QString());
    EXPECT_EQ(plan.items[2].text(ItemField::Number), u"A1"_s); // a duplicate is still imported
}

TEST(ItemImportRead, ANumberFieldTakesNumbersOnlyAndATextFieldOneLine)
{
    auto book = Workbook::createBlank(QString());
    Worksheet& sheet = book->sheet();
    // Spreadsheet dates are day counts from 1899-12-30, so this is the serial number of
    // 2026-04-01.
    const double april = double(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 1)));
    sheet.setText(5, 3, u"A1"_s);
    sheet.setText(5, 4, u"ボルト"_s);
    // A thousands separator and full-width digits are still read as numbers (1200 and 123 below);
    // a word or a truth value is not.
    sheet.setText(5, 8, u"1,200"_s);       // H: thousands separator
    sheet.setText(5, 11, u"１２３"_s);     // K: full-width digits
    sheet.setText(5, 12, u"TRUE"_s);       // L: a word
    sheet.setBool(5, 13, true);            // M: a truth value
    // A date in a quantity column is a problem and leaves the quantity empty, while a date in a
    // text field (E) becomes its "yyyy/MM/dd" text.
    sheet.setDate(5, 16, april);           // P: a date where a quantity belongs
    sheet.setDate(5, 5, april);            // E: a date in a text field is its text
    sheet.setText(7, 3, u"A2"_s);
    sheet.setText(7, 4, u"六角\nボルト"_s); // Alt+Enter in the name
    sheet.setText(7, 6, u"ＡＢＣ\r\n工業"_s);

    const ItemImportPlan plan = ReadItemImport(sheet, false);
    ASSERT_EQ(plan.items.size(), 2u);
    // A truth value is shown as TRUE, like the typed word. A line break in a cell is shown as ↵,
    // and the CR LF pair in F shows as one ↵.
    EXPECT_EQ(problemLines(plan.problems), (std::vector<QString>{
                                               u"行 5 L列：数値の欄に数値でない「TRUE」があります"_s,
                                               u"行 5 M列：数値の欄に数値でない「TRUE」があります"_s,
                                               u"行 5 P列：数値の欄に日付・時刻「2026/04/01」があります"_s,
                                               u"行 7 D列：セル内に改行があります（六角↵ボルト）"_s,
                                               u"行 7 F列：セル内に改行があります（ＡＢＣ↵工業）"_s,
                                           }));
    EXPECT_TRUE(ImportIsRefused(plan.problems));
    EXPECT_EQ(plan.items[0].text(ItemField::UnitPrice), u"1200"_s);
    EXPECT_EQ(plan.items[0].text(ItemField::PreviousStock), u"123"_s);
    EXPECT_EQ(plan.items[0].text(ItemField::Shiyo), u"2026/04/01"_s);
    EXPECT_EQ(plan.items[0].qty(QtyRow::Received, 1), QString());
    // A name with a line break is not taken, even though the item itself is kept.
    EXPECT_EQ(plan.items[1].text(ItemField::Name), QString());
}

TEST(ItemImportRead, ADateAndTheSheetReadGiveTheSameProblemsFromBothFormats)
{
    QTemporaryDir dir;
    // The first item's month 1 (P5) typed as a date, and the sheet read hidden.
    const QString xlsx = dir.filePath(u"items.xlsx"_s);
    // Three edits to the .xlsx: the first sheet is hidden; a third cell format using built-in
    // number format 14 (a date) is added, so its index is 2; and P5 is switched to that format
    // with the serial 46113.
    ASSERT_TRUE(SaveEditedWorkbook(u"Mb在庫品INP.xlsx"_s, xlsx, {
        {"xl/workbook.xml", [](std::string& part) { ASSERT_TRUE(ReplaceOnce(part, "state=\"visible\"", "state=\"hidden\"")); }},
        {"xl/styles.xml", [](std::string& part) {
             // The count has to grow with the new entry so that style index 2 exists.
             ASSERT_TRUE(ReplaceOnce(part, "<cellXfs count=\"2\">", "<cellXfs count=\"3\">"));
             ASSERT_TRUE(ReplaceOnce(part, "</cellXfs>", "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"));
         }},
        {"xl/worksheets/sheet1.xml", [](std::string& part) {
             ASSERT_TRUE(ReplaceOnce(part, "<c r=\"P5\" s=\"0\" t=\"n\"><v>5</v></c>", "<c r=\"P5\" s=\"2\" t=\"n\"><v>46113</v></c>"));
         }},
    }));
    QByteArray xls = XlsFixtureBytes(u"Mb在庫品INP.xls"_s);
    // The .xls gets the same changes: its format 20 becomes a date, and cell (4, 15), zero-based,
    // which is P5, takes that format and the same serial.
    ASSERT_TRUE(HideFirstXlsSheet(xls));
    ASSERT_TRUE(MakeXlsFormatADate(xls, 20));
    ASSERT_TRUE(SetXlsCellFormat(xls, 4, 15, 20));
    ASSERT_TRUE(SetXlsCellWholeNumber(xls, 4, 15, 46113));
    const QString xlsPath = dir.filePath(u"items.xls"_s);
    TempClient::writeBytes(xlsPath, xls);

    for (const QString& path : {xlsx, xlsPath}) {
        SCOPED_TRACE(path.toStdString());
        ItemImportPlan plan;
        ASSERT_TRUE(ReadItemImportWorkbook(path, true, plan).ok());
        // Both formats must give the same two problems in the same order, the hidden sheet first.
        // The date shows as 2026/04/01, the day serial 46113 stands for.
        EXPECT_EQ(problemLines(plan.problems), (std::vector<QString>{
                                                   u"読み込むのは先頭のシート「Sheet」ですが、このシートは非表示です"_s,
                                                   u"行 5 P列：数値の欄に日付・時刻「2026/04/01」があります"_s,
                                               }));
        // Both problems still leave all six items read.
        EXPECT_TRUE(ImportNeedsConfirmation(plan.problems));
        EXPECT_EQ(plan.items.size(), 6u);
    }
}

TEST(ItemImportRead, AStartMonthTheSpreadsheetMadeADateIsItsYearAndMonth)
{
    auto book = Workbook::createBlank(QString());
    Worksheet& sheet = book->sheet();
    // O4 holds a date serial, as when a typed year-month is turned into a date. It gives its year
    // and month and wins over P4's text.
    sheet.setDate(4, 15, double(QDate(1899, 12, 30).daysTo(QDate(2021, 7, 1)))); // O4: "2021/07" typed
    sheet.setText(4, 16, u"2026/04月"_s);
    EXPECT_EQ(ReadItemImport(sheet, false).startMonth, u"2021/07"_s);
}

TEST(ItemImportRead, ANameWithoutItsResultIsNoEndOfTheItems)
{
    auto book = Workbook::createBlank(QString());
    Worksheet& sheet = book->sheet();
    for (int k = 1; k <= 3; ++k)
        sheet.setText(receiptsRow(k), 4, u"品%1"_s.arg(k));
    // Item 2's name cell holds a formula with no saved result. The row is still an item, so a name
    // cell that cannot be read does not end the list.
    sheet.setUnreadableFormula(receiptsRow(2), 4);

    const ItemImportPlan plan = ReadItemImport(sheet, false);
    // Names alone make an item here; C holds no number.
    EXPECT_EQ(plan.items.size(), 3u);
    ASSERT_EQ(plan.problems.size(), 1);
    EXPECT_EQ(ImportProblemLine(plan.problems[0]), u"行 7 D列：計算式の結果が保存されていないため読み取れません"_s);
    EXPECT_TRUE(ImportIsRefused(plan.problems));
}

TEST(ItemImportRead, ItemsBeyondTheCapacityAreCountedButNotRead)
{
    auto book = Workbook::createBlank(QString());
    Worksheet& sheet = book->sheet();
    // Two items beyond the ledger's capacity, so one item past the limit is not the only one
    // counted.
    const int items = LedgerFiles::MaxRecords + 2;
    for (int k = 1; k <= items; ++k)
        sheet.setText(receiptsRow(k), 4, u"品"_s);

    const ItemImportPlan plan = ReadItemImport(sheet, false);
    EXPECT_EQ(int(plan.items.size()), LedgerFiles::MaxRecords);
    EXPECT_EQ(plan.itemsInWorkbook, items);
    EXPECT_TRUE(plan.overCapacity());
    ASSERT_EQ(plan.problems.size(), 1);
    EXPECT_EQ(plan.problems[0].kind, ImportProblem::Kind::OverCapacity);
    // The single problem points at the receipts row of the first item that does not fit, not at
    // each one beyond.
    EXPECT_EQ(plan.problems[0].row, receiptsRow(LedgerFiles::MaxRecords + 1));
}

TEST(ItemImportMessages, TextsOfTheImport)
{
    EXPECT_EQ(ItemImportDoneMessage(), u" 在庫品INPExcel　インポートを。\r 完了しました。"_s);
    EXPECT_EQ(ImportDoneTitle(), u"登録確認"_s);
    EXPECT_EQ(ItemImportCapacityMessage(), u"在庫品インポートデータが許容量件数 50009を超えました\r　確認してください。"_s);

    QList<ImportProblem> problems;
    // 23 duplicate problems on rows 5, 7, … 49.
    for (int row = 5; row < 5 + 2 * 23; row += 2)
        problems.append({ImportProblem::Kind::DuplicateNumber, row, u"C"_s, u"X"_s});
    const QStringList lines = ImportProblemQuestion(problems).split(u'\r');
    // The question has a heading, at most 20 problem lines, a line counting the rest, and the
    // closing question, joined by carriage returns.
    ASSERT_EQ(lines.size(), 1 + 20 + 2);
    EXPECT_EQ(lines.front(), u"インポート用Excelファイルに次の問題があります。"_s);
    // The 20th problem is on row 5 + 2 × 19 = 43; the remaining 23 − 20 = 3 are only counted.
    EXPECT_EQ(lines[20], u"行 43 C列：在庫品No「X」が前の行と重複しています"_s);
    EXPECT_EQ(lines[21], u"ほか 3件"_s);
    EXPECT_EQ(lines.back(), u"取り込みを続けますか？"_s);
    EXPECT_EQ(ImportProblemTitle(), u"インポート確認"_s);
}

class ItemImportApply : public testing::Test {
protected:
    void SetUp() override
    {
        // A known start month saved on disk, so each test can tell whether the import replaced it.
        client.state.setup.SharedSettings[SharedLine::StartMonth] = u"2019/04"_s;
        ASSERT_TRUE(WriteSharedSettings(client.state.setup).ok);
    }

    // A plan of `count` items "N1", "N2", … as the reading gives it.
    static ItemImportPlan plan(int count, const QString& startMonth)
    {
        ItemImportPlan plan;
        plan.startMonth = startMonth;
        for (int k = 1; k <= count; ++k) {
            ItemRecord record;
            record.setText(ItemField::Number, u"N%1"_s.arg(k));
            record.setText(ItemField::Name, u"新品%1"_s.arg(k));
            plan.items.push_back(record);
        }
        plan.itemsInWorkbook = count;
        return plan;
    }

    // Reads the settings file from disk, as opposed to the in-memory setting, to show that the
    // value was saved.
    QString savedStartMonth()
    {
        SettingsLines lines;
        ReadSettingsFile(SharedSettingsPath(client.state.setup), lines);
        return lines[SharedLine::StartMonth];
    }

    TempClient client;
};

TEST_F(ItemImportApply, ReplacesTheFirstRecordsAndKeepsTheRest)
{
    struct Case {
        const char* name;
        int ledgerBefore;
        int items;
        int countAfter;
    };
    const Case cases[] = {
        {"40 items into 100 records", 100, 40, 100},
        {"5 items into 3 records", 3, 5, 5},
        {"3 items into a new ledger", 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one client, so each case starts from its own ledger, or from none.
        QFile::remove(client.ledgerPath());
        if (c.ledgerBefore > 0)
            WriteTestLedger(client.ledgerPath(), c.ledgerBefore);
        // Marked as loaded so that the check below can see the import clear it.
        client.state.tables.ItemTableLoaded = true;

        const ItemImportResult result = ApplyItemImport(client.dialogs, client.state, plan(c.items, u"2020/05"_s));
        ASSERT_TRUE(result.commit.ok()) << result.commit.io.detail.toStdString();
        // The ledger ends up as long as the larger of its old length and the item count: 100
        // records stay 100 with 40 items, and 3 grow to 5 with 5 items.
        EXPECT_EQ(result.written, c.items);
        EXPECT_EQ(result.commit.recordCount, c.countAfter);
        const QByteArray ledger = ledgerBytes(client);
        ASSERT_EQ(ledger.size(), qsizetype(c.countAfter) * ItemRecord::Length);
        EXPECT_EQ(recordAt(ledger, 1).text(ItemField::Number), u"N1"_s);
        EXPECT_EQ(recordAt(ledger, c.items).text(ItemField::Name), u"新品%1"_s.arg(c.items));
        // The first record past the imported ones keeps the support ledger's number: with 40
        // items, record 41 is still A41.
        if (c.countAfter > c.items)
            EXPECT_EQ(recordAt(ledger, c.items + 1).text(ItemField::Number), u"A%1"_s.arg(c.items + 1));
        EXPECT_EQ(recordAt(ledger, c.countAfter).bytes().right(2), QByteArray("\r\n"));

        EXPECT_TRUE(result.settingsSaved);
        EXPECT_EQ(client.state.setup.SharedSettings[SharedLine::StartMonth], u"2020/05"_s);
        EXPECT_EQ(savedStartMonth(), u"2020/05"_s);
        // The item number table follows the new ledger.
        EXPECT_FALSE(client.state.tables.ItemTableLoaded);
        // FindItemNumber gives the 1-based record number of the last imported item. A1 is gone
        // because record 1 now holds N1.
        EXPECT_EQ(FindItemNumber(client.state, u"N%1"_s.arg(c.items)), c.items);
        EXPECT_FALSE(FindItemNumber(client.state, u"A1"_s));
    }
}

TEST_F(ItemImportApply, WithoutTheStartOfUseColumnEachItemKeepsItsStartOfUse)
{
    // The ledger as it is when the import writes: A2 and A1 with their dates, a third record kept.
    std::vector<ItemRecord> ledger(3);
    const QString numbers[] = {u"A2"_s, u"A1"_s, u"A3"_s};
    const QString starts[] = {u"2020/01"_s, u"2019/04"_s, u"2018/10"_s};
    for (int k = 0; k < 3; ++k) {
        ledger[size_t(k)].setText(ItemField::Number, numbers[k]);
        ledger[size_t(k)].setText(ItemField::StartOfUse, starts[k]);
    }
    QByteArray bytes;
    for (const ItemRecord& record : ledger)
        bytes += record.bytes();

    auto book = Workbook::createBlank(QString());
    const QString imported[] = {u"A1"_s, u"X9"_s};
    for (int k = 1; k <= 2; ++k) {
        book->sheet().setText(receiptsRow(k), 3, imported[k - 1]);
        book->sheet().setText(receiptsRow(k), 4, u"品"_s);
        // AD holds the start of use column, read only when the option is on.
        book->sheet().setText(receiptsRow(k), 30, u"2026/12"_s); // AD
    }
    for (const bool optionOn : {false, true}) {
        SCOPED_TRACE(optionOn);
        // Each pass rewrites the same ledger, so both passes start from the same records.
        TempClient::writeBytes(client.ledgerPath(), bytes);
        ASSERT_TRUE(ApplyItemImport(client.dialogs, client.state, ReadItemImport(book->sheet(), optionOn)).commit.ok());
        const QByteArray after = ledgerBytes(client);
        // A1 keeps its date (matched by number, not by place); X9 is new; A3 stays as it was.
        EXPECT_EQ(recordAt(after, 1).text(ItemField::StartOfUse), optionOn ? u"2026/12"_s : u"2019/04"_s);
        EXPECT_EQ(recordAt(after, 2).text(ItemField::StartOfUse), optionOn ? u"2026/12"_s : QString());
        EXPECT_EQ(recordAt(after, 3).text(ItemField::StartOfUse), u"2018/10"_s);
    }
}

TEST_F(ItemImportApply, AnEmptyWorkbookChangesNoRecordAndStillCompletes)
{
    WriteTestLedger(client.ledgerPath(), 7);
    const QByteArray before = ledgerBytes(client);

    // An empty plan also has no start month.
    const ItemImportResult result = ApplyItemImport(client.dialogs, client.state, plan(0, QString()));
    EXPECT_TRUE(result.commit.ok());
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.commit.recordCount, 7);
    EXPECT_FALSE(result.settingsSaved);
    EXPECT_EQ(ledgerBytes(client), before);
    // settingsSaved is false and the file still holds SetUp's value, since an empty start month is
    // not written.
    EXPECT_EQ(savedStartMonth(), u"2019/04"_s); // no year-month in the workbook: unchanged
}

TEST_F(ItemImportApply, AFailedCommitLeavesLedgerAndStartMonthAsTheyWere)
{
    WriteTestLedger(client.ledgerPath(), 10);
    const QByteArray before = ledgerBytes(client);
    // Cancelled just before the replacement, as a failing write would end.
    const CommitProgress failBeforeReplacing = [](CommitStage stage, int, int) { return stage != CommitStage::Written; };

    const ItemImportResult result =
        ApplyItemImport(client.dialogs, client.state, plan(4, u"2020/05"_s), failBeforeReplacing);
    EXPECT_FALSE(result.commit.ok());
    EXPECT_EQ(result.written, 0);
    EXPECT_FALSE(result.settingsSaved);
    EXPECT_EQ(ledgerBytes(client), before);
    // The in-memory start month stays unchanged as well, so it is taken only after a successful
    // commit.
    EXPECT_EQ(client.state.setup.SharedSettings[SharedLine::StartMonth], u"2019/04"_s);
    EXPECT_EQ(savedStartMonth(), u"2019/04"_s);
}

TEST_F(ItemImportApply, ImportingAnExportedLedgerGivesBackItsRecords)
{
    QDir().mkpath(client.clientFolder() + u"原本Excel"_s);
    // The export needs its template workbook and its output folder in place.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"),
                            TemplateWorkbookPath(client.state.setup)));
    QDir().mkpath(OutputFolderPath(client.state.setup));
    // The start of use option is turned on and the captions rebuilt before exporting; the read
    // below passes true as well.
    client.state.setup.SharedSettings[SharedLine::StartOfUse] = u"1"_s;
    RebuildColumnCaptions(client.state.setup);

    // Values as the ledger keeps them: computed numbers with their leading space, text in a
    // number field, decimals, a full 28-byte name.
    std::vector<ItemRecord> records(3);
    records[0].setText(ItemField::Number, u"0012"_s);
    records[0].setText(ItemField::Name, u"あいうえおかきくけこさしすせ"_s);
    records[0].setText(ItemField::UnitPrice, u"12.5"_s);
    records[0].setText(ItemField::StockValue, u" 625"_s);
    records[0].setText(ItemField::PreviousStock, u"10"_s);
    records[0].setText(ItemField::Stock, u" 50"_s);
    records[0].setText(ItemField::StartOfUse, u"2019/04"_s);
    records[0].setQty(QtyRow::Received, 1, u"51"_s);
    records[0].setQty(QtyRow::Received, QtyColumn::Total, u" 51"_s);
    records[0].setQty(QtyRow::Received, QtyColumn::Planned, u"30"_s);
    // " 1700" matches the computed rate: 51 ÷ 30 × 1000 = 1700, with the leading space of a
    // computed value.
    records[0].setQty(QtyRow::Received, QtyColumn::Rate, u" 1700"_s);
    records[0].setQty(QtyRow::Issued, 12, u"11"_s);
    records[0].setQty(QtyRow::Issued, QtyColumn::Total, u" 11"_s);
    records[1].setText(ItemField::Number, u"B-2"_s);
    records[1].setText(ItemField::Name, u"ナット"_s);
    records[1].setText(ItemField::Unit, u"個"_s);
    records[1].setText(ItemField::ProperStock, u"時価"_s);
    records[1].setQty(QtyRow::Issued, 3, u"-2.5"_s);
    // A record with no item number is still exported and read back as an item.
    records[2].setText(ItemField::Name, u"番号なし"_s);
    QByteArray bytes;
    for (const ItemRecord& record : records)
        bytes += record.bytes();
    TempClient::writeBytes(client.ledgerPath(), bytes);

    const QString path = OutputFolderPath(client.state.setup) + u"roundtrip.xlsx"_s;
    ASSERT_TRUE(ExportLedgerWorkbook(client.state, nullptr, path).status.ok());
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    const ItemImportPlan plan = ReadItemImport(book->sheet(), true);
    // The start month comes back as the one SetUp saved, carried through the exported workbook.
    EXPECT_EQ(plan.startMonth, u"2019/04"_s);
    ASSERT_EQ(plan.items.size(), records.size());
    // The only expected difference: text in a number field is dropped on reading.
    records[1].setText(ItemField::ProperStock, QString()); // text in a number field: not taken
    for (size_t k = 0; k < records.size(); ++k) {
        for (int field = 0; field < ItemRecord::TextCount; ++field)
            EXPECT_EQ(plan.items[k].text(field), records[k].text(field)) << "item " << k + 1 << " text " << field;
        for (int r = 0; r < ItemRecord::QtyRows; ++r)
            for (int c = 0; c < ItemRecord::QtyColumns; ++c)
                EXPECT_EQ(plan.items[k].qty(r, c), records[k].qty(r, c)) << "item " << k + 1 << " qty " << r << "," << c;
    }
    // "時価" in a number field refuses the import.
    ASSERT_EQ(plan.problems.size(), 1);
    EXPECT_EQ(plan.problems[0].kind, ImportProblem::Kind::TextInNumber);
    // The second record is item 2, whose receipts row is 7.
    EXPECT_EQ(plan.problems[0].row, 7);
    EXPECT_TRUE(ImportIsRefused(plan.problems));
}

TEST_F(ItemImportApply, AGeneratedLedgerExportedAndImportedBackKeepsEveryFieldByteForByte)
{
    QDir().mkpath(client.clientFolder() + u"原本Excel"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"),
                            TemplateWorkbookPath(client.state.setup)));
    QDir().mkpath(OutputFolderPath(client.state.setup));
    client.state.setup.SharedSettings[SharedLine::StartOfUse] = u"1"_s;
    RebuildColumnCaptions(client.state.setup);

    // Generated items, and the values the generator does not make: decimals, half-width kana,
    // texts of the full 28 bytes, zero and empty fields, a start of use.
    SyntheticItems generator(7);
    // A fixed seed of 7 makes the 300 generated records the same on each run; n % 6 picks which
    // extra values a record gets.
    std::vector<ItemRecord> records(300);
    for (int n = 1; n <= int(records.size()); ++n) {
        ItemRecord& record = records[size_t(n - 1)];
        generator.fill(n, record);
        switch (n % 6) {
        case 0:
            record.setText(ItemField::Name, u"ﾎﾞﾙﾄ ｶﾞｲﾄﾞﾚｰﾙ用"_s);
            record.setText(ItemField::UnitPrice, u"0.125"_s);
            break;
        case 1:
            record.setText(ItemField::Maker, u"あいうえおかきくけこさしすせ"_s); // 28 bytes
            record.setText(ItemField::Place, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01"_s);
            break;
        case 2:
            record.setText(ItemField::ProperStock, u"0"_s);
            record.setQty(QtyRow::Issued, 4, u"0.5"_s);
            break;
        case 3:
            record.setText(ItemField::Unit, QString());
            record.setText(ItemField::Shiyo, QString());
            break;
        case 4:
            record.setText(ItemField::StartOfUse, u"2019/04"_s);
            record.setQty(QtyRow::Received, QtyColumn::Planned, u"12.75"_s);
            // The rows made here always fit their fields; the import computes them again anyway.
            (void)RecalculateRates(record);
            break;
        default:
            break;
        }
    }
    QByteArray bytes;
    for (const ItemRecord& record : records)
        bytes += record.bytes();
    TempClient::writeBytes(client.ledgerPath(), bytes);

    const QString path = OutputFolderPath(client.state.setup) + u"roundtrip.xlsx"_s;
    ASSERT_TRUE(ExportLedgerWorkbook(client.state, nullptr, path).status.ok());
    ItemImportPlan plan;
    ASSERT_TRUE(ReadItemImportWorkbook(path, true, plan).ok());
    EXPECT_TRUE(plan.problems.isEmpty()) << ImportProblemLine(plan.problems.value(0)).toStdString();
    ASSERT_EQ(plan.items.size(), records.size());
    ASSERT_TRUE(ApplyItemImport(client.dialogs, client.state, std::move(plan)).commit.ok());

    // Each field as the ledger reads it (its text up to the padding, numbers with or without the
    // leading space of a computed value) comes back with the same bytes.
    const QByteArray after = ledgerBytes(client);
    ASSERT_EQ(after.size(), bytes.size());
    // Fields are compared by their text up to the padding, encoded back to CP932. Numbers stored
    // with or without a computed value's leading space must then match exactly.
    const auto value = [](const ItemRecord& record, int offset, int width) {
        return Cp932::encode(FieldText(record.data() + offset, width));
    };
    for (int n = 1; n <= int(records.size()); ++n) {
        const ItemRecord back = recordAt(after, n);
        const ItemRecord& was = records[size_t(n - 1)];
        for (int field = 0; field < ItemRecord::TextCount; ++field) {
            const int offset = ItemRecord::textOffset(field);
            EXPECT_EQ(value(back, offset, ItemRecord::TextWidth), value(was, offset, ItemRecord::TextWidth))
                << "record " << n << " text " << field;
        }
        for (int r = 0; r < ItemRecord::QtyRows; ++r)
            for (int c = 0; c < ItemRecord::QtyColumns; ++c) {
                const int offset = ItemRecord::qtyOffset(r, c);
                EXPECT_EQ(value(back, offset, ItemRecord::QtyWidth), value(was, offset, ItemRecord::QtyWidth))
                    << "record " << n << " qty " << r << "," << c;
            }
    }
}

namespace {

// The lines of the change log that name a record (the line of counts names none).
std::vector<ChangeLogEntry> recordLines(const ClientSetup& setup)
{
    // Splitting on '\n' and trimming each line also removes a '\r' before it.
    std::vector<ChangeLogEntry> lines;
    for (const QByteArray& line : TempClient::readBytes(ChangeLogPath(setup)).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const ChangeLogEntry entry = ParseChangeLogLine(line.trimmed());
        // Only entries with a record number above zero are kept, which drops the counts line.
        if (entry.recordNo > 0)
            lines.push_back(entry);
    }
    return lines;
}

} // namespace

TEST_F(ItemImportApply, ReimportingTheLedgersOwnWorkbookChangesNoRecordAndLogsOnlyAChangedField)
{
    QDir().mkpath(client.clientFolder() + u"原本Excel"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"),
                            TemplateWorkbookPath(client.state.setup)));
    QDir().mkpath(OutputFolderPath(client.state.setup));
    client.state.setup.SharedSettings[SharedLine::StartOfUse] = u"1"_s;
    RebuildColumnCaptions(client.state.setup);

    // Generated items hold their numbers with the leading space of a computed value; a few hold
    // them as typed (no space, trailing zeros) and a stock of 0 as "0"; some of those have no
    // item number.
    SyntheticItems generator(11);
    std::vector<ItemRecord> records(200);
    for (int n = 1; n <= int(records.size()); ++n) {
        ItemRecord& record = records[size_t(n - 1)];
        generator.fill(n, record);
        // Every seventh record holds values as typed: a price with a trailing zero, a stock of "0"
        // with no leading space, and a whole-number receipt.
        if (n % 7 == 0) {
            record.setText(ItemField::UnitPrice, u"12.50"_s);
            record.setText(ItemField::Stock, u"0"_s);
            record.setQty(QtyRow::Received, 3, u"4"_s);
        }
        // Multiples of 14 are also multiples of 7, so the records without a number are among the
        // ones with typed values.
        if (n % 14 == 0)
            record.setText(ItemField::Number, QString());
    }
    QByteArray bytes;
    for (const ItemRecord& record : records)
        bytes += record.bytes();
    TempClient::writeBytes(client.ledgerPath(), bytes);
    const QString path = OutputFolderPath(client.state.setup) + u"same.xlsx"_s;
    ASSERT_TRUE(ExportLedgerWorkbook(client.state, nullptr, path).status.ok());

    // A failed ASSERT here marks the test failed and leaves only the lambda, not the test.
    const auto import = [&] {
        ItemImportPlan plan;
        ASSERT_TRUE(ReadItemImportWorkbook(path, true, plan).ok());
        ASSERT_TRUE(plan.problems.isEmpty()) << ImportProblemLine(plan.problems.value(0)).toStdString();
        ASSERT_TRUE(ApplyItemImport(client.dialogs, client.state, std::move(plan)).commit.ok());
    };
    import();
    // The first import of the ledger's own export must rewrite every byte unchanged and log no
    // record.
    EXPECT_EQ(ledgerBytes(client), bytes);
    EXPECT_TRUE(recordLines(client.state.setup).empty());

    // The ledger changed in one field since the export: the import gives the workbook's value
    // back to that field only, in one line.
    ItemRecord changed = records[4];
    // Record 5 is changed in the ledger after the export, so the workbook now holds its old value.
    changed.setText(ItemField::PreviousStock, u" 999"_s);
    bytes.replace(4 * ItemRecord::Length, ItemRecord::Length, changed.bytes());
    TempClient::writeBytes(client.ledgerPath(), bytes);
    // Removing the log leaves only the lines this second import writes.
    QFile::remove(ChangeLogPath(client.state.setup));
    import();
    const std::vector<ChangeLogEntry> lines = recordLines(client.state.setup);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].recordNo, 5);
    ASSERT_EQ(lines[0].changes.size(), 1);
    // The one logged change ends with " → " and the workbook's value.
    EXPECT_TRUE(lines[0].changes[0].endsWith(u": 999 → "_s + records[4].text(ItemField::PreviousStock))) << lines[0].changes[0].toStdString();
    // Record 5 gets the exported bytes back, down to its leading spaces.
    EXPECT_EQ(recordAt(ledgerBytes(client), 5).bytes(), records[4].bytes());
}
