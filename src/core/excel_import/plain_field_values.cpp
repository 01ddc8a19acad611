#include "core/excel_import/plain_field_values.h"

#include "core/excel_import/import_cell_values.h"
#include "core/storage/item_record.h"
#include "core/workbook/sheet_row_cells.h"

#include <charconv>
#include <cmath>

#include <cstring>

namespace {

// The most texts remembered: the different makers, places and units of a large ledger fit many
// times over, and a workbook of all-different texts costs no more than this.
constexpr size_t MaxKnown = 50'000;

// The text of a text cell as FieldText takes it (the spaces around it left out); XML holds no NUL.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Printable ASCII, which cp932 holds as the same bytes; the backslash and the tilde, which some
// tables of cp932 read otherwise, are left to the codec.
bool isPlainAscii(std::string_view text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '\\' || c == '~')
            return false;
    return true;
}

void writePadded(char* field, int width, std::string_view bytes)
{
    std::memcpy(field, bytes.data(), bytes.size());
    std::memset(field + bytes.size(), ' ', size_t(width) - bytes.size());
}

} // namespace

bool WriteLedgerNumber(char* field, int width, std::string_view digits)
{
    if (digits.size() > size_t(width))
        return false;
    if (!digits.empty() && digits.front() != '-' && digits.size() < size_t(width)) {
        field[0] = ' ';
        writePadded(field + 1, width - 1, digits);
    } else {
        writePadded(field, width, digits);
    }
    return true;
}

bool PlainFieldValues::storeNumber(char* field, int width, const SheetRowCells& row, int column) const
{
    const RowCell* cell = row.find(column);
    if (!cell)
        return true;
    if (cell->kind != CellKind::Number || cell->date)
        return false;
    char digits[WorkbookNumberCharsSize];
    const int length = WorkbookNumberChars(cell->number, digits);
    return length > 0 && WriteLedgerNumber(field, width, std::string_view(digits, size_t(length)));
}

bool PlainFieldValues::storeText(char* field, int width, const SheetRowCells& row, int column) const
{
    const RowCell* cell = row.find(column);
    if (!cell)
        return true;
    if (cell->kind == CellKind::Number && !cell->date) {
        // A number in a text field (an item number typed as one) is its text, as it is shown.
        char digits[WorkbookNumberCharsSize];
        const int length = WorkbookNumberChars(cell->number, digits);
        if (length <= 0 || length > width)
            return false;
        writePadded(field, width, std::string_view(digits, size_t(length)));
        return true;
    }
    if (cell->kind != CellKind::Text)
        return false;
    const std::string_view text = trimmed(row.utf8(*cell));
    if (text.size() <= size_t(width) && isPlainAscii(text)) {
        writePadded(field, width, text);
        return true;
    }
    if (width != Width)
        return false;
    const auto known = m_known.find(text);
    if (known == m_known.end())
        return false;
    std::memcpy(field, known->second.data(), Width);
    return true;
}

void PlainFieldValues::remember(const char* field, int width, const SheetRowCells& row, int column)
{
    const RowCell* cell = row.find(column);
    if (width != Width || !cell || cell->kind != CellKind::Text || m_known.size() >= MaxKnown)
        return;
    std::array<char, Width> bytes;
    std::memcpy(bytes.data(), field, Width);
    m_known.emplace(std::string(trimmed(row.utf8(*cell))), bytes);
}

bool WriteWholeQtyNumber(char* field, double value)
{
    if (!(std::fabs(value) < 1e15) || value != std::trunc(value))
        return false;
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::fabs(value))).ptr;
    std::string_view text(digits, size_t(end - digits));
    if (value < 0) {
        // "-" and the digits, as the stored text of a negative number has it.
        if (text.size() + 1 > size_t(ItemRecord::QtyWidth))
            return false;
        field[0] = '-';
        writePadded(field + 1, ItemRecord::QtyWidth - 1, text);
        return true;
    }
    return WriteLedgerNumber(field, ItemRecord::QtyWidth, text);
}
