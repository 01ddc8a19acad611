// filter COL=WORD [COL=WORD [COL=WORD]]: the ledger screen's filter, hit record numbers printed.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/ledger_commands.h"
#include "core/ledger/filter_scan.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_file.h"
#include "core/storage/shared_checks.h"

// Takes one to three COL=WORD conditions. COL must be a whole number from 1 to 99 and also a
// filterable column; each condition fills the row of the same index, and rows past the last
// argument are left as default-constructed.
std::optional<FilterConditionRows> ParseFilterArguments(const QStringList& args, QString* error)
{
    if (args.isEmpty() || args.size() > 3) {
        *error = QStringLiteral("filter needs one to three conditions COL=WORD");
        return std::nullopt;
    }
    FilterConditionRows rows;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const qsizetype equals = args[k].indexOf(u'=');
        // equals must be above 0: "=abc" (index 0) and "abc" (index -1) are both refused for lack
        // of a column.
        const auto column = equals > 0 ? ParseWholeNumber(args[k].left(equals), 1, 99) : std::nullopt;
        if (!column || !IsFilterableColumn(int(*column))) {
            *error = QStringLiteral("%1: a condition is COL=WORD with COL one of 1, 2, 3, 4, 5 and 8").arg(args[k]);
            return std::nullopt;
        }
        // Only the first '=' splits the condition: "2=a=b" gives column "2", an empty middle field
        // and the word "a=b"; "2=" gives an empty word.
        rows[size_t(k)] = {QString::number(*column), QString(), args[k].mid(equals + 1)};
    }
    return rows;
}

int RunFilter(Invocation& invocation)
{
    QString error;
    std::optional<FilterConditionRows> rows = ParseFilterArguments(invocation.args(), &error);
    if (!rows)
        return invocation.usageError(error);
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;
    if (!CheckStopAll(invocation.dialogs(), *state))
        return ExitFailed;
    const FilterConditions conditions = NormaliseFilterConditions(*rows);
    // When normalising leaves no complete condition, the screen's message is shown and the ledger
    // is not opened.
    if (!conditions.hasComplete()) {
        invocation.dialogs().inform(QStringLiteral("登録確認"), QStringLiteral("絞込の条件が設定されてません。　"));
        return ExitFailed;
    }
    // The ledger must open before the scan reads it.
    if (!invocation.ledgerOpens(*state))
        return ExitFailed;
    const FilterScanResult result = ScanForHits(*state, conditions);
    if (!result.ok) {
        PrintError(QStringLiteral("tev-cli filter: the ledger cannot be read: %1\n").arg(LedgerPath(state->setup)));
        return ExitFailed;
    }
    QString out;
    for (const int recordNo : result.hits)
        out += QString::number(recordNo) + u'\n';
    // The count line comes last, after one line per hit record number.
    out += QStringLiteral("hits: %1\n").arg(result.hits.size());
    PrintOut(out);
    return ExitSuccess;
}

// Used by export-ledger for --filter. Failures go through the dialogs or printMessage, and nothing
// in the result means the caller should exit with ExitFailed.
std::optional<QList<int>> FilterHitsOf(Invocation& invocation, AppState& state, FilterConditionRows rows)
{
    const FilterConditions conditions = NormaliseFilterConditions(rows);
    if (!conditions.hasComplete()) {
        invocation.dialogs().inform(QStringLiteral("登録確認"), QStringLiteral("絞込の条件が設定されてません。　"));
        return std::nullopt;
    }
    const FilterScanResult scan = ScanForHits(state, conditions);
    if (!scan.ok) {
        invocation.printMessage(QStringLiteral("the ledger cannot be read: %1").arg(LedgerPath(state.setup)));
        return std::nullopt;
    }
    return scan.hits;
}

// rows is reset first, so a value left by the caller never survives. No --filter at all returns
// true with rows empty. A --filter without a value, or with malformed conditions, returns false
// with error set.
bool TakeFilterOptions(QStringList& args, std::optional<FilterConditionRows>& rows, QString& error)
{
    QStringList filters;
    if (!TakeRepeatedOption(args, QStringLiteral("--filter"), filters)) {
        error = QStringLiteral("option --filter needs a value COL=WORD");
        return false;
    }
    rows.reset();
    if (filters.isEmpty())
        return true;
    rows = ParseFilterArguments(filters, &error);
    return rows.has_value();
}
