#include "core/excel_import/import_cell_values.h"

#include "core/ledger/number_entry.h"
#include "core/storage/field_text.h"
#include "core/workbook/sheet_row_cells.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>

int WorkbookNumberChars(double value, char* out)
{
    if (!std::isfinite(value))
        return 0;
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    // A whole number of at most 15 digits is its digits (the common case, at the cost of one
    // conversion instead of three).
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return int(std::to_chars(out, out + WorkbookNumberCharsSize, static_cast<long long>(value)).ptr - out);
    // The shortest digits that give the double back; most numbers of a sheet have 15 or fewer
    // and are shown as they are. Others are rounded to 15 and the double they give is written.
    char* const end = out + WorkbookNumberCharsSize;
    auto result = std::to_chars(out, end, value, std::chars_format::scientific);
    int significant = 0;
    for (const char* p = out; p < result.ptr && *p != 'e'; ++p)
        significant += *p >= '0' && *p <= '9';
    double shown = value;
    if (significant > 15) {
        result = std::to_chars(out, end, value, std::chars_format::scientific, 14);
        std::from_chars(out, result.ptr, shown);
        if (shown == 0) {
            out[0] = '0';
            return 1;
        }
    }
    result = std::to_chars(out, end, shown, std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0;
    return int(result.ptr - out);
}

QString WorkbookNumberText(double value)
{
    char digits[WorkbookNumberCharsSize];
    return QString::fromLatin1(digits, WorkbookNumberChars(value, digits));
}

QString WorkbookDateText(double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return WorkbookNumberText(serial);
    // To the second, as the program shows a time.
    const qint64 seconds = qint64(std::llround(serial * 86400.0));
    const qint64 days = seconds / 86400;
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    const QString clock = time.toString(QStringLiteral("HH:mm:ss"));
    if (days == 0)
        return clock;
    // The spreadsheet program counts 1900 as a leap year: its days before March 1900 are shown
    // one day later than the calendar's, and day 60 is 1900/02/29.
    const QString date = days == 60 ? QStringLiteral("1900/02/29")
                                    : QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(QStringLiteral("yyyy/MM/dd"));
    return seconds % 86400 == 0 ? date : date + u' ' + clock;
}

bool HasLineBreak(const QString& text)
{
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0B) || c == QChar(0x0C)
            || c == QChar(0x85))
            return true;
    return false;
}

ImportNumber ReadImportNumber(const SheetRowCells& row, int column)
{
    using Problem = ImportNumber::Problem;
    ImportNumber number;
    switch (row.kind(column)) {
    case CellKind::Empty:
        break;
    case CellKind::Number:
        if (row.isDate(column)) {
            number.problem = Problem::Date;
            number.shown = WorkbookDateText(row.number(column));
        } else {
            number.text = WorkbookNumberText(row.number(column));
        }
        break;
    case CellKind::UnreadableFormula:
        number.problem = Problem::NoResult;
        break;
    case CellKind::Error:
        number.problem = Problem::ErrorValue;
        number.shown = row.text(column);
        break;
    case CellKind::Bool:
        number.problem = Problem::NotANumber;
        number.shown = row.text(column);
        break;
    default: {
        // A number typed as text: read as the entry pad reads a typed number.
        const QString text = FieldText(row.text(column));
        if (const std::optional<QString> plain = NumberEntryText(text)) {
            number.text = *plain;
        } else {
            number.problem = Problem::NotANumber;
            number.shown = text;
        }
    }
    }
    return number;
}

ImportCell ReadImportCell(const SheetRowCells& row, int column)
{
    ImportCell cell;
    switch (row.kind(column)) {
    case CellKind::Empty:
        break;
    case CellKind::Number:
        cell.text = row.isDate(column) ? WorkbookDateText(row.number(column)) : WorkbookNumberText(row.number(column));
        break;
    case CellKind::UnreadableFormula:
        cell.unreadable = true;
        break;
    case CellKind::Error:
        cell.error = true;
        cell.text = row.text(column);
        break;
    default:
        cell.text = FieldText(row.text(column));
    }
    return cell;
}
