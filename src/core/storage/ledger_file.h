#pragma once
// The item ledger "Ma在庫品.dat": fixed 926-byte records, record n at byte (n - 1) × 926, the
// count always derived from the file length. The ledger is opened without following a symbolic
// link: a link in its place is refused, never used.
#include "core/storage/io_result.h"
#include "core/storage/item_record.h"

#include <QString>
#include <functional>
#include <optional>

struct AppState;
struct ClientSetup;
struct LedgerFiles;

QString LedgerPath(const ClientSetup& setup);

// Record count of a file of `length` bytes: length ÷ 926 rounded to the nearest whole number.
qint64 RecordCountForLength(qint64 length);

// Opens (creating when missing) the ledger and derives RecordCount; 50009 records or more count
// as 50009 (the rest is ignored by every reader). The record being edited is not touched: it is
// the edit session's. Shows nothing: a failure (a link, a folder, no permission, a missing data
// folder) comes back with its errno and RecordCount keeps its value; the capacity is told by the
// screens once per opening (CapacityNotice).
IoResult OpenLedger(AppState& state);
void CloseLedger(LedgerFiles& ledger);
// Record n (1..ledger.RecordCount) of the open ledger; nothing when it is out of range or cannot be read.
std::optional<ItemRecord> ReadRecord(const LedgerFiles& ledger, int n);
// `record` (with its CR LF end) as record n (1..ledger.RecordCount + 1, at most 50009); RecordCount + 1
// appends.
IoResult WriteRecord(AppState& state, int n, ItemRecord record);

// Reads records from..to of the open ledger in large blocks and hands each to `visit`.
// Returns false when a read failed; the records visited so far stay visited.
bool ScanLedger(AppState& state, int from, int to,
                const std::function<void(int n, const ItemRecord& record)>& visit);

// The capacity message, shown when the ledger holds 50009 records or more.
QString CapacityMessage();
// What the screens tell once when they open a ledger that has reached its capacity: the capacity
// message, and for a ledger past it how many of its records are used. Empty below the capacity
// or when the ledger cannot be read.
QString CapacityNotice(const ClientSetup& setup);

// The message for a ledger that cannot be opened (title "異常確認"): what is wrong and where.
QString LedgerOpenFailureMessage(const IoResult& io);

// Closes the ledger when it goes out of scope.
class LedgerCloser {
public:
    explicit LedgerCloser(LedgerFiles& ledger) : m_ledger(ledger) {}
    ~LedgerCloser() { CloseLedger(m_ledger); }
    LedgerCloser(const LedgerCloser&) = delete;
    LedgerCloser& operator=(const LedgerCloser&) = delete;

private:
    LedgerFiles& m_ledger;
};
