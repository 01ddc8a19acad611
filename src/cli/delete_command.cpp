// delete N [N …]: removes records by number and commits, as "登　録" of the delete panel does.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/ledger_commands.h"
#include "core/ledger/item_summary.h"
#include "core/ledger/ledger_commit.h"
#include "core/storage/app_state.h"
#include "core/storage/ledger_file.h"
#include "core/storage/shared_checks.h"

#include <QSet>

// Every argument is parsed before startUp, so a malformed number ends the command before the
// ledger is touched.
int RunDelete(Invocation& invocation)
{
    if (invocation.args().isEmpty())
        return invocation.usageError(QStringLiteral("delete needs the numbers of the records to remove"));
    QSet<int> removed;
    for (const QString& arg : invocation.args()) {
        const auto number = ParseWholeNumber(arg, 1, LedgerFiles::MaxRecords);
        if (!number)
            return invocation.usageError(QStringLiteral("%1: a record number is a whole number of 1 or more").arg(arg));
        // The set folds duplicates: "delete 3 3" removes record 3 once.
        removed.insert(int(*number));
    }
    AppState* state = invocation.startUp(Invocation::Access::Change);
    if (!state)
        return ExitFailed;
    // A stop of all clients set by an administrator refuses the deletion here.
    if (!CheckStopAll(invocation.dialogs(), *state))
        return ExitFailed;
    IoResult read;
    int count = 0;
    // count receives the number of records in the ledger, which bounds the numbers checked below.
    const ItemSummaryTable items = ReadItemSummary(*state, &read, &count);
    if (!read) {
        invocation.printMessage(LedgerOpenFailureMessage(read));
        return ExitFailed;
    }
    QList<ListedRecord> listed;
    QList<int> numbers = removed.values();
    // The numbers are sorted so that the records are checked, committed and printed in ascending
    // order.
    std::sort(numbers.begin(), numbers.end());
    for (const int n : std::as_const(numbers)) {
        // Any number past the end stops the command before the commit: with 10 records, "delete 4
        // 12" fails on 12 and removes nothing, not even record 4.
        if (n > count) {
            PrintError(QStringLiteral("tev-cli delete: record %1 does not exist (the ledger holds %2); nothing was removed\n")
                           .arg(n)
                           .arg(count));
            return ExitFailed;
        }
        // Record numbers start at 1 and the table at 0, so record 4 is items[3].
        listed.append(items[size_t(n - 1)].listed());
    }
    // The records as just read go by identity: one that another client changes or moves before
    // the commit refuses the deletion instead of removing another item.
    const CommitResult committed = CommitDeletion(invocation.dialogs(), *state, listed);
    if (!committed.ok()) {
        // The message's CR-joined lines are printed as separate console lines.
        PrintError(QStringLiteral("tev-cli delete: %1\n").arg(CommitFailureMessage(committed.io).replace(u'\r', u'\n')));
        return ExitFailed;
    }
    for (const ListedRecord& gone : std::as_const(listed))
        PrintOut(QStringLiteral("removed: %1\t%2\n").arg(gone.recordNo).arg(gone.number));
    // The count after the commit, read from the commit's result.
    PrintOut(QStringLiteral("records: %1\n").arg(committed.recordCount));
    return ExitSuccess;
}
