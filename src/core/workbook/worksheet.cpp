/*
 * Holds the first sheet as numbered rows, each with cells kept ordered by column, so lookups are
 * binary searches and writing a row left to right only appends. cellAt creates rows and cells on
 * demand and gives new cells their column's style. The value setters go through cellAt and drop a
 * cell's kept formula when they replace its value. Texts are appended to one arena string and
 * sliced by offset and length, while shared texts are indices into m_shared; formats are interned,
 * so each distinct combined CellFormat has one index that cells store.
 */
#include "core/workbook/worksheet.h"

#include "core/workbook/cell_address.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Grows the row list to reach `row`, so lastRow counts it even while it stays empty; e.g. rowAt(5)
// on three rows adds rows 4 and 5 with no cells and height -1. `row` must be at least 1.
SheetRow& Worksheet::rowAt(int row)
{
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    return m_rows[size_t(row - 1)];
}

// Null outside 1..lastRow; unlike rowAt it never grows the list.
const SheetRow* Worksheet::row(int row) const
{
    if (row < 1 || size_t(row) > m_rows.size())
        return nullptr;
    return &m_rows[size_t(row - 1)];
}

// Returns an existing cell unchanged, or inserts a new one where the column order requires.
// Appending is tested first because writers fill a row left to right; an insert in the middle
// moves the later cells of the row.
SheetCell& Worksheet::cellAt(int row, int column)
{
    auto& cells = rowAt(row).cells;
    std::vector<SheetCell>::iterator it;
    if (cells.empty() || cells.back().column < column) {
        it = cells.emplace(cells.end());
    } else {
        it = std::lower_bound(cells.begin(), cells.end(), column,
                              [](const SheetCell& c, int col) { return c.column < col; });
        if (it != cells.end() && it->column == column)
            return *it;
        it = cells.insert(it, SheetCell{});
    }
    it->column = column;
    // A new cell takes the format of its column, as a spreadsheet program gives it.
    for (const ColumnSpec& spec : m_columns) {
        if (column >= spec.min && column <= spec.max && spec.style >= 0)
            it->style = spec.style;
    }
    return *it;
}

// Null when the row or the cell was never created, so reading never adds rows or cells.
const SheetCell* Worksheet::findCell(int row, int column) const
{
    const SheetRow* r = this->row(row);
    if (!r)
        return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const SheetCell& c, int col) { return c.column < col; });
    return it != r->cells.end() && it->column == column ? &*it : nullptr;
}

SheetCell* Worksheet::findCell(int row, int column)
{
    return const_cast<SheetCell*>(static_cast<const Worksheet*>(this)->findCell(row, column));
}

// Appends and never reuses space: a cell written twice leaves its first text in the arena until
// truncateArena cuts it off.
void Worksheet::storeText(SheetCell& cell, std::string_view utf8)
{
    cell.kind = CellKind::Text;
    cell.text.offset = uint32_t(m_arena.size());
    cell.text.length = uint32_t(utf8.size());
    m_arena.append(utf8);
}

// For SharedText the offset is an index into the shared list, giving empty when out of range; Text
// and Error are arena slices; other kinds have no text.
std::string_view Worksheet::textOf(const SheetCell& cell) const
{
    if (cell.kind == CellKind::SharedText) {
        return cell.text.offset < m_shared.size() ? std::string_view(m_shared[cell.text.offset]) : std::string_view();
    }
    if (cell.kind == CellKind::Text || cell.kind == CellKind::Error)
        return std::string_view(m_arena).substr(cell.text.offset, cell.text.length);
    return {};
}

// Swapping with an empty vector frees the cells' storage, which clear would keep. The row stays in
// the list, so lastRow does not shrink.
void Worksheet::releaseRow(int row)
{
    if (row < 1 || size_t(row) > m_rows.size())
        return;
    SheetRow& released = m_rows[size_t(row - 1)];
    for (const SheetCell& cell : released.cells)
        if (cell.formula)
            m_formulas.erase(key(row, cell.column));
    std::vector<SheetCell>().swap(released.cells);
    released.height = -1;
    m_rowAttributes.erase(row);
}

// Only shrinks; a size at or past the end leaves the arena as it is.
void Worksheet::truncateArena(size_t size)
{
    if (size < m_arena.size())
        m_arena.resize(size);
}

// Clearing the flag with the table entry keeps the cell and m_formulas in step.
void Worksheet::dropFormula(int row, SheetCell& cell)
{
    if (cell.formula) {
        m_formulas.erase(key(row, cell.column));
        cell.formula = false;
    }
}

void Worksheet::setText(int row, int column, std::string_view utf8)
{
    SheetCell& cell = cellAt(row, column);
    dropFormula(row, cell);
    storeText(cell, utf8);
}

void Worksheet::setText(int row, int column, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    setText(row, column, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// NaN or infinity becomes an Empty cell holding 0; the date mark is cleared so that an overwritten
// date reads as a plain number.
void Worksheet::setNumber(int row, int column, double value)
{
    SheetCell& cell = cellAt(row, column);
    dropFormula(row, cell);
    cell.kind = std::isfinite(value) ? CellKind::Number : CellKind::Empty;
    cell.number = std::isfinite(value) ? value : 0;
    cell.date = false;
}

void Worksheet::setDate(int row, int column, double serial)
{
    setNumber(row, column, serial);
    // Follows setNumber's outcome: a non-finite serial leaves an Empty cell that is not a date.
    cellAt(row, column).date = cellAt(row, column).kind == CellKind::Number;
}

void Worksheet::setBool(int row, int column, bool value)
{
    SheetCell& cell = cellAt(row, column);
    dropFormula(row, cell);
    cell.kind = CellKind::Bool;
    cell.number = value ? 1 : 0;
}

// Unlike the other setters it leaves a kept formula in place; only the kind differs from a Text
// cell.
void Worksheet::setError(int row, int column, std::string_view text)
{
    SheetCell& cell = cellAt(row, column);
    storeText(cell, text);
    cell.kind = CellKind::Error;
}

// The formula is kept as ready XML with &, < and > escaped; e.g. A1<B1&"x" is stored as
// <f>A1&lt;B1&amp;"x"</f>. The cached result makes the cell a Number.
void Worksheet::setFormula(int row, int column, std::string_view formula, double cachedResult)
{
    SheetCell& cell = cellAt(row, column);
    cell.kind = CellKind::Number;
    cell.number = cachedResult;
    cell.formula = true;
    std::string xml = "<f>";
    for (char c : formula) {
        if (c == '&') xml += "&amp;";
        else if (c == '<') xml += "&lt;";
        else if (c == '>') xml += "&gt;";
        else xml += c;
    }
    m_formulas[key(row, column)] = xml + "</f>";
}

void Worksheet::setUnreadableFormula(int row, int column)
{
    // Only the kind changes; hasFormula reports the cell through this kind, not the formula flag.
    cellAt(row, column).kind = CellKind::UnreadableFormula;
}

// A missing cell is left missing; an existing one keeps its style and format.
void Worksheet::clearValue(int row, int column)
{
    if (SheetCell* cell = findCell(row, column)) {
        dropFormula(row, *cell);
        cell->kind = CellKind::Empty;
    }
}

// to_chars in fixed form without a precision gives the shortest digits that read back as the same
// double, e.g. 600000 as "600000" and 0.1 as "0.1"; the 'g' form is used only when the buffer is
// too short.
QString CellNumberText(double value)
{
    // The largest and smallest doubles need a little over 300 digits.
    char digits[400];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(digits, end - digits);
}

// Date-marked numbers come out as plain numbers; Empty, missing and unreadable formula cells as an
// empty string.
QString Worksheet::text(int row, int column) const
{
    const SheetCell* cell = findCell(row, column);
    if (!cell)
        return {};
    switch (cell->kind) {
    case CellKind::Number:
        return CellNumberText(cell->number);
    case CellKind::Bool:
        return cell->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Text:
    case CellKind::SharedText:
    case CellKind::Error: {
        const std::string_view t = textOf(*cell);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    default:
        return {};
    }
}

CellKind Worksheet::kind(int row, int column) const
{
    const SheetCell* cell = findCell(row, column);
    return cell ? cell->kind : CellKind::Empty;
}

// Bool cells give 1 or 0; any other kind, and a missing cell, gives 0.
double Worksheet::number(int row, int column) const
{
    const SheetCell* cell = findCell(row, column);
    return cell && (cell->kind == CellKind::Number || cell->kind == CellKind::Bool) ? cell->number : 0;
}

bool Worksheet::hasFormula(int row, int column) const
{
    const SheetCell* cell = findCell(row, column);
    return cell && (cell->formula || cell->kind == CellKind::UnreadableFormula);
}

// Equal combinations share one index through the key lookup, and new formats are appended, so
// indexes that cells already hold stay valid. Index 0 is the empty format the list starts with.
void Worksheet::applyFormat(int row, int column, const CellFormat& change)
{
    SheetCell& cell = cellAt(row, column);
    CellFormat combined = m_formats[size_t(cell.format)];
    combined.merge(change);
    const std::string k = combined.key();
    auto it = m_formatIndex.find(k);
    if (it == m_formatIndex.end()) {
        it = m_formatIndex.emplace(k, int(m_formats.size())).first;
        m_formats.push_back(combined);
    }
    cell.format = it->second;
}

CellFormat Worksheet::formatOf(int row, int column) const
{
    const SheetCell* cell = findCell(row, column);
    return cell ? m_formats[size_t(cell->format)] : CellFormat{};
}

void Worksheet::setColumnWidth(int column, double width)
{
    // Split the range that holds the column so that only this column changes.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        ColumnSpec spec = m_columns[i];
        if (column < spec.min || column > spec.max)
            continue;
        std::vector<ColumnSpec> parts;
        if (spec.min < column) {
            ColumnSpec before = spec;
            before.max = column - 1;
            parts.push_back(before);
        }
        ColumnSpec self = spec;
        self.min = self.max = column;
        self.width = width;
        parts.push_back(self);
        if (column < spec.max) {
            ColumnSpec after = spec;
            after.min = column + 1;
            parts.push_back(after);
        }
        m_columns.erase(m_columns.begin() + long(i));
        m_columns.insert(m_columns.begin() + long(i), parts.begin(), parts.end());
        return;
    }
    // No range holds the column: a styleless one-column spec goes before the first range ending at
    // or after it, keeping the ranges ordered.
    ColumnSpec spec;
    spec.min = spec.max = column;
    spec.width = width;
    auto at = std::lower_bound(m_columns.begin(), m_columns.end(), column,
                               [](const ColumnSpec& s, int col) { return s.max < col; });
    m_columns.insert(at, spec);
}

// -1 when no range holds the column or the range has no width.
double Worksheet::columnWidth(int column) const
{
    for (const ColumnSpec& spec : m_columns) {
        if (column >= spec.min && column <= spec.max)
            return spec.width;
    }
    return -1;
}

void Worksheet::setRowHeight(int row, double height)
{
    // Creates the row if needed, so a height alone extends lastRow.
    rowAt(row).height = height;
}
