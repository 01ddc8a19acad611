// info: where the data is and what it holds.
#include "cli/command.h"
#include "cli/console_output.h"
#include "core/storage/app_state.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_file.h"
#include "core/storage/settings_lines.h"

#include <QFileInfo>

// Rejects any argument, opens the ledger, sums the stock value, warns when the file is longer than
// the capacity, then prints five "key: value" lines to stdout.
int RunInfo(Invocation& invocation)
{
    if (!invocation.args().isEmpty())
        return invocation.usageError(QStringLiteral("info takes no arguments"));
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;

    if (!invocation.ledgerOpens(*state))
        return ExitFailed;
    // The total printed is summed from the ledger just before printing.
    state->tables.TotalStockValue = SumStockValue(*state);
    // Records past the capacity are not used by any reader: say so, with the count on disk.
    const qint64 onDisk = RecordCountForLength(QFileInfo(LedgerPath(state->setup)).size());
    // The warning goes to stderr and the command still exits with success.
    if (onDisk > LedgerFiles::MaxRecords) {
        PrintError(QStringLiteral("tev-cli info: the ledger holds %1 records, more than its capacity of %2; "
                                  "records after %2 are not used\n")
                       .arg(onDisk)
                       .arg(LedgerFiles::MaxRecords));
    }
    // "records" is the ledger state's count, while the warning above counts records from the
    // file's length.
    PrintOut(QStringLiteral("data-folder: %1\nrecords: %2\ncapacity: %3\nstart-month: %4\ntotal-stock-value: %5\n")
                 .arg(state->setup.DataFolder)
                 .arg(state->ledger.RecordCount)
                 .arg(LedgerFiles::MaxRecords)
                 .arg(state->setup.SharedSettings[SharedLine::StartMonth], DecimalText(state->tables.TotalStockValue)));
    return ExitSuccess;
}
