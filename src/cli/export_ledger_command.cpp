// export-ledger [--out FILE] [--filter COL=WORD …]: the ledger workbook, written but not opened;
// with filter conditions it holds the items the ledger screen's filter finds, in ledger order.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/ledger_commands.h"
#include "cli/workbook_export_report.h"
#include "core/excel_output/ledger_workbook.h"
#include "core/ledger/column_captions.h"
#include "core/ledger/filter_scan.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_file.h"

#include <QFileInfo>


int RunExportLedger(Invocation& invocation)
{
    // TakeFilterOptions works on this copy and takes the --filter values out of it, leaving only
    // --out and stray arguments for ParseArguments.
    QStringList args = invocation.args();
    std::optional<FilterConditionRows> rows;
    QString error;
    if (!TakeFilterOptions(args, rows, error))
        return invocation.usageError(error);
    const ParsedArguments parsed = ParseArguments(args, {QStringLiteral("--out")});
    if (!parsed.error.isEmpty())
        return invocation.usageError(parsed.error);
    if (!parsed.positional.isEmpty())
        return invocation.usageError(QStringLiteral("export-ledger takes no positional arguments"));
    QString out = parsed.options.value(QStringLiteral("--out"));
    // The path is made absolute while parsing; an empty --out is passed on empty.
    if (!out.isEmpty())
        out = QFileInfo(out).absoluteFilePath();
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;
    // The column captions are rebuilt from the settings before anything is exported.
    RebuildColumnCaptions(state->setup);

    QList<int> hits;
    // Without --filter, no hit list is passed and the whole ledger is exported. With --filter, the
    // hit list is passed even when it is empty, so a filter that finds nothing is not taken as no
    // filter.
    if (rows) {
        const std::optional<QList<int>> found = FilterHitsOf(invocation, *state, *rows);
        if (!found)
            return ExitFailed;
        hits = *found;
    }
    const LedgerWorkbookResult result = ExportLedgerWorkbook(*state, nullptr, out, rows ? &hits : nullptr);
    // result.ledger is handed to the report along with the status and the path.
    return ReportWorkbookExport(QStringLiteral("export-ledger"), result.status, result.path, &result.ledger);
}
