// recalc: the stock value total, summed afresh over the whole ledger.
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/ledger_commands.h"
#include "core/storage/app_state.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_file.h"

#include <QFileInfo>

// Opens the ledger first so that an unreadable one fails with the open failure message, then sums
// the stock value over the whole ledger and prints only that total.
int RunRecalc(Invocation& invocation)
{
    if (!invocation.args().isEmpty())
        return invocation.usageError(QStringLiteral("recalc takes no arguments"));
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;
    if (!invocation.ledgerOpens(*state))
        return ExitFailed;
    // The sum is kept in the state's tables before it is printed.
    state->tables.TotalStockValue = SumStockValue(*state);
    PrintOut(QStringLiteral("total-stock-value: %1\n").arg(DecimalText(state->tables.TotalStockValue)));
    return ExitSuccess;
}
