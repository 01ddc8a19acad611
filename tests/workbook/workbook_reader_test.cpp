// Reading workbooks: the fixtures saved by a spreadsheet program in both formats, and damaged
// or hostile files, which must end in an error number and never in a crash or a hang.
#include "core/workbook/biff_formulas.h"
#include "core/workbook/sheet_row_reading.h"
#include "core/workbook/workbook_operations.h"
#include "core/workbook/zip_package.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include <initializer_list>
#include <random>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
QString dataFile(const char* name)
{
    // Names are UTF-8 so the Japanese fixture names survive into the path.
    return QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + QString::fromUtf8(name);
}

// A failed open is reported as a test failure, and the returned pointer is then empty, so callers
// can still ASSERT on it.
std::unique_ptr<Workbook> read(const char* name)
{
    std::unique_ptr<Workbook> book;
    const WorkbookStatus status = OpenForReading(dataFile(name), book);
    EXPECT_TRUE(status.ok()) << name << ": " << status.error << " " << status.detail.toStdString();
    return book;
}

// The item form fixture with some of its parts replaced, saved as `path`.
bool SaveFixtureWithParts(const QString& path, std::initializer_list<std::pair<const char*, const char*>> parts)
{
    // Opens the item form fixture as a zip package, replaces each named part with the given XML,
    // and saves it at `path`. Returns false if the fixture cannot be read or the save fails.
    QFile fixture(dataFile("Mb在庫品INP.xlsx"));
    ZipPackage package;
    if (!fixture.open(QIODevice::ReadOnly) || !package.open(fixture.readAll()).ok())
        return false;
    for (const auto& [name, xml] : parts)
        package.replace(name, xml);
    return package.save(path).ok();
}

// The parameter is the file suffix, so each TEST_P below checks the same cells in the .xlsx and
// the .xls fixture.
class BothFormats : public testing::TestWithParam<const char*> {};
} // namespace

TEST_P(BothFormats, ItemFormReadsTextNumbersAndCaptions)
{
    const auto book = read((std::string("Mb在庫品INP") + GetParam()).c_str());
    ASSERT_TRUE(book);
    const Worksheet& sheet = book->sheet();
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("在庫品数"));
    EXPECT_EQ(sheet.text(3, 3), QStringLiteral("6"));
    // Read as text, with the same "2020/05" from both formats.
    EXPECT_EQ(sheet.text(4, 15), QStringLiteral("2020/05"));
    EXPECT_EQ(sheet.text(4, 30), QStringLiteral("使用開始"));
    EXPECT_FALSE(sheet.text(5, 4).isEmpty());
}

// Row 4's column G holds a formula whose stored result must equal the sum of the 31 day columns H
// (8) through AL (38). The reader gives stored results and does not evaluate formulas.
TEST_P(BothFormats, DailyWorkbookGivesTheStoredSumsOfItsFormulas)
{
    const auto book = read((std::string("Mb入出庫月報") + GetParam()).c_str());
    ASSERT_TRUE(book);
    const Worksheet& sheet = book->sheet();
    EXPECT_EQ(sheet.text(4, 3), QStringLiteral("A-001"));
    EXPECT_TRUE(sheet.hasFormula(4, 7));
    EXPECT_EQ(sheet.kind(4, 7), CellKind::Number);
    double days = 0;
    for (int column = 8; column <= 38; ++column) // H … AL
        days += sheet.number(4, column);
    EXPECT_EQ(sheet.number(4, 7), days);
    EXPECT_GT(days, 0);
}

TEST_P(BothFormats, VocabularyFormKeepsLeadingZerosOfText)
{
    const auto book = read((std::string("Mb在庫品項目INP") + GetParam()).c_str());
    ASSERT_TRUE(book);
    bool found = false;
    // "0012" must appear in column C of rows 5 to 11 as text, not as the number 12.
    for (int row = 5; row < 12; ++row)
        found = found || book->sheet().text(row, 3) == QStringLiteral("0012");
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BothFormats, testing::Values(".xlsx", ".xls"));

TEST(WorkbookReader, FormatIsChosenByContentNotByName)
{
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(dataFile("ledger_layout_INP.xls"), book).ok());
    EXPECT_EQ(book->format(), Workbook::Format::Xls);
    // Opening into the same pointer replaces the workbook opened before.
    ASSERT_TRUE(OpenForReading(dataFile("ledger_layout_INP.xlsx"), book).ok());
    EXPECT_EQ(book->format(), Workbook::Format::Xlsx);
    // After FinishAfterReading the caller's pointer is empty.
    FinishAfterReading(book);
    EXPECT_FALSE(book);
}

// Every damaged or hostile file gives 432. A missing file in an existing folder and a missing
// folder each give their own number.
TEST(WorkbookReader, DamagedAndHostileFilesEndInAnErrorNumber)
{
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"damaged/truncated.xlsx", 432},     {"damaged/wrong_xml.xlsx", 432},
        {"damaged/missing_sheet.xlsx", 432}, {"damaged/huge_dimension.xlsx", 432},
        {"damaged/zip_bomb.xlsx", 432},      {"damaged/cut_in_half.xls", 432},
        {"damaged/garbage_after_header.xls", 432}, {"damaged/not_a_workbook.xlsx", 432},
        {"damaged/empty.xlsx", 432},         {"damaged/no_such_file.xlsx", 53},
        {"no_such_folder/Mb在庫品INP.xlsx", 76},
        // A compound file header with an impossible mini sector size and no directory: the
        // .xls library would read far past its buffers.
        {"damaged/bad_mini_sector_size.xls", 432},
        // sound container, damaged records: the .xls library reads past a heap buffer (it runs
        // in a child process, so only that child fails)
        {"damaged/library_reads_past_its_buffer.xls", 432},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Workbook> book;
        const WorkbookStatus status = OpenForReading(dataFile(c.name), book);
        EXPECT_EQ(status.error, c.error) << c.name;
        // No workbook is handed back on any failure.
        EXPECT_FALSE(book) << c.name;
    }
}

TEST(WorkbookReader, EntitiesOfADoctypeAreNeverExpanded)
{
    std::unique_ptr<Workbook> book;
    const WorkbookStatus status = OpenForReading(dataFile("damaged/external_entity.xlsx"), book);
    // Refusing the file is allowed. If it is read, no cell in the first 30 columns of any row may
    // contain either marker string.
    if (!status.ok()) {
        EXPECT_EQ(status.error, 432);
        return;
    }
    for (int row = 1; row <= book->sheet().lastRow(); ++row) {
        for (int column = 1; column <= 30; ++column) {
            EXPECT_FALSE(book->sheet().text(row, column).contains(QStringLiteral("root:")));
            EXPECT_FALSE(book->sheet().text(row, column).contains(QStringLiteral("aaaaaaaaaa")));
        }
    }
}

TEST(WorkbookReader, LegacyFormulaRecordsOutsideTheSheetsColumnsAreIgnored)
{
    QFile file(dataFile("Mb入出庫月報.xls"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The formulas of the unchanged file are listed first, as the yardstick for the count below.
    const std::vector<BiffFormula> before = FindFirstSheetFormulas(bytes);
    ASSERT_FALSE(before.empty());

    // The first formula record (type 6, its length, row, column) moved to column 321.
    const auto u16 = [&](qsizetype at) { return uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8); };
    qsizetype at = 0;
    // Scans byte by byte for a record header matching the first formula on all four fields: type
    // 6, a length of at least 20, and its row and column. Matching all four keeps a run of
    // ordinary data from being taken for the header.
    while (at + 8 <= bytes.size()
           && !(u16(at) == 6 && u16(at + 2) >= 20 && u16(at + 4) == before[0].row && u16(at + 6) == before[0].column))
        ++at;
    ASSERT_LE(at + 8, bytes.size());
    // The column bytes 0x40, 0x01 read as 0x0140 = 320, the 321st column, past the 256 columns (0
    // to 255) a legacy sheet holds.
    bytes[at + 6] = char(0x40);
    bytes[at + 7] = char(0x01);

    const std::vector<BiffFormula> after = FindFirstSheetFormulas(bytes);
    // Exactly the moved record is dropped, and no formula left refers past column 255.
    EXPECT_EQ(after.size(), before.size() - 1);
    for (const BiffFormula& formula : after)
        EXPECT_LT(formula.column, 256);
}

TEST(WorkbookReader, OnlyFiniteValuesReadAsNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.xlsx"));
    ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml",
                                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                                             "<row r=\"1\"><c r=\"A1\"><v>inf</v></c><c r=\"B1\"><v>-nan</v></c>"
                                             "<c r=\"C1\"><v>1e999</v></c><c r=\"D1\"><v>-12.5</v></c></row></sheetData></worksheet>"}}));

    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    const Worksheet& sheet = book->sheet();
    // "inf", "-nan" and "1e999", which overflows a double, are kept as text in their own spelling.
    // Only the finite -12.5 reads as a number.
    EXPECT_EQ(sheet.kind(1, 1), CellKind::Text);
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("inf"));
    EXPECT_EQ(sheet.kind(1, 2), CellKind::Text);
    EXPECT_EQ(sheet.kind(1, 3), CellKind::Text);
    EXPECT_EQ(sheet.kind(1, 4), CellKind::Number);
    EXPECT_EQ(sheet.number(1, 4), -12.5);
}

// Spreadsheet programs write a carriage return and other characters XML cannot carry as "_xHHHH_"
// escapes, in shared strings, inline strings and string results; the reader gives the characters.
// What the writer writes reads back as it was, escape-like text included.
TEST(WorkbookReader, EscapedCharactersAreDecodedAndWrittenBackTheSameWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("escapes.xlsx"));
    // _x005F_ escapes the underscore, so the second string reads as the literal "_x0041_" followed
    // by its second run. Two escaped surrogates combine into one character. The lone surrogate
    // _xd800_ and the two-digit _x12_ are not valid escapes and stay as typed.
    ASSERT_TRUE(SaveFixtureWithParts(
        path, {{"xl/sharedStrings.xml",
                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                "<si><t>行1_x000D_行2</t></si><si><r><t>_x005F_x0041_</t></r><r><t>_xD842__xDFB7_</t></r></si></sst>"},
               {"xl/worksheets/sheet1.xml",
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                "<c r=\"C1\" t=\"inlineStr\"><is><t>a_x0009_b_xd800_c</t></is></c>"
                "<c r=\"D1\" t=\"str\"><f>A1</f><v>x_x000A_y</v></c><c r=\"E1\" t=\"inlineStr\"><is><t>_x12_</t></is></c>"
                "<c r=\"F1\" t=\"e\"><v>#N/A_x0011_</v></c></row></sheetData></worksheet>"}}));

    // The decoded texts of A1 to E1, in column order.
    const QString expected[] = {QStringLiteral("行1\r行2"), QStringLiteral("_x0041_𠮷"), QStringLiteral("a\tb_xd800_c"),
                                QStringLiteral("x\ny"), QStringLiteral("_x12_")};
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    for (int column = 1; column <= 5; ++column)
        EXPECT_EQ(book->sheet().text(1, column), expected[column - 1]) << column;

    // Written as inline text and read again: the same characters.
    const QString written = dir.filePath(QStringLiteral("again.xlsx"));
    std::unique_ptr<Workbook> out;
    // The output starts as a copy of the file just read, so row 1, including the error in F1, is
    // carried over.
    ASSERT_TRUE(OpenOutputFromTemplate(path, written, out).ok());
    for (int column = 1; column <= 5; ++column)
        out->Cells(2, column).setValue(expected[column - 1]);
    // \x01 cannot appear in XML as it is, so it must be escaped on write and restored on read.
    out->Cells(2, 6).setValue(QStringLiteral("a\x01z"));
    ASSERT_TRUE(out->save().ok());
    std::unique_ptr<Workbook> again;
    ASSERT_TRUE(OpenForReading(written, again).ok());
    for (int column = 1; column <= 5; ++column)
        EXPECT_EQ(again->sheet().text(2, column), expected[column - 1]) << column;
    EXPECT_EQ(again->sheet().text(2, 6), QStringLiteral("a\x01z"));
    // An error value kept from the file is written back as the same value.
    EXPECT_EQ(again->sheet().kind(1, 6), CellKind::Error);
    // The error value keeps the \x11 its _x0011_ escape stood for.
    EXPECT_EQ(again->sheet().text(1, 6), QStringLiteral("#N/A\x11"));
}

namespace {

// Every row of the workbook at `path` as the streaming reader hands it over, one line per cell:
// "row,column kind text".
QStringList streamedCells(const QString& path, WorkbookStatus& status,
                          SheetReadLimits limits = {256ll * 1024 * 1024, 10'000'000})
{
    // Each cell becomes one line: row, column, the kind as an integer, and the row's text for that
    // column.
    QStringList cells;
    status = ReadSheetRows(path, limits, [&cells](const SheetRowCells& row) {
        for (const RowCell& cell : row.cells())
            cells.append(QStringLiteral("%1,%2 %3 %4").arg(row.row()).arg(cell.column).arg(int(cell.kind)).arg(row.text(cell.column)));
        return true;
    });
    return cells;
}

// The same lines from the whole sheet in memory.
QStringList sheetCells(const Worksheet& sheet)
{
    QStringList cells;
    // Walks the sheet already in memory and writes the same line format, so the two lists compare
    // directly.
    VisitWorksheetRows(sheet, [&cells](const SheetRowCells& row) {
        for (const RowCell& cell : row.cells())
            cells.append(QStringLiteral("%1,%2 %3 %4").arg(row.row()).arg(cell.column).arg(int(cell.kind)).arg(row.text(cell.column)));
        return true;
    });
    return cells;
}

} // namespace

TEST(SheetRowStream, GivesTheCellsTheWholeSheetReaderGivesForEveryFixture)
{
    for (const char* name : {"Mb在庫品INP.xlsx", "Mb在庫品項目INP.xlsx", "Mb入出庫月報.xlsx", "ledger_layout_INP.xlsx",
                             "Mb在庫品INP.xls"}) {
        SCOPED_TRACE(name);
        const auto book = read(name);
        ASSERT_TRUE(book);
        WorkbookStatus status;
        const QStringList streamed = streamedCells(dataFile(name), status);
        ASSERT_TRUE(status.ok()) << status.detail.toStdString();
        EXPECT_FALSE(streamed.isEmpty());
        // The two readers must agree on the cells and on their order.
        EXPECT_EQ(streamed, sheetCells(book->sheet()));
    }
}

TEST(SheetRowStream, ReadsWhatOtherProgramsWriteAndRefusesWhatNoneDoes)
{
    const char* const head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    struct Case {
        const char* name;
        std::string sheet;
        QStringList cells; // expected, when the read succeeds
        int error;
    } cases[] = {
        {"a formula without its result is unreadable; an empty text result is empty",
         std::string(head) + "<row r=\"4\"><c r=\"H4\"><f>SUM(A1:A3)</f></c><c r=\"I4\" t=\"str\"><f>A1</f><v></v></c>"
             "<c r=\"J4\"><f>1/0</f><v/></c><c r=\"K4\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row></sheetData></worksheet>",
         {u"4,8 6 "_s, u"4,10 6 "_s, u"4,11 5 #DIV/0!"_s}, 0},
        {"cells in descending column order, and a column written twice (the last value stays)",
         std::string(head) + "<row r=\"2\"><c r=\"C2\"><v>3</v></c><c r=\"B2\"><v>2</v></c><c r=\"A2\"><v>1</v></c>"
             "<c r=\"B2\"><v>5</v></c></row></sheetData></worksheet>",
         {u"2,1 1 1"_s, u"2,2 1 5"_s, u"2,3 1 3"_s}, 0},
        {"prefixed element names, rows and cells without references, inline rich text without its reading",
         "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
         "<x:row><x:c><x:v>7</x:v></x:c><x:c t=\"inlineStr\"><x:is><x:r><x:t>東</x:t></x:r><x:r><x:t>京</x:t></x:r>"
         "<x:rPh><x:t>トウキョウ</x:t></x:rPh></x:is></x:c></x:row><x:row><x:c t=\"b\"><x:v>1</x:v></x:c></x:row>"
         "</x:sheetData></x:worksheet>",
         {u"1,1 1 7"_s, u"1,2 2 東京"_s, u"2,1 4 TRUE"_s}, 0},
        {"rows out of order", std::string(head) + "<row r=\"3\"><c><v>1</v></c></row><row r=\"2\"><c><v>1</v></c></row></sheetData></worksheet>",
         {}, WorkbookError::NotAWorkbook},
        {"a cell of another row", std::string(head) + "<row r=\"3\"><c r=\"A4\"><v>1</v></c></row></sheetData></worksheet>", {},
         WorkbookError::NotAWorkbook},
        {"a DOCTYPE", "<!DOCTYPE w [<!ENTITY a \"aaaa\">]>" + std::string(head) + "<row><c t=\"inlineStr\"><is><t>&a;</t></is></c></row></sheetData></worksheet>",
         {}, WorkbookError::NotAWorkbook},
        {"a shared string that is not there", std::string(head) + "<row><c t=\"s\"><v>99999</v></c></row></sheetData></worksheet>", {},
         WorkbookError::NotAWorkbook},
        {"malformed XML", std::string(head) + "<row><c><v>1</c></row>", {}, WorkbookError::NotAWorkbook},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("case.xlsx"));
        ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", c.sheet.c_str()}}));
        WorkbookStatus status;
        const QStringList cells = streamedCells(path, status);
        EXPECT_EQ(status.error, c.error) << status.detail.toStdString();
        // Cells are compared only for the cases that must read.
        if (c.error == 0)
            EXPECT_EQ(cells, c.cells);
    }
}

TEST(SheetRowStream, ALargerSheetIsRefusedWithItsSizeBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // 2000 rows of two cells each, 4000 cells in all.
    for (int r = 1; r <= 2000; ++r)
        sheet += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c><v>2</v></c></row>";
    sheet += "</sheetData></worksheet>";
    ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", sheet.c_str()}}));

    WorkbookStatus status;
    int rows = 0;
    // A byte limit of 1000, below the part's size, refuses the read before a single row is handed
    // over. `found` reports the part's size and `limit` the limit it broke.
    status = ReadSheetRows(path, {1000, 10'000'000}, [&rows](const SheetRowCells&) { return ++rows, true; });
    EXPECT_EQ(status.error, WorkbookError::TooLarge);
    EXPECT_EQ(status.found, qint64(sheet.size()));
    EXPECT_EQ(status.limit, 1000);
    EXPECT_EQ(rows, 0);

    rows = 0;
    // With two cells a row, rows 1 to 1500 make 3000 cells. Row 1501 would take the count past
    // 3001, so it is refused with detail "cells" and only 1500 rows arrive.
    status = ReadSheetRows(path, {256ll * 1024 * 1024, 3001}, [&rows](const SheetRowCells&) { return ++rows, true; });
    EXPECT_EQ(status.error, WorkbookError::TooLarge);
    EXPECT_EQ(status.detail, QStringLiteral("cells"));
    EXPECT_EQ(rows, 1500);

    // A reader that has what it needs stops the read; that is no failure.
    rows = 0;
    // The callback returns false on the tenth row (10 < 10), which ends the read after exactly 10
    // rows with no error.
    status = ReadSheetRows(path, {256ll * 1024 * 1024, 10'000'000}, [&rows](const SheetRowCells&) { return ++rows < 10; });
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(rows, 10);
}

TEST(SheetRowStream, APartIsDecodedAsItsDeclarationSaysByBothReaders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("declared.xlsx"));
    // The part declares Latin-1, but "Café" in this source is UTF-8, so "é" is stored as bytes C3
    // A9, which read back as two Latin-1 characters.
    ASSERT_TRUE(SaveFixtureWithParts(
        path, {{"xl/worksheets/sheet1.xml",
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Café</t></is></c></row></sheetData></worksheet>"}}));
    WorkbookStatus status;
    const auto book = Workbook::load(path, status);
    const QStringList streamed = streamedCells(path, status);
    ASSERT_TRUE(status.ok());
    // The bytes of "é" in UTF-8, read as the Latin-1 the part declares.
    EXPECT_EQ(streamed, QStringList{u"1,1 2 Caf\u00C3\u00A9"_s});
    ASSERT_TRUE(book);
    // The whole-sheet reader must decode the part the same way as the streaming one.
    EXPECT_EQ(sheetCells(book->sheet()), streamed);
}

namespace {

struct StreamRead {
    WorkbookStatus status;
    QStringList cells;
};

// The rows of the workbook at `path` read with the scanner or with expat alone.
StreamRead streamedWith(const QString& path, SheetScan scan, SheetReadLimits limits = {256ll * 1024 * 1024, 10'000'000})
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    StreamRead read;
    read.status = ReadSheetRowsFromBytes(
        file.readAll(), path, limits,
        [&read](const SheetRowCells& row) {
            for (const RowCell& cell : row.cells())
                read.cells.append(QStringLiteral("%1,%2 %3 %4 %5")
                                      .arg(row.row())
                                      .arg(cell.column)
                                      .arg(int(cell.kind))
                                      .arg(row.isDate(cell.column))
                                      .arg(row.text(cell.column)));
            return true;
        },
        nullptr, scan);
    return read;
}

// Error number, detail, found size and cells must all match, so a failure reported at a different
// point or in different words is caught.
void expectSameReads(const StreamRead& fast, const StreamRead& expat)
{
    EXPECT_EQ(fast.status.error, expat.status.error);
    EXPECT_EQ(fast.status.detail, expat.status.detail);
    EXPECT_EQ(fast.status.found, expat.status.found);
    EXPECT_EQ(fast.cells, expat.cells);
}

} // namespace

// The scanner of <sheetData> and expat give the same rows and the same failure for every
// spelling: what the scanner takes and what it leaves to expat, before and after rows it handed
// over already.
TEST(SheetRowStream, TheScannerAndExpatGiveTheSameRows)
{
    // An XML declaration ending in CRLF, a <dimension> element, and elements after </sheetData>
    // surround the rows, so both readers must find the rows among other markup.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:C9\"/>"
        "<sheetData>";
    const std::string tail = "</sheetData><mergeCells count=\"0\"/></worksheet>";
    // A first row of two cells before every case. Its two lines are dropped by mid(2) before
    // comparing.
    const std::string plain = "<row r=\"1\" spans=\"1:3\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>ボルト</t></is></c></row>";
    struct Case {
        const char* name;
        std::string rows; // after the first row
        // An empty list means only agreement between the two readers is checked.
        QStringList cells; // expected after the first row's, when given
    } cases[] = {
        {"the predefined entities and character references",
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&lt;a&gt; &amp; &quot;b&quot; &apos;&#x41;&#66;&#x1F600;</t></is></c></row>",
         {u"2,1 2 0 <a> & \"b\" 'AB😀"_s}},
        {"a character reference to a carriage return, and a line feed",
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a&#13;&#10;b\nc</t></is></c></row>", {}},
        {"a carriage return in the text (a line end expat normalises)",
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>", {u"2,1 2 0 a\nb\nc"_s}},
        {"an entity no declaration defines", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>", {}},
        {"a reference to no character", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&#0;&#xD800;</t></is></c></row>", {}},
        {"CDATA", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t><![CDATA[<b>]]></t></is></c></row>", {u"2,1 2 0 <b>"_s}},
        {"comments and a processing instruction between and inside cells",
         "<!-- a --><row r=\"2\"><c r=\"A2\"><v><!-- b -->12</v></c><?pi x?><c r=\"B2\"><v>3<!-- c -->4</v></c></row>", {}},
        {"inline rich text with its reading, and a run without text",
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t xml:space=\"preserve\"> 東 </t></r><r><t>京</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>トウ</t></rPh><r/></is></c></row>",
         {u"2,1 2 0  東 京"_s}},
        {"shared strings", "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c></row>", {}},
        {"empty cells, empty values and an empty row",
         "<row r=\"2\"><c r=\"A2\"/><c r=\"B2\" s=\"1\"></c><c r=\"C2\"><v></v></c><c r=\"D2\" t=\"inlineStr\"><is><t/></is></c></row><row r=\"3\"/>",
         {}},
        {"rows and cells without references", "<row><c><v>5</v></c><c><v>6</v></c></row><row><c t=\"b\"><v>0</v></c></row>",
         {u"2,1 1 0 5"_s, u"2,2 1 0 6"_s, u"3,1 4 0 FALSE"_s}},
        {"huge and tiny numbers, and numbers that are no numbers",
         "<row r=\"2\"><c r=\"A2\"><v>1.7976931348623157E308</v></c><c r=\"B2\"><v>1E309</v></c><c r=\"C2\"><v>-4.9E-324</v></c>"
         "<c r=\"D2\"><v>123456789012345678901234567890</v></c><c r=\"E2\"><v> 12 </v></c><c r=\"F2\"><v>nan</v></c></row>",
         {}},
        {"formulas with and without their results, errors, string results and dates",
         "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c><c r=\"B2\"><f>X</f></c><c r=\"C2\" t=\"e\"><v>#REF!</v></c>"
         "<c r=\"D2\" t=\"str\"><f>A1</f><v>_x000D_x</v></c><c r=\"E2\" s=\"2\"><v>45000.5</v></c></row>",
         {}},
        {"single quotes, spaces around the equals sign and in the end tags",
         "<row r='2' ><c r = 'A2' t= \"inlineStr\" ><is ><t >x</t ></is></c ></row >", {u"2,1 2 0 x"_s}},
        {"prefixed names", "<x:row r=\"2\" xmlns:x=\"urn:x\"><x:c r=\"A2\"><x:v>9</x:v></x:c></x:row>", {}},
        {"an attribute written twice", "<row r=\"2\"><c r=\"A2\" r=\"B2\"><v>1</v></c></row>", {}},
        {"an attribute value with a tab, an entity or a '<'", "<row r=\"2\"><c r=\"A2\" t=\"in&#108;ineStr\"><is><t>y</t></is></c><c r=\"B2\" s=\"\t1\"><v>1</v></c></row>", {}},
        {"a '<' in an attribute value", "<row r=\"2\"><c r=\"A<2\"><v>1</v></c></row>", {}},
        {"no space between attributes", "<row r=\"2\"><c r=\"A2\"t=\"b\"><v>1</v></c></row>", {}},
        {"]]> in text", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a]]>b</t></is></c></row>", {}},
        {"a ']' in text", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>[a]]</t></is></c></row>", {u"2,1 2 0 [a]]"_s}},
        {"bytes that are no UTF-8", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\xC0\xAF\xED\xA0\x80</t></is></c></row>", {}},
        {"U+FFFF and a control character", "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>\xEF\xBF\xBF\x01</t></is></c></row>", {}},
        {"an end tag of another element", "<row r=\"2\"><c r=\"A2\"><v>1</c></row>", {}},
        {"a non-ASCII element name", "<row r=\"2\"><c r=\"A2\"><v>1</v><名前/></c></row>", {}},
        {"rows out of order after rows handed over", "<row r=\"5\"><c><v>1</v></c></row><row r=\"4\"><c><v>1</v></c></row>", {}},
        {"a row number that is no number", "<row r=\"2x\"><c><v>1</v></c></row>", {}},
        {"a cell of another row", "<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>", {}},
        {"the part ends inside the cells", "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><row r=\"3\"><c r=\"A3\"><v>2", {}},
        {"text between rows", "x<row r=\"2\"><c r=\"A2\"><v>1</v></c></row> y ", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.xlsx"));
    const std::string shared =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>A&amp;B</t></si><si><r><t>C</t></r><r><t>D</t></r></si></sst>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "ends inside" case leaves out the tail, so the part stops in the middle of a cell.
        const bool cut = std::string(c.name).find("ends inside") != std::string::npos;
        const std::string sheet = head + plain + c.rows + (cut ? "" : tail);
        // Shared string 0 is "A&B" and string 1 joins its two runs into "CD".
        ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", sheet.c_str()}, {"xl/sharedStrings.xml", shared.c_str()}}));
        const StreamRead fast = streamedWith(path, SheetScan::Fast);
        const StreamRead expat = streamedWith(path, SheetScan::ExpatOnly);
        expectSameReads(fast, expat);
        if (!c.cells.isEmpty()) {
            EXPECT_TRUE(fast.status.ok()) << fast.status.detail.toStdString();
            EXPECT_EQ(fast.cells.mid(2), c.cells);
        }
    }
}

// A sheet of many rows is inflated in pieces: every kind of token is cut somewhere at the end of
// a piece, and a spelling the scanner leaves to expat comes after rows it handed over.
TEST(SheetRowStream, TheScannerAndExpatAgreeAcrossThePiecesOfALargeSheet)
{
    std::string rows;
    // 6000 rows of four cells each: a number, text with an entity, a character reference and a "]"
    // not followed by "]>", a boolean, and an empty D cell. The repeated markup makes each kind of
    // token fall across some piece boundary.
    for (int r = 1; r <= 6000; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\" spans=\"1:4\"><c r=\"A" + n + "\" s=\"1\"><v>" + n + ".25</v></c><c r=\"B" + n
            + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">品名 &amp; 仕様 &#x3042;" + n + " ]x</t></is></c><c r=\"C" + n
            + "\" t=\"b\"><v>1</v></c><c r=\"D" + n + "\"/></row>\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xlsx"));
    const std::string head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // After the 6000 rows come nothing, a comment, or a row numbered 1, which is out of order. The
    // last two come after rows already handed over, then a final row 7000.
    for (const std::string& late : {std::string(), std::string("<!-- late -->"), std::string("<row r=\"1\"/>")}) {
        SCOPED_TRACE(late);
        const std::string sheet = head + rows + late + "<row r=\"7000\"><c><v>1</v></c></row></sheetData></worksheet>";
        ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", sheet.c_str()}}));
        const StreamRead fast = streamedWith(path, SheetScan::Fast);
        const StreamRead expat = streamedWith(path, SheetScan::ExpatOnly);
        expectSameReads(fast, expat);
        // At least the A, B and C cells of every row must have arrived.
        EXPECT_GE(fast.cells.size(), 6000 * 3);
    }
    // The cell limit stops both at the same cell.
    const std::string sheet = head + rows + "</sheetData></worksheet>";
    ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", sheet.c_str()}}));
    // With four cells a row, a limit of 10001 stops the read partway through the sheet. Both
    // readers must report the same failure after the same cells.
    const StreamRead fast = streamedWith(path, SheetScan::Fast, {256ll * 1024 * 1024, 10'001});
    EXPECT_EQ(fast.status.error, WorkbookError::TooLarge);
    expectSameReads(fast, streamedWith(path, SheetScan::ExpatOnly, {256ll * 1024 * 1024, 10'001}));
}

// Sheets spoilt at random (characters of markup, references, line ends and UTF-8 lead bytes put
// in, pieces cut out): whatever the scanner makes of them, expat alone makes the same.
TEST(SheetRowStream, TheScannerAndExpatAgreeOnSpoiltSheets)
{
    const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"2\"><v>45000</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>ボルト &amp; ナット</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\"><f>A1</f><v>1.5</v></c><c r=\"C2\" t=\"inlineStr\"><is><r><t>x&#x41;</t></r>"
        "<rPh><t>y</t></rPh></is></c></row><row r=\"3\" spans=\"1:2\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"e\"><v>#N/A</v></c>"
        "<c r=\"C3\" t=\"str\"><v>a_x000D_b</v></c><c r=\"D3\"/></row><row r=\"4\"><c><v>-2.5E3</v></c></row></sheetData></worksheet>";
    const std::string shared = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>共有</t></si></sst>";
    const char* const inserts[] = {"<", ">", "/", "&", ";", "]]>", "]", "\r", "\n", "\t", "\"", "'", "=", " ", "<!--c-->",
                                   "<![CDATA[z]]>", "&#13;", "&lt;", "&#x0;", "\xC3", "\xE3\x81", "\xE3\x81\x82", "\x01",
                                   "</c>", "<c>", "<v>", "</row>", "<row>", "x:", "r=\"A9\""};
    // A fixed seed spoils the sheets the same way on every run, so a failing round can be
    // repeated.
    std::mt19937 random(20261214);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spoilt.xlsx"));
    for (int round = 0; round < 300; ++round) {
        std::string spoilt = sheet;
        // One to three changes per round. One change in four erases 1 to 6 characters, and the
        // rest insert one of the strings above at a random position.
        const int changes = 1 + int(random() % 3);
        for (int k = 0; k < changes; ++k) {
            const size_t at = random() % spoilt.size();
            if (random() % 4 == 0)
                spoilt.erase(at, 1 + random() % 6);
            else
                spoilt.insert(at, inserts[random() % std::size(inserts)]);
        }
        // The trace shows the spoilt sheet if the two readers disagree on it.
        SCOPED_TRACE(spoilt);
        ASSERT_TRUE(SaveFixtureWithParts(path, {{"xl/worksheets/sheet1.xml", spoilt.c_str()}, {"xl/sharedStrings.xml", shared.c_str()}}));
        expectSameReads(streamedWith(path, SheetScan::Fast), streamedWith(path, SheetScan::ExpatOnly));
        // Stops at the first round that fails, so the output shows one spoilt sheet rather than
        // many.
        if (HasFailure())
            break;
    }
}
