#pragma once
// The items the labels are printed for, read from the ledger.
#include "core/storage/io_result.h"
#include "labels/label_pdf.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

struct AppState;
class ItemRecord;

// Item number, name and storage place of a record, without their padding.
LabelItem LabelItemOf(const ItemRecord& record);

struct LabelItemsResult {
    IoResult io;             // the ledger could not be opened or read
    QList<LabelItem> items;  // in the order asked for
    QStringList missing;     // item numbers no longer in the ledger
};

// The items of `records`. Where `expectedNumbers` gives the item number a record showed (a list
// page), a record that holds another item by now (another PC sorted or deleted meanwhile) is
// looked up by that number instead, and a number no longer there is listed as missing.
LabelItemsResult ReadLabelItems(AppState& state, const QList<int>& records, const QStringList& expectedNumbers = {});

// Where the screens put a label PDF: "M在庫資料/在庫品ラベル_yyyyMMdd_hhmmss.pdf" of the data
// folder; a PDF still open in a viewer is never in the way of the next one.
QString LabelsPdfPath(const AppState& state, const QDateTime& now);
