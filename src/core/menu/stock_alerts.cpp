/*
 * Scans the ledger once for the menu's stock alert. It closes any open ledger, opens the file
 * read-only into state.ledger for the scan, and lets ScanLedger hand each record to a callback
 * that counts items and sets the two flags.
 */
#include "core/menu/stock_alerts.h"

#include "core/storage/app_state.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

#include <memory>

namespace {

// A field that holds nothing but spaces (or nothing before its first NUL).
bool isBlankField(const char* data, int width)
{
    // A NUL ends the field early, so a field that starts with NUL counts as blank.
    for (int i = 0; i < width && data[i] != '\0'; ++i)
        if (data[i] != ' ')
            return false;
    return true;
}

} // namespace

StockAlerts ScanStockAlerts(AppState& state)
{
    StockAlerts alerts;
    CloseLedger(state.ledger);
    if (state.setup.DataFolder.isEmpty())
        return alerts;
    auto file = std::make_unique<QFile>(LedgerPath(state.setup));
    if (!file->open(QIODevice::ReadOnly))
        return alerts;
    // The record count derived from the file size is capped at MaxRecords.
    state.ledger.RecordCount = static_cast<int>(std::min<qint64>(RecordCountForLength(file->size()), LedgerFiles::MaxRecords));
    state.ledger.file = std::move(file);
    // Closes the ledger on return, so it is not left open after the scan.
    LedgerCloser closer(state.ledger);

    ScanLedger(state, 1, state.ledger.RecordCount, [&alerts](int, const ItemRecord& record) {
        if (isBlankField(record.data() + ItemRecord::textOffset(ItemField::Number), ItemRecord::TextWidth))
            return;
        ++alerts.items;
        const double stock = record.textNumber(ItemField::Stock);
        if (stock <= 0)
            alerts.zeroStock = true;
        if (stock < record.textNumber(ItemField::ProperStock))
            alerts.belowProper = true;
    });
    return alerts;
}
