/*
 * Builds the sort/delete pop-up: a header frame with a title, a colour indicator and count and
 * result labels, a list grid, and four buttons, and holds the session the controller works on.
 * enterMode resets that session and shows "Sort開始" or "行削除" for the mode. showSummary redraws the
 * grid from an item summary table below one fixed caption row. setIndicatorColour stores the value
 * and paints the indicator's background with it.
 */
#include "ui/ledger/sort_delete_panel.h"

#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/raised_panel.h"

#include <QLabel>
#include <QPushButton>

SortDeletePanel::SortDeletePanel(QWidget* parent) : QFrame(parent)
{
    raisedPanel(this);
    // The header's width leaves 120 on each side of the panel; the labels below are placed inside
    // the header.
    auto* header = placed(new QFrame(this), QString::fromLatin1(LedgerControl::SortDeleteHeader), 120, 120, WidthTwips - 240, 600);
    m_title = placed(new QLabel(header), QStringLiteral("sortDeleteTitle"), 120, 140, 2600, 320);
    m_indicator = placed(new QLabel(header), QStringLiteral("sortDeleteIndicator"), 2840, 140, 320, 320);
    // Without auto fill the label would not paint the Window colour that setIndicatorColour puts
    // in its palette.
    m_indicator->setAutoFillBackground(true);
    m_count = placed(new QLabel(header), QStringLiteral("sortDeleteCountLabel"), 3280, 140, 1800, 320);
    m_result = placed(new QLabel(header), QStringLiteral("sortDeleteResultLabel"), 5200, 140, 1800, 320);
    m_list = placed(new FlexGrid(this), QStringLiteral("MSFlexGrid3"), 120, 840, WidthTwips - 240, 6240);
    // The buttons start at 7200, below the list, which ends at 840 + 6240 = 7080.
    m_sortStart = placed(new QPushButton(QStringLiteral("Sort開始"), this), QStringLiteral("sortStartButton"), 120, 7200,
                         1600, 440);
    m_deleteRow = placed(new QPushButton(QStringLiteral("行削除"), this), QStringLiteral("deleteRowButton"), 1840, 7200,
                         1600, 440);
    m_register = placed(new QPushButton(QStringLiteral("登　録"), this), QStringLiteral("sortDeleteRegisterButton"), 3560,
                        7200, 1600, 440);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("sortDeleteCloseButton"), 5280, 7200,
                     1600, 440);
    setIndicatorColour(SortDeleteColour::Working);
    // The ledger screen connects the four buttons.
}

void SortDeletePanel::prepareList(const QStringList& captions)
{
    m_list->setCols(int(captions.size()));
    // Two rows: the fixed caption row and one empty data row.
    m_list->setRows(2);
    m_list->setFixedRows(1);
    m_list->setFixedCols(0);
    for (int col = 0; col < captions.size(); ++col) {
        m_list->setTextMatrix(0, col, captions[col]);
        m_list->setColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void SortDeletePanel::enterMode(bool sortMode)
{
    // Replacing the whole session drops the table, the removals, the counts and the sorted flag of
    // the previous opening.
    session = SortDeleteSession{};
    session.sortMode = sortMode;
    // Only one of "Sort開始" and "行削除" is visible for the mode; the controller shows "行削除" again
    // after a sort.
    m_sortStart->setVisible(sortMode);
    m_deleteRow->setVisible(!sortMode);
    m_title->setText(sortMode ? QStringLiteral("在庫品台帳Sort") : QStringLiteral("在庫品削除"));
    setIndicatorColour(SortDeleteColour::Working);
    m_result->clear();
}

void SortDeletePanel::setIndicatorColour(quint32 value)
{
    // The value is kept alongside the palette, which holds only the converted colour.
    m_indicatorColour = value;
    QPalette palette = m_indicator->palette();
    palette.setColor(QPalette::Window, colourFromWindows(value, palette));
    m_indicator->setPalette(palette);
}

void SortDeletePanel::showSummary(const ItemSummaryTable& table)
{
    // Built once; the captions and widths pair by index, five of each.
    static const QStringList captions = {QStringLiteral("No"), QStringLiteral("在庫品No"), QStringLiteral("品名"),
                                         QStringLiteral("仕様"), QStringLiteral("メーカー名")};
    static const int widths[] = {600, 1600, 2000, 2000, 2000};
    // Redrawing stays off while the grid is rebuilt and is turned back on once every row is
    // written.
    m_list->setRedraw(false);
    m_list->clearCells();
    m_list->setCols(int(captions.size()));
    // One row per item plus the caption row; an empty table leaves only the caption row.
    m_list->setRows(int(table.size()) + 1);
    m_list->setFixedRows(1);
    for (int col = 0; col < captions.size(); ++col) {
        m_list->setTextMatrix(0, col, captions[col]);
        m_list->setColWidthTwips(col, widths[col]);
        m_list->setColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    }
    int row = 1;
    for (const ItemSummaryRow& item : table) {
        // "No" shows the position in the list, not a record number, so the numbers close up after
        // a removal.
        m_list->setTextMatrix(row, 0, QString::number(row));
        m_list->setTextMatrix(row, 1, item.number);
        m_list->setTextMatrix(row, 2, item.name);
        m_list->setTextMatrix(row, 3, item.specification);
        m_list->setTextMatrix(row, 4, item.maker);
        ++row;
    }
    m_list->setRedraw(true);
}
