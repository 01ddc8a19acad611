// Numbers read from a workbook are taken as the spreadsheet program shows them.
#include "core/excel_import/import_cell_values.h"

#include "core/excel_import/plain_field_values.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/item_record.h"

#include "core/workbook/sheet_row_cells.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

TEST(WorkbookNumberText, FifteenSignificantDigitsInThePlainDecimalForm)
{
    // Each case pairs a double with the text a spreadsheet program shows for it. Where the comment
    // gives the raw digits, the value shows as the rounded 15-digit form.
    const struct {
        double value;
        QString text;
    } cases[] = {
        {1200 * 1.1, u"1320"_s},                // 1320.0000000000002
        {0.1 + 0.2, u"0.3"_s},                  // 0.30000000000000004
        {1.0 / 3.0, u"0.333333333333333"_s},
        {-2.5, u"-2.5"_s},
        {-0.000001, u"-0.000001"_s},           // never "1e-06"
        {1e20, u"100000000000000000000"_s},    // never "1e+20"
        {123456789012345678.0, u"123456789012346000"_s},
        {9999999, u"9999999"_s},
        {-0.0, u"0"_s},
        {999999999999999.0, u"999999999999999"_s}, // the largest whole number of 15 digits
        {1e15, u"1000000000000000"_s},
        {-4096, u"-4096"_s},
    };
    // Every case is written in plain decimal form, with no exponent.
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookNumberText(c.value), c.text) << c.value;
}

// The short way of a computed rate writes the bytes the full way (QtyFieldText) writes, and
// leaves to it what is no whole number or does not fit.
TEST(WorkbookNumberText, AWholeQuantityIsWrittenAsQtyFieldTextWritesIt)
{
    // The values include whole numbers up to 8 digits, negative ones, -0, the fraction 2.5 and
    // 1e15.
    for (const double value : {0.0, -0.0, 5.0, 166.0, 999999.0, 1234567.0, 12345678.0, -3.0, -999999.0, -1234567.0, 2.5, 1e15}) {
        char field[ItemRecord::QtyWidth];
        const std::optional<QString> full = QtyFieldText(value);
        // When the short way declines, the value must be one QtyFieldText also refuses, or it must
        // not be a whole number.
        if (!WriteWholeQtyNumber(field, value)) {
            EXPECT_TRUE(!full || value != std::trunc(value)) << value;
            continue;
        }
        ASSERT_TRUE(full) << value;
        // When the short way writes, the field's bytes equal QtyFieldText's text padded with
        // spaces to the field width.
        EXPECT_EQ(QByteArray(field, ItemRecord::QtyWidth), full->leftJustified(ItemRecord::QtyWidth).toLatin1()) << value;
    }
}

TEST(ImportNumber, NumbersTypedAsTextAreReadAsTheEntryPadReadsThemAndNothingElseIs)
{
    using Problem = ImportNumber::Problem;
    SheetRowCells row;
    row.start(5);
    const struct {
        CellKind kind;
        double number;
        const char* text;
        bool date;
        QString stored;
        Problem problem;
        QString shown;
    } cases[] = {
        {CellKind::Number, 1200, "", false, u"1200"_s, Problem::None, {}},
        {CellKind::Text, 0, "1,200", false, u"1200"_s, Problem::None, {}},
        {CellKind::Text, 0, " 1,234,567.5 ", false, u"1234567.5"_s, Problem::None, {}},
        {CellKind::Text, 0, "１２３", false, u"123"_s, Problem::None, {}},
        {CellKind::Text, 0, "－５", false, u"-5"_s, Problem::None, {}},
        {CellKind::Text, 0, "12,34", false, {}, Problem::NotANumber, u"12,34"_s},
        {CellKind::Text, 0, "TRUE", false, {}, Problem::NotANumber, u"TRUE"_s},
        {CellKind::Text, 0, "5個", false, {}, Problem::NotANumber, u"5個"_s},
        {CellKind::Bool, 1, "", false, {}, Problem::NotANumber, u"TRUE"_s},
        {CellKind::Number, 46113, "", true, {}, Problem::Date, u"2026/04/01"_s},
        {CellKind::Number, 46113.5, "", true, {}, Problem::Date, u"2026/04/01 12:00:00"_s},
        {CellKind::Number, 0.25, "", true, {}, Problem::Date, u"06:00:00"_s},
        {CellKind::Error, 0, "#N/A", false, {}, Problem::ErrorValue, u"#N/A"_s},
        {CellKind::UnreadableFormula, 0, "", false, {}, Problem::NoResult, {}},
    };
    // Cells go into columns 1 to 14 in case order, and the reads below use the same numbering.
    int column = 1;
    for (const auto& c : cases)
        row.add(column++, c.kind, c.number, c.text, c.date);
    column = 1;
    // Each column is read back. Only plain numbers, and text that reads as a number, give
    // `stored`. Every other case has a problem and `shown` keeps the text the cell displays.
    for (const auto& c : cases) {
        const ImportNumber number = ReadImportNumber(row, column++);
        EXPECT_EQ(number.text, c.stored) << c.text << " " << c.number;
        EXPECT_EQ(number.problem, c.problem) << c.text << " " << c.number;
        EXPECT_EQ(number.shown, c.shown) << c.text << " " << c.number;
    }
}

TEST(ImportNumber, LineBreaksOfEveryKindAreFound)
{
    // LF, CR LF, lone CR and U+2028 all count as line breaks.
    for (const QString& text : {u"a\nb"_s, u"a\r\nb"_s, u"a\rb"_s, u"a\u2028b"_s})
        EXPECT_TRUE(HasLineBreak(text)) << text.toStdString();
    // Spaces and tabs do not count as line breaks.
    EXPECT_FALSE(HasLineBreak(u"a b\tc"_s));
}
