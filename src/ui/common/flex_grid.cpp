/*
 * Wraps QTableWidget so that screens address cells by row and column, size them in twips and mark
 * leading rows and columns as fixed. cellItem() creates items only when a cell is written, giving
 * each new item its column's alignment and its fixed or ordinary look. Readers use item(), so
 * reading never creates cells. paintCell() decides a cell's look, and every change of size or
 * fixed counts runs paintFixedCells() over the whole grid. The twips and alignment vectors run
 * parallel to the rows and columns and are resized with them.
 */
#include "ui/common/flex_grid.h"

#include "ui/common/colours.h"
#include "ui/common/twips.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Marks a cell whose background was set by the screen, so fixed painting leaves it alone.
constexpr int OwnBackgroundRole = Qt::UserRole + 1;
constexpr Qt::Alignment DefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : FlexGrid(0, 0, parent) {}

FlexGrid::FlexGrid(int rows, int cols, QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 lets small twips values map to pixel sizes below the style's
    // usual minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // A click on a cell is passed on as clicked(row, col).
    connect(this, &QTableWidget::cellClicked, this, &FlexGrid::clicked);
    setCols(cols);
    setRows(rows);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    const int row = currentRow();
    const int col = currentColumn();
    if (row >= 0 && col >= 0) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emit keyActivated(row, col);
            return;
        }
        const QString text = event->text();
        // Space is left out so it keeps QTableWidget's own handling. Ctrl, Alt or Meta
        // combinations stay shortcuts.
        const bool printable = text.size() == 1 && text[0].isPrint() && text[0] != u' '
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (printable) {
            emit textTyped(row, col, text);
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::setRows(int rows)
{
    setRowCount(rows);
    // New rows get -1 (no twips set), and shrinking drops the entries of removed rows. The repaint
    // then gives new fixed cells their look.
    m_rowTwips.resize(rows, -1);
    paintFixedCells();
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(cols);
    m_colTwips.resize(cols, -1);
    // New columns also take the default alignment, so m_colAlignment always has an entry per
    // column.
    m_colAlignment.resize(cols, DefaultAlignment);
    paintFixedCells();
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = rows;
    paintFixedCells();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = cols;
    paintFixedCells();
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col)
{
    // Returns null outside the grid, so every setter silently ignores such cells.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, col);
    // A cell's item is created on its first write. It takes the column's alignment and is painted
    // fixed or ordinary at once.
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(m_colAlignment.value(col, DefaultAlignment));
        setItem(row, col, cell);
        paintCell(cell, row, col);
    }
    return cell;
}

void FlexGrid::paintCell(QTableWidgetItem* cell, int row, int col)
{
    const bool fixed = isFixedCell(row, col);
    cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A colour set through setCellBackground() wins over both the fixed and the ordinary look. The
    // selectable flag above is still updated.
    if (cell->data(OwnBackgroundRole).toBool())
        return;
    // Fixed cells take the palette's button face. Ordinary cells drop their brush so the view's
    // own background shows.
    if (fixed)
        cell->setBackground(colourFromWindows(WindowsColour::ButtonFace, palette()));
    else
        cell->setData(Qt::BackgroundRole, QVariant());
}

void FlexGrid::paintFixedCells()
{
    const bool wasOn = updatesEnabled();
    // Drawing is off during the sweep and then goes back to its earlier state, so a caller's
    // setRedraw(false) stays in force.
    setUpdatesEnabled(false);
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            // A fixed cell without an item gets one, created with the fixed look. An ordinary cell
            // with an item is repainted, since it may have been fixed before.
            if (isFixedCell(row, col))
                cellItem(row, col);
            else if (QTableWidgetItem* cell = item(row, col))
                paintCell(cell, row, col);
        }
    }
    setUpdatesEnabled(wasOn);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    // item() rather than cellItem() keeps reading from creating cells.
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* cell = cellItem(row, col))
        cell->setText(text);
}

QColor FlexGrid::cellBackground(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    // A fixed cell reports its button face, which paintCell() sets as a brush. A cell with no
    // brush reports the window background.
    if (cell && cell->background().style() != Qt::NoBrush)
        return cell->background().color();
    return colourFromWindows(WindowsColour::WindowBackground, palette());
}

void FlexGrid::setCellBackground(int row, int col, const QColor& colour)
{
    QTableWidgetItem* cell = cellItem(row, col);
    if (!cell)
        return;
    // The flag keeps paintCell() from overwriting the colour. An invalid colour clears the flag
    // and brings back the cell's default look.
    cell->setData(OwnBackgroundRole, colour.isValid());
    if (colour.isValid())
        cell->setBackground(colour);
    else
        paintCell(cell, row, col);
}

int FlexGrid::colWidthTwips(int col) const
{
    // A value of -1 (never set) falls back to the current pixel width in twips. A stored 0 reads
    // back as 0 even though the column is hidden.
    const int twips = m_colTwips.value(col, -1);
    return twips >= 0 ? twips : pixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colTwips[col] = twips;
    // Zero or less hides the column. Only a positive value becomes a pixel width.
    setColumnHidden(col, twips <= 0);
    if (twips > 0)
        setColumnWidth(col, twipsToPixels(twips));
}

int FlexGrid::rowHeightTwips(int row) const
{
    const int twips = m_rowTwips.value(row, -1);
    return twips >= 0 ? twips : pixelsToTwips(rowHeight(row));
}

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rowTwips[row] = twips;
    // Rows follow the same rule: zero or less hides the row, and only a positive value sets a
    // pixel height.
    setRowHidden(row, twips <= 0);
    if (twips > 0)
        setRowHeight(row, twipsToPixels(twips));
}

Qt::Alignment FlexGrid::colAlignment(int col) const
{
    return m_colAlignment.value(col, DefaultAlignment);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colAlignment[col] = alignment;
    // Existing items change now. Items made later by cellItem() take the stored alignment.
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* cell = item(row, col))
            cell->setTextAlignment(alignment);
}

void FlexGrid::clearCells()
{
    const bool wasOn = updatesEnabled();
    setUpdatesEnabled(false);
    // Items stay in place, and their own-colour flag is reset before repainting, so fixed cells
    // get the button face back.
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            if (QTableWidgetItem* cell = item(row, col)) {
                cell->setText(QString());
                cell->setData(OwnBackgroundRole, false);
                paintCell(cell, row, col);
            }
        }
    }
    setUpdatesEnabled(wasOn);
}

void FlexGrid::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    // Turning drawing on asks for one repaint of the viewport, covering every change made while it
    // was off.
    if (on)
        viewport()->update();
}
