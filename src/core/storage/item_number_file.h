#pragma once
// Building, saving and searching the item number table, and the stock value totals.
#include "core/storage/io_result.h"

#include <QDate>
#include <QList>
#include <optional>
#include <vector>

struct AppState;
class Dialogs;

// Reads every ledger record into the table and sums the stock values into TotalStockValue.
void RebuildItemNumberTable(AppState& state);
// Writes the table as "Ma在庫品No.dat" (rows 1..ledger.RecordCount) through a temporary file; not in a
// folder whose data moved. The screens ignore a failure: the table is rebuilt from the ledger
// whenever it is needed.
IoResult WriteItemNumberFile(AppState& state);
// The table and TotalStockValue of a ledger just written from `records` (926 bytes each, rows
// 1..size), and its item number file, from the records in memory instead of reading the new
// ledger back: the file has the bytes WriteItemNumberFile writes, taken from the records' fields
// as they are. The file's failure is returned; the table is set either way.
IoResult SetItemNumbersOf(AppState& state, const std::vector<const char*>& records);
// Reads the table from "Ma在庫No.dat"; when that fails (as it does whenever the file is
// missing) the table is rebuilt from the ledger and written instead.
void ReadItemNumberFile(AppState& state);
// The daily check run when the ledger screen opens: rebuilds at most once a day (the date of
// the last rebuild is shared settings line 13, stored under the settings lock, which tells
// `dialogs` of a lock it took over), otherwise reads the file.
void BringItemNumberTableUpToDate(Dialogs& dialogs, AppState& state, const QDate& today);

// Sum of text[6] over all records (0 when the ledger cannot be opened).
double SumStockValue(AppState& state);
// Sum of text[6] over the records of a hit list (positions 1..hitCount; 0 entries are skipped).
double SumFilteredStockValue(AppState& state, const QList<int>& hitList);

// The record number of the item with `number` (compared exactly), searched in the table after
// OpenLedger has refreshed RecordCount; nothing when no item has it.
std::optional<int> FindItemNumber(AppState& state, const QString& number);
// The same, skipping record `skipRecordNo` (the item being corrected).
std::optional<int> FindOtherItemNumber(AppState& state, const QString& number, int skipRecordNo);
