/*
 * Runs the filter over the ledger. ScanForHits reads every record once and collects the numbers of
 * matching records. RefilterHits rereads only the records already in a hit list and compacts that
 * list in place. Both close the ledger through a LedgerCloser when they return.
 */
#include "core/ledger/filter_scan.h"

#include "core/storage/app_state.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

FilterScanResult ScanForHits(AppState& state, const FilterConditions& conditions)
{
    FilterScanResult result;
    LedgerCloser closer(state.ledger);
    if (!OpenLedger(state)) {
        result.ok = false;
        return result;
    }
    result.ok = ScanLedger(state, 1, state.ledger.RecordCount, [&](int n, const ItemRecord& record) {
        if (MatchesFilter(record, conditions))
            result.hits.append(n);
    });
    return result;
}

int RefilterHits(AppState& state, QList<int>& hitList, const FilterConditions& conditions)
{
    LedgerCloser closer(state.ledger);
    // A ledger that cannot be opened stays closed: no record is read, no hit is kept.
    (void)OpenLedger(state);
    int kept = 0;
    for (qsizetype p = 0; p < hitList.size(); ++p) {
        const int recordNo = hitList[p];
        if (recordNo == 0)
            continue;
        const std::optional<ItemRecord> record = ReadRecord(state.ledger, recordNo);
        // kept never passes p, so writing at hitList[kept] only overwrites entries already tested.
        // For example, hits {4, 9, 12} where only 9 and 12 match become {9, 12}.
        if (record && MatchesFilter(*record, conditions))
            hitList[kept++] = recordNo;
    }
    hitList.resize(kept);
    return kept;
}
