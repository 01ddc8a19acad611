// What a reader needs beyond the cell values: whether a number is shown as a date (its format),
// and whether the first sheet, the one read, is the sheet the workbook shows; the same from
// both file formats.
#include "core/workbook/date_number_format.h"
#include "core/workbook/sheet_row_reading.h"
#include "core/workbook/xlsx_row_stream.h"
#include "support/sheet_xml_support.h"
#include "support/temp_client_support.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The first limit is on the size of the sheet part (the TooLarge cases check it against the part's
// bytes), the second on the number of cells.
const SheetReadLimits Limits{256ll * 1024 * 1024, 10'000'000};

// The rows of the first sheet of the workbook at `path`, and how the workbook shows it.
struct ReadBack {
    WorkbookStatus status;
    FirstSheetView view;
    // Keys are 1-based, so P5 is (5, 16). The bool is whether the row reports that column as a
    // date.
    std::map<std::pair<int, int>, std::pair<double, bool>> numbers; // (row, column) → value, date
};

ReadBack readBack(const QString& path)
{
    ReadBack back;
    // Returning true keeps the read going. The first sheet's view is written through the pointer
    // given last.
    back.status = ReadSheetRows(path, Limits, [&back](const SheetRowCells& row) {
        for (const RowCell& cell : row.cells())
            if (cell.kind == CellKind::Number)
                back.numbers[{row.row(), cell.column}] = {cell.number, row.isDate(cell.column)};
        return true;
    }, &back.view);
    return back;
}

double serialOf(QDate date)
{
    // Spreadsheet serial day numbers count days from 1899-12-30, so 1900-01-01 is 2 and 2026-04-01
    // is 46113, the value written into P5 below.
    return double(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

// Ids below 164 are built-in: 14, 22, 31 and 57 show dates or times, while 0, 2 and 49 do not,
// whatever the code. From 164 on the code decides. Colour tags, quoted text, scientific notation
// and plain digits are no date, while y/m/d, h:mm and [h] are.
TEST(DateNumberFormat, BuiltInAndCustomFormatsThatShowDatesOrTimes)
{
    const struct {
        int id;
        const char* code;
        bool date;
    } cases[] = {
        {0, "", false},  {14, "", true},  {22, "", true},   {31, "", true},  {57, "", true},  {2, "", false},
        {49, "", false}, {164, "General", false},           {164, "yyyy/mm/dd", true},
        {165, "[$-411]ggge\"年\"m\"月\"d\"日\"", true},      {166, "#,##0;[Red]-#,##0", false},
        {167, "0\"個\"", false},                            {168, "\"day\"0", false}, // quoted letters are text
        {169, "[h]:mm", true},                              {170, "[Magenta]0.00", false},
        {171, "0.00E+00", false},                           {172, "hh:mm:ss", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDateNumberFormat(c.id, c.code), c.date) << c.id << " " << c.code;
}

TEST(SheetView, AHiddenOrInactiveFirstSheetIsToldFromBothFormats)
{
    QTemporaryDir dir;
    // The fixtures as saved: one sheet, shown.
    for (const char* name : {"Mb在庫品INP.xlsx", "Mb在庫品INP.xls"}) {
        const ReadBack back = readBack(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + QString::fromUtf8(name));
        ASSERT_TRUE(back.status.ok()) << name;
        EXPECT_TRUE(back.view.seenOnOpening()) << name;
        EXPECT_EQ(back.view.name, u"Sheet"_s) << name;
    }

    const QString hiddenXlsx = dir.filePath(u"hidden.xlsx"_s);
    const QString otherTabXlsx = dir.filePath(u"other.xlsx"_s);
    // The .xlsx copy gets its first sheet hidden and the selected tab moved to 1. The copy below
    // only moves the tab.
    ASSERT_TRUE(SaveEditedWorkbook(u"Mb在庫品INP.xlsx"_s, hiddenXlsx, {{"xl/workbook.xml", [](std::string& part) {
        ASSERT_TRUE(ReplaceOnce(part, "state=\"visible\"", "state=\"veryHidden\""));
        ASSERT_TRUE(ReplaceOnce(part, "activeTab=\"0\"", "activeTab=\"1\""));
    }}}));
    ASSERT_TRUE(SaveEditedWorkbook(u"Mb在庫品INP.xlsx"_s, otherTabXlsx, {{"xl/workbook.xml", [](std::string& part) {
        ASSERT_TRUE(ReplaceOnce(part, "activeTab=\"0\"", "activeTab=\"1\""));
    }}}));
    // The same two changes are made in the .xls bytes, so both formats carry the same cases.
    QByteArray hidden = XlsFixtureBytes(u"Mb在庫品INP.xls"_s);
    ASSERT_TRUE(HideFirstXlsSheet(hidden));
    ASSERT_TRUE(SetXlsActiveTab(hidden, 1));
    QByteArray otherTab = XlsFixtureBytes(u"Mb在庫品INP.xls"_s);
    ASSERT_TRUE(SetXlsActiveTab(otherTab, 1));
    TempClient::writeBytes(dir.filePath(u"hidden.xls"_s), hidden);
    TempClient::writeBytes(dir.filePath(u"other.xls"_s), otherTab);

    for (const QString& name : {u"hidden.xlsx"_s, u"hidden.xls"_s, u"other.xlsx"_s, u"other.xls"_s}) {
        SCOPED_TRACE(name.toStdString());
        const ReadBack back = readBack(dir.filePath(name));
        ASSERT_TRUE(back.status.ok()) << back.status.detail.toStdString();
        // Only the hidden copies report hidden. Every copy reports not active, since tab 1 is
        // selected.
        EXPECT_EQ(back.view.hidden, name.startsWith(u"hidden"_s));
        EXPECT_FALSE(back.view.active);
        EXPECT_EQ(back.view.name, u"Sheet"_s);
        EXPECT_FALSE(back.numbers.empty()); // the first sheet is still the one read
    }
}

TEST(SheetDates, ADateCellIsTheSameNumberMarkedAsADateInBothFormats)
{
    QTemporaryDir dir;
    const double april = serialOf(QDate(2026, 4, 1));
    // P5 (month 1 of the first item) holds 5 in the fixture: it becomes the date 2026/04/01.
    const QString xlsx = dir.filePath(u"date.xlsx"_s);
    ASSERT_TRUE(SaveEditedWorkbook(u"Mb在庫品INP.xlsx"_s, xlsx, {
        {"xl/styles.xml", [](std::string& part) {
             // A third cell format, index 2, using built-in number format 14, is appended, so
             // s="2" on P5 refers to it.
             ASSERT_TRUE(ReplaceOnce(part, "<cellXfs count=\"2\">", "<cellXfs count=\"3\">"));
             ASSERT_TRUE(ReplaceOnce(part, "</cellXfs>", "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"));
         }},
        {"xl/worksheets/sheet1.xml", [](std::string& part) {
             // The stored value becomes 46113, the serial of 2026-04-01 traced in serialOf.
             ASSERT_TRUE(ReplaceOnce(part, "<c r=\"P5\" s=\"0\" t=\"n\"><v>5</v></c>", "<c r=\"P5\" s=\"2\" t=\"n\"><v>46113</v></c>"));
         }},
    }));
    QByteArray xls = XlsFixtureBytes(u"Mb在庫品INP.xls"_s);
    // Row and column here are 0-based: (4, 15) is P5. Entry 20 is made a date format, the cell is
    // set to use it, and it gets the serial as a whole number.
    ASSERT_TRUE(MakeXlsFormatADate(xls, 20));
    ASSERT_TRUE(SetXlsCellFormat(xls, 4, 15, 20));
    ASSERT_TRUE(SetXlsCellWholeNumber(xls, 4, 15, int(april)));
    const QString xlsPath = dir.filePath(u"date.xls"_s);
    TempClient::writeBytes(xlsPath, xls);

    for (const QString& path : {xlsx, xlsPath}) {
        SCOPED_TRACE(path.toStdString());
        const ReadBack back = readBack(path);
        ASSERT_TRUE(back.status.ok()) << back.status.detail.toStdString();
        // (5, 16) is P5 in the 1-based keys of readBack.
        const auto p5 = back.numbers.find({5, 16});
        ASSERT_NE(p5, back.numbers.end());
        EXPECT_EQ(p5->second.first, april);
        EXPECT_TRUE(p5->second.second);
        // A number in a format that is no date stays a number.
        const auto b5 = back.numbers.find({5, 2});
        ASSERT_NE(b5, back.numbers.end());
        EXPECT_FALSE(b5->second.second);
    }
}
