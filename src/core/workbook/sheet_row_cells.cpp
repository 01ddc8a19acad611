/*
 * Builds one row of cells at a time for the import readers and answers lookups on it. A reader
 * calls start for the row, then add for each cell in the order it meets them, then finish, which
 * puts the cells in ascending column order so that find can binary-search them. The texts of all
 * cells sit end to end in one string, and each cell slices it by offset and length.
 * VisitWorksheetRows drives this cycle over an in-memory sheet and reuses one SheetRowCells for
 * every row.
 */
#include "core/workbook/sheet_row_cells.h"

#include <algorithm>

const RowCell* SheetRowCells::find(int column) const
{
    // Binary search over columns; it gives the right cell only once finish has left the cells in
    // strictly ascending column order.
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const RowCell& cell, int c) { return cell.column < c; });
    return it != m_cells.end() && it->column == column ? &*it : nullptr;
}

CellKind SheetRowCells::kind(int column) const
{
    const RowCell* cell = find(column);
    return cell ? cell->kind : CellKind::Empty;
}

double SheetRowCells::number(int column) const
{
    const RowCell* cell = find(column);
    // A Bool keeps its value in number, so true reads as a non-zero number; texts, errors and
    // absent cells read as 0.
    return cell && (cell->kind == CellKind::Number || cell->kind == CellKind::Bool) ? cell->number : 0;
}

bool SheetRowCells::isDate(int column) const
{
    const RowCell* cell = find(column);
    return cell && cell->kind == CellKind::Number && cell->date;
}

std::string_view SheetRowCells::utf8(const RowCell& cell) const
{
    // The view points into m_texts, so it is valid only until the next start or add.
    return std::string_view(m_texts).substr(cell.offset, cell.length);
}

QString SheetRowCells::text(int column) const
{
    const RowCell* cell = find(column);
    if (!cell)
        return {};
    switch (cell->kind) {
    case CellKind::Number:
        return CellNumberText(cell->number);
    case CellKind::Bool:
        return cell->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Text:
    case CellKind::Error: {
        const std::string_view t = utf8(*cell);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    default:
        return {};
    }
}

void SheetRowCells::start(int row)
{
    m_row = row;
    m_cells.clear();
    m_texts.clear();
}

void SheetRowCells::add(int column, CellKind kind, double number, std::string_view utf8, bool date)
{
    RowCell cell;
    cell.column = column;
    // Shared strings are folded into Text and date is kept only for numbers, so lookups never see
    // SharedText or a dated Bool.
    cell.kind = kind == CellKind::SharedText ? CellKind::Text : kind;
    cell.number = number;
    cell.date = date && kind == CellKind::Number;
    cell.offset = uint32_t(m_texts.size());
    cell.length = uint32_t(utf8.size());
    m_texts.append(utf8);
    m_cells.push_back(cell);
}

void SheetRowCells::finish()
{
    const auto notAscending = [](const RowCell& a, const RowCell& b) { return a.column >= b.column; };
    // A row already in strictly ascending columns needs no sort and no merging.
    if (std::adjacent_find(m_cells.begin(), m_cells.end(), notAscending) == m_cells.end())
        return;
    // The stable sort keeps the write order within one column, so the loop below ends on the last
    // cell written: columns 3, 1, 3 become 1 and the second 3.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const RowCell& a, const RowCell& b) { return a.column < b.column; });
    // Of equal columns the last written is the value.
    std::vector<RowCell> kept;
    kept.reserve(m_cells.size());
    for (const RowCell& cell : m_cells) {
        if (!kept.empty() && kept.back().column == cell.column)
            kept.back() = cell;
        else
            kept.push_back(cell);
    }
    m_cells.swap(kept);
}

void VisitWorksheetRows(const Worksheet& sheet, const SheetRowVisitor& visit)
{
    SheetRowCells cells;
    // One SheetRowCells is reused for every row, so a visitor must not keep the row or its text
    // views past its call.
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const SheetRow* row = sheet.row(r);
        if (!row || row->cells.empty())
            continue;
        cells.start(r);
        for (const SheetCell& cell : row->cells) {
            if (cell.kind == CellKind::Empty)
                continue;
            const bool textual = cell.kind == CellKind::Text || cell.kind == CellKind::SharedText || cell.kind == CellKind::Error;
            // An empty text is no value, as the stream of a workbook leaves it out.
            if (textual && cell.kind != CellKind::Error && sheet.textOf(cell).empty())
                continue;
            cells.add(cell.column, cell.kind, textual ? 0 : cell.number, textual ? sheet.textOf(cell) : std::string_view(),
                      cell.date);
        }
        cells.finish();
        // A row whose cells were all skipped is not handed over; a false from the visitor ends the
        // walk.
        if (!cells.cells().empty() && !visit(cells))
            return;
    }
}
