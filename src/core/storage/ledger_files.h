#pragma once
// The item ledger as it is open: its file between OpenLedger and the matching close, and the
// record count derived at the last opening.
#include <QFile>
#include <memory>

struct LedgerFiles {
    static constexpr int LedgerCapacity = 50010; // the ledger holds at most LedgerCapacity - 1
    static constexpr int MaxRecords = LedgerCapacity - 1;

    int RecordCount = 0;
    std::unique_ptr<QFile> file;

    void close() { file.reset(); }
};
