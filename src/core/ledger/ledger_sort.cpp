/*
 * Builds the sort preview. Every item's summary is read, items without a name are dropped, and the
 * rest are ordered by their sort keys. A read failure returns the preview with only its io and
 * count filled.
 */
#include "core/ledger/ledger_sort.h"

#include "core/ledger/sort_keys.h"
#include "core/storage/item_record.h"

#include <QStringList>

SortPreview PreviewSortedLedger(AppState& state)
{
    SortPreview preview;
    ItemSummaryTable table = ReadItemSummary(state, &preview.io, &preview.ledgerCount);
    if (!preview.io)
        return preview;
    // keys and named run in parallel: named[i] is the table index of keys[i], so the positions
    // SortedKeyOrder returns can be mapped back to table rows.
    QStringList keys;
    std::vector<size_t> named;
    keys.reserve(qsizetype(table.size()));
    for (size_t k = 0; k < table.size(); ++k) {
        const QString key = SortKeyText(table[k].name, table[k].number);
        // An item with no name gives an empty key and is left out, so rows can be fewer than
        // ledgerCount.
        if (key.isEmpty())
            continue;
        keys.append(key);
        named.push_back(k);
    }
    preview.rows.reserve(named.size());
    for (const int position : SortedKeyOrder(keys))
        preview.rows.push_back(std::move(table[named[size_t(position)]]));
    return preview;
}
