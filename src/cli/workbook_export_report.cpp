/*
 * Turns the outcome of a workbook export into the command's exit code: a failed ledger read is
 * reported first and ends the run, then a failed workbook status; only when both pass is the path
 * printed.
 */
#include "cli/workbook_export_report.h"

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/excel_output/excel_error_report.h"
#include "core/storage/ledger_file.h"

int ReportWorkbookExport(const QString& command, const WorkbookStatus& status, const QString& path,
                         const IoResult* ledger)
{
    if (ledger && !*ledger) {
        // Each CR in the message becomes a newline so the console shows its lines apart.
        PrintError(QStringLiteral("tev-cli %1: %2\n").arg(command, LedgerOpenFailureMessage(*ledger).replace(u'\r', u'\n')));
        return ExitFailed;
    }
    if (!status) {
        const ExcelErrorMessage message = ExcelErrorText(status.error);
        PrintError(QStringLiteral("tev-cli %1: %2: %3\n").arg(command, message.title, message.text));
        return ExitFailed;
    }
    PrintOut(path + u'\n');
    return ExitSuccess;
}
