/*
 * Converts between 1-based row and column numbers and cell names such as "AB12". ColumnLetters and
 * ParseColumnLetters turn a column into letters and back inside 1..MaxColumn. AppendCellName and
 * CellName build a name from them, and ParseCellName splits a name at its first non-letter before
 * parsing both halves.
 */
#include "core/workbook/cell_address.h"

#include <charconv>

std::string ColumnLetters(int column)
{
    std::string letters;
    if (column < 1 || column > SheetLimits::MaxColumn)
        return letters;
    while (column > 0) {
        // Base 26 with no zero digit: subtracting 1 first makes 'Z' the last digit of each place.
        // For 28, rest 1 gives "B" and column becomes 1, then rest 0 gives "A", so "AB".
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), char('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

void AppendCellName(std::string& out, int row, int column)
{
    out += ColumnLetters(column);
    char digits[16];
    // The row is written without a range check, while a column outside 1..MaxColumn adds no
    // letters at all.
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    out.append(digits, end);
}

std::string CellName(int row, int column)
{
    std::string name;
    AppendCellName(name, row, column);
    return name;
}

int ParseColumnLetters(std::string_view letters)
{
    // Four letters already exceed MaxColumn (the last column is "XFD"), so longer input is refused
    // before the sum can grow.
    if (letters.empty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return 0;
        column = column * 26 + (c - 'A' + 1);
    }
    return column <= SheetLimits::MaxColumn ? column : 0;
}

bool ParseCellName(std::string_view name, int& row, int& column)
{
    size_t i = 0;
    while (i < name.size() && ((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z')))
        ++i;
    column = ParseColumnLetters(name.substr(0, i));
    // `column` is already written when false is returned here. "A", "1" and names with more than
    // seven digits, beyond MaxRow, all fail.
    if (column == 0 || i == name.size() || name.size() - i > 7)
        return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), value);
    // from_chars must use up every remaining character, so "A1x" fails, and "A-1" parses as -1 and
    // fails the range check.
    if (ec != std::errc() || end != name.data() + name.size() || value < 1 || value > SheetLimits::MaxRow)
        return false;
    row = value;
    return true;
}
