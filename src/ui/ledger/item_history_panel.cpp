/*
 * Builds the read-only change-history window for one item and the function that opens it.
 * ShowItemHistory closes a history window already open over the screen, refuses an empty item
 * number, and reads the item's log under the busy cursor. Only after a successful read does it
 * build the panel as a tool window owned by the screen and show it at a fixed offset. The
 * constructor fills a five-column table with one row per log line, in the order given, and scrolls
 * to the last row.
 */
#include "ui/ledger/item_history_panel.h"

#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/file_error.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/widget_geometry.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int WidthTwips = 14400;
constexpr int HeightTwips = 5400;

const QString PanelName = QStringLiteral("itemHistoryPanel");

// A record number of 0 or below leaves the "No" cell empty: 0 gives "" and 17 gives "17".
QString recordText(int recordNo)
{
    return recordNo > 0 ? QString::number(recordNo) : QString();
}

} // namespace

ItemHistoryPanel::ItemHistoryPanel(const QString& itemNumber, const QList<ChangeLogEntry>& lines, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(PanelName);
    setWindowTitle(QStringLiteral("在庫品履歴"));
    // Closing the window also deletes it, so nothing else may keep the pointer after the user
    // closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());

    m_caption = placed(new QLabel(this), QStringLiteral("historyCaption"), 120, 120, 11000, 320);
    m_caption->setText(lines.isEmpty()
                           ? QStringLiteral("在庫品No %1 の変更履歴はありません。").arg(itemNumber)
                           : QStringLiteral("在庫品No %1 の変更履歴（%2件）").arg(itemNumber).arg(lines.size()));
    auto* close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("historyCloseButton"),
                         WidthTwips - 1320, 60, 1200, 400);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    m_list = placed(new QTableWidget(int(lines.size()), 5, this), QStringLiteral("historyList"), 120, 540,
                    WidthTwips - 240, HeightTwips - 660);
    m_list->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("端末"), QStringLiteral("操作"),
                                       QStringLiteral("No"), QStringLiteral("変更内容")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < int(lines.size()); ++row) {
        const ChangeLogEntry& line = lines[row];
        // The changes of one line share one cell: the list ["a", "b"] shows as "a / b". The
        // tooltip gives the whole text when the column cuts it off.
        const QString cells[] = {line.when, line.pcName, line.operation, recordText(line.recordNo),
                                 line.changes.join(QStringLiteral(" / "))};
        for (int col = 0; col < 5; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setToolTip(cells[col]);
            m_list->setItem(row, col, item);
        }
    }
    // Sizing every column to its contents can push the table past its width. Setting the stretch
    // again makes the last column take up the width that remains.
    m_list->resizeColumnsToContents();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The newest line is the last row. With no lines there is no row to scroll to, so the scroll
    // is skipped.
    if (!lines.isEmpty())
        m_list->scrollToItem(m_list->item(int(lines.size()) - 1, 0));
}

ItemHistoryPanel* ShowItemHistory(QWidget* screen, Dialogs& dialogs, AppState& state, const QString& itemNumber)
{
    // Windows are found by the shared object name, so an earlier history window, even one for
    // another item, is closed before a new one opens.
    if (auto* shown = screen->findChild<ItemHistoryPanel*>(PanelName))
        shown->close();
    if (itemNumber.isEmpty()) {
        dialogs.inform(QStringLiteral("確認"), QStringLiteral("　在庫品Noが入力されていません。"));
        return nullptr;
    }
    IoResult read;
    QList<ChangeLogEntry> lines;
    {
        // The busy cursor covers only the read, so it is already restored when any message below
        // appears.
        BusyCursor busy;
        lines = ReadItemHistory(state.setup, itemNumber, &read);
    }
    // A failed read shows the classified error and the path. No window is made.
    if (!read) {
        dialogs.inform(QStringLiteral("異常確認"),
                       QStringLiteral("　変更履歴を読めませんでした。") + u'\r' + QStringLiteral("　")
                           + DescribeFileError(ClassifyFileError(read.errorCode, read.path)) + u'\r'
                           + QStringLiteral("　") + read.path);
        return nullptr;
    }
    auto* panel = new ItemHistoryPanel(itemNumber, lines, screen);
    // The tool window is top-level, so the twips offset from the screen's corner is mapped to
    // global coordinates.
    panel->move(screen->mapToGlobal(twipsRect(1200, 1800, 0, 0).topLeft()));
    panel->show();
    return panel;
}
