/*
 * Builds the in-memory list behind sort and delete from one ledger scan, and removes rows from
 * that list.
 */
#include "core/ledger/item_summary.h"

#include "core/storage/app_state.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

#include <cerrno>

ItemSummaryTable ReadItemSummary(AppState& state, IoResult* io, int* ledgerCount)
{
    ItemSummaryTable table;
    LedgerCloser closer(state.ledger);
    IoResult read = OpenLedger(state);
    if (read) {
        table.reserve(size_t(state.ledger.RecordCount));
        const bool scanned = ScanLedger(state, 1, state.ledger.RecordCount, [&](int n, const ItemRecord& record) {
            table.push_back({record.text(ItemField::Number), record.text(ItemField::Name),
                             record.text(ItemField::Shiyo), record.text(ItemField::Maker), n,
                             RecordDigest(record.data())});
        });
        // A scan that stops short becomes an EIO failure, while the rows read before the stop stay
        // in the returned table.
        if (!scanned)
            read = IoResult::failure(LedgerPath(state.setup), EIO, QStringLiteral("the ledger cannot be read"));
    }
    if (io)
        *io = read;
    // The count is 0 whenever the open or the scan failed.
    if (ledgerCount)
        *ledgerCount = read ? state.ledger.RecordCount : 0;
    return table;
}

std::optional<ItemSummaryRow> RemoveSummaryRow(ItemSummaryTable& table, int row)
{
    if (row < 1 || row > int(table.size()) || table[size_t(row - 1)].isBlank())
        return std::nullopt;
    ItemSummaryRow removed = std::move(table[size_t(row - 1)]);
    table.erase(table.begin() + (row - 1));
    // A blank row is appended so the table keeps its length. For example, removing row 2 of {A, B,
    // C} gives {A, C, blank}.
    table.push_back(ItemSummaryRow{});
    return removed;
}
