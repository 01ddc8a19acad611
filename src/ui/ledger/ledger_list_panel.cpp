/*
 * Builds the list area of the ledger screen and draws into its grid. The constructor places every
 * label, button, the grid and the filter bar, and it turns grid clicks into cellClicked. The
 * narrow and wide pictures switch column widths. setUpGrid gives the grid its shape, and resetGrid
 * writes the captions and shades alternate rows. drawPage writes a ListPage computed by the core:
 * items as pairs of rows, with the remaining rows blanked, in which only the alert colours are
 * taken off the stock cell.
 */
#include "ui/ledger/ledger_list_panel.h"

#include "core/ledger/ledger_colours.h"
#include "ui/common/clickable_label.h"
#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/colour_label_widget.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_control_names.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Height of every row of the list, set by setUpGrid.
constexpr int RowHeight = 320;
// Width of the start-of-use column, given only when that option is on.
constexpr int StartOfUseWidth = 1100;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

// Width and alignment of one list column, read by setUpGrid for every column below
// StartOfUseColumn.
struct ColumnLayout {
    int width;
    Qt::Alignment alignment;
};

// Columns 0..27 of the list; column 28 (start of use) depends on the option. Column 0 holds
// record numbers up to 50 009: five digits with the cell's margins.
constexpr ColumnLayout ListColumnLayout[] = {
    {800, Left}, {2000, Left}, {2400, Left}, {2400, Left}, {2400, Left}, {1800, Left},
    {1000, Right}, {1000, Right}, {800, Centre}, {1000, Right}, {1000, Right}, {1000, Right},
    {1000, Right}, {800, Centre},
    {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right},
    {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right}, {1000, Right},
    {1000, Right}, {1000, Right},
};

// blankRow uses this test, so only the below-proper and zero-stock colours are taken off a blanked
// stock cell; other backgrounds, such as the shading from resetGrid, stay.
bool isAlertColour(const QColor& colour)
{
    const quint32 value = windowsColourValue(colour);
    return value == LedgerColour::BelowProper || value == LedgerColour::ZeroStock;
}

} // namespace

LedgerListPanel::LedgerListPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);

    auto* title = placed(new QLabel(QStringLiteral("在庫品台帳"), this), QStringLiteral("listTitleLabel"), 120, 120, 1800, 360);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    placed(new QLabel(QStringLiteral("開始年月"), this), QStringLiteral("startMonthCaption"), 2040, 160, 1000, 300);
    m_startMonth = placed(new QLabel(this), QStringLiteral("startMonthLabel"), 3040, 160, 1000, 300);
    placed(new QLabel(QStringLiteral("在庫金額計"), this), QStringLiteral("stockValueCaption"), 4200, 160, 1200, 300);
    m_stockValue = placed(new QLabel(this), QStringLiteral("stockValueLabel"), 5400, 160, 2000, 300);
    m_stockValue->setAlignment(Right);
    m_recalculate = placed(new QPushButton(QStringLiteral("再計算"), this), QStringLiteral("recalculateButton"), 7560, 100, 1000, 400);
    m_count = placed(new QLabel(this), QStringLiteral("countLabel"), 8760, 160, 1800, 300);
    m_page = placed(new QLabel(this), QStringLiteral("pageLabel"), 10560, 160, 1000, 300);
    m_statusBadge = placed(new QPushButton(QStringLiteral("準備中"), this), QStringLiteral("statusBadge"), 11640, 100, 1200, 400);
    m_narrow = placed(new ClickableLabel(QStringLiteral("◀▶"), this), QStringLiteral("narrowColumnsPicture"), 13080, 140, 500, 340);
    m_wide = placed(new ClickableLabel(QStringLiteral("◀　▶"), this), QStringLiteral("wideColumnsPicture"), 13640, 140, 700, 340);
    for (ClickableLabel* picture : {m_narrow, m_wide}) {
        picture->setFrameShape(QFrame::Panel);
        picture->setAlignment(Centre);
    }
    m_backupCaption = placed(new ClickableLabel(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ"), this), QStringLiteral("backupCaption"), 14520, 160, 1300, 300);
    m_backupMark = placed(new ColourLabel(QString(), this), QStringLiteral("backupMark"), 15840, 160, 300, 300);
    m_explain = placed(new QPushButton(QStringLiteral("説明"), this), QStringLiteral("calculationExplainButton"), 17280, 100, 1000, 400);

    // The grid is placed under the label line, and the filter bar under the grid with the bar's
    // own size constants.
    m_grid = placed(new FlexGrid(this), QStringLiteral("f1Grid1"), 120, 600, 18200, 8240);
    m_filterBar = placed(new FilterBarPanel(this), QString::fromLatin1(LedgerControl::FilterBar), 120, 8900, FilterBarPanel::WidthTwips,
                         FilterBarPanel::HeightTwips);

    // In the free space right of the filter bar, under the list.
    m_label = placed(new QPushButton(QStringLiteral("ラベル"), this), QStringLiteral("labelButton"), 16820, 8940, 1600, 480);
    // Ctrl and Shift add rows to the selection, for the labels of several items.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Grid clicks are re-emitted as cellClicked, which the screen connects to its list handling.
    connect(m_grid, &FlexGrid::clicked, this, &LedgerListPanel::cellClicked);
    connect(m_narrow, &ClickableLabel::clicked, this, &LedgerListPanel::narrowColumns);
    connect(m_wide, &ClickableLabel::clicked, this, &LedgerListPanel::widenColumns);
}

// One fixed row and one fixed column keep the captions and the record-number column in place while
// scrolling.
void LedgerListPanel::setUpGrid(bool startOfUse)
{
    m_grid->setCols(ListColumns);
    m_grid->setRows(ListRows);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    for (int row = 0; row < ListRows; ++row)
        m_grid->setRowHeightTwips(row, RowHeight);
    // The loop reads ListColumnLayout for each column below StartOfUseColumn, so the table must
    // have at least that many entries.
    for (int col = 0; col < StartOfUseColumn; ++col) {
        m_grid->setColAlignment(col, ListColumnLayout[col].alignment);
        m_grid->setColWidthTwips(col, ListColumnLayout[col].width);
    }
    if (startOfUse)
        m_grid->setColWidthTwips(StartOfUseColumn, StartOfUseWidth);
}

// Drawing is off while every caption cell and the shading are written, and it is switched back on
// once at the end.
void LedgerListPanel::resetGrid(const ListRow& captions, bool startOfUse)
{
    m_grid->setRedraw(false);
    for (int col = 0; col < ListColumns; ++col)
        m_grid->setTextMatrix(0, col, captions[col]);
    // Without the start-of-use option, shading stops one column earlier, so that column is left
    // unshaded.
    const int lastColumn = startOfUse ? StartOfUseColumn : StartOfUseColumn - 1;
    const QColor shade = colourFromWindows(LedgerColour::CaptionBlue);
    // Shades rows 0, 2, 4, and so on; rows 1, 3, and so on keep their background.
    for (int row = 0; row < ListRows; row += 2)
        for (int col = 0; col <= lastColumn; ++col)
            m_grid->setCellBackground(row, col, shade);
    m_grid->setRedraw(true);
}

void LedgerListPanel::clearGrid()
{
    m_grid->clearCells();
}

// Each item takes two rows: the received figures at item.row and the issued figures at item.row +
// 1. The stock colour is set only on the received row.
void LedgerListPanel::drawPage(const ListPage& page)
{
    m_grid->setRedraw(false);
    for (const ListPage::Item& item : page.items) {
        writeRow(item.row, item.rows.received);
        const quint32 stock = item.rows.stockColour;
        // The plain window background is written as an empty QColor instead of being painted as a
        // colour.
        m_grid->setCellBackground(item.row, StockColumn,
                                  stock == LedgerColour::WindowBackground ? QColor() : colourFromWindows(stock));
        writeRow(item.row + 1, item.rows.issued);
    }
    for (const int row : page.blankRows)
        blankRow(row);
    m_grid->setCurrentCell(1, 1);
    m_grid->setRedraw(true);
}

void LedgerListPanel::writeRow(int row, const ListRow& cells)
{
    for (int col = 0; col < ListColumns; ++col)
        m_grid->setTextMatrix(row, col, cells[col]);
}

void LedgerListPanel::blankRow(int row)
{
    for (int col = 0; col < ListColumns; ++col)
        m_grid->setTextMatrix(row, col, QString());
    // Alert colours from an earlier page would otherwise remain on an emptied row.
    if (isAlertColour(m_grid->cellBackground(row, StockColumn)))
        m_grid->setCellBackground(row, StockColumn, QColor());
}

void LedgerListPanel::narrowColumns()
{
    // Columns 1 and 2 shrink to 1400, and columns 3 to 9 get width 0, which hides them.
    m_grid->setColWidthTwips(1, 1400);
    m_grid->setColWidthTwips(2, 1400);
    for (int col = 3; col <= 9; ++col)
        m_grid->setColWidthTwips(col, 0);
}

void LedgerListPanel::widenColumns()
{
    // Sets fixed widths for columns 1 to 9 without reading ListColumnLayout.
    for (int col = 1; col <= 4; ++col)
        m_grid->setColWidthTwips(col, 2400);
    m_grid->setColWidthTwips(5, 1800);
    for (int col = 6; col <= 9; ++col)
        m_grid->setColWidthTwips(col, 1000);
}

void LedgerListPanel::setStartMonth(const QString& text)
{
    m_startMonth->setText(text);
}

void LedgerListPanel::setStockValue(const QString& text)
{
    m_stockValue->setText(text);
}

void LedgerListPanel::setCountText(const QString& text)
{
    m_count->setText(text);
}

void LedgerListPanel::setPageText(const QString& text)
{
    m_page->setText(text);
}

QString LedgerListPanel::pageText() const
{
    return m_page->text();
}
