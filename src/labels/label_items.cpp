/*
 * Turns ledger records into label items. LabelItemOf trims a record's number, name and place.
 * ReadLabelItems reads the whole ledger into memory once and then picks the requested records from
 * that copy. When a number is given for every record, each pick is checked against it and falls
 * back to a lookup by number; numbers found nowhere are collected as missing.
 */
#include "labels/label_items.h"

#include "core/excel_output/output_paths.h"
#include "core/storage/app_state.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

#include <QHash>
#include <cerrno>

LabelItem LabelItemOf(const ItemRecord& record)
{
    return {record.text(ItemField::Number).trimmed(), record.text(ItemField::Name).trimmed(),
            record.text(ItemField::Place).trimmed()};
}

LabelItemsResult ReadLabelItems(AppState& state, const QList<int>& records, const QStringList& expectedNumbers)
{
    LabelItemsResult result;
    QList<LabelItem> ledger;
    {
        // The closer is scoped to this block, so the ledger is closed once it has been read,
        // before any matching; an open failure returns with result.io set and no items.
        LedgerCloser closer(state.ledger);
        result.io = OpenLedger(state);
        if (!result.io)
            return result;
        // Collects every record from 1 to RecordCount, so ledger[k] holds record k + 1.
        if (!ScanLedger(state, 1, state.ledger.RecordCount,
                        [&ledger](int, const ItemRecord& record) { ledger.append(LabelItemOf(record)); })) {
            result.io = IoResult::failure(LedgerPath(state.setup), EIO, QStringLiteral("the ledger was not read"));
            return result;
        }
    }
    // The numbers are used only when there is exactly one per record; otherwise records are taken
    // as they stand.
    const bool checked = expectedNumbers.size() == records.size();
    QHash<QString, int> byNumber;
    if (checked)
        for (int k = int(ledger.size()) - 1; k >= 0; --k)
            byNumber.insert(ledger[k].number, k);
    for (int k = 0; k < records.size(); ++k) {
        const int n = records[k];
        const bool inLedger = n >= 1 && n <= ledger.size();
        if (!checked) {
            // Record numbers outside 1..RecordCount are dropped without being listed as missing.
            if (inLedger)
                result.items.append(ledger[n - 1]);
            continue;
        }
        const QString& expected = expectedNumbers[k];
        // The record still holds the item that was shown; otherwise the item is looked for by its
        // number wherever it is now.
        if (inLedger && ledger[n - 1].number == expected)
            result.items.append(ledger[n - 1]);
        else if (const auto found = byNumber.constFind(expected); found != byNumber.constEnd())
            result.items.append(ledger[*found]);
        else
            result.missing.append(expected);
    }
    return result;
}

QString LabelsPdfPath(const AppState& state, const QDateTime& now)
{
    return DocumentsFolderPath(state.setup) + QStringLiteral("在庫品ラベル_")
           + now.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".pdf");
}
