// "ラベル" of the ledger screen: the label window for the items selected in the list and, while a
// filter result is there, for all of its hits.
#include "core/ledger/ledger_paging.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "ui/common/flex_grid.h"
#include "ui/common/screen_host.h"
#include "ui/ledger/label_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"

#include <QItemSelectionModel>
#include <set>

void LedgerScreen::openLabelPanel()
{
    // Each selected row stands for its item (an issued row for the item above it); without a
    // selection, the current row does. The item number shown goes along, so that an item another
    // PC moved meanwhile is found by its number.
    FlexGrid* grid = m_list->grid();
    std::set<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
        rows.insert(ItemRowOfListRow(index.row()));
    if (rows.empty() && grid->currentRow() > 0)
        rows.insert(ItemRowOfListRow(grid->currentRow()));
    QList<int> records;
    QStringList numbers;
    for (int row : rows) {
        const int recordNo = int(ReadNumber(grid->textMatrix(row, 0)));
        const QString number = grid->textMatrix(row, ItemField::Number + 1).trimmed();
        if (row > 0 && recordNo > 0 && !number.isEmpty()) {
            records.append(recordNo);
            numbers.append(number);
        }
    }

    QList<LabelChoice> choices;
    if (!records.isEmpty())
        choices.append({QStringLiteral("selectedItemsChoice"), QStringLiteral("一覧で選択した品目（%1件）").arg(records.size()),
                        [this, records, numbers] { return ReadLabelItems(m_state, records, numbers); }});
    if (m_view.filterMode && !m_view.HitList.isEmpty()) {
        const QList<int> hits = m_view.HitList;
        choices.append({QStringLiteral("filterHitsChoice"), QStringLiteral("絞込結果の全品目（%1件）").arg(hits.size()),
                        [this, hits] { return ReadLabelItems(m_state, hits); }});
    }
    if (choices.isEmpty()) {
        m_dialogs.inform(QStringLiteral("確認"), QStringLiteral("　ラベルを作成する品目を一覧で選択してください。"));
        return;
    }
    ShowLabelPanel(this, m_dialogs, m_state, m_host.desktop(), choices);
}
