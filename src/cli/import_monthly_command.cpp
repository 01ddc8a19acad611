// import-monthly [FILE] [--check]: the monthly in/out totals of the daily workbook
// "M在庫資料/Mb入出庫月報" (or FILE) into the months of the ledger year. A total it cannot store
// (text, a date, a negative number, a second pair for the same item and month) or a first sheet
// that is hidden or not the one the workbook opens on refuses it (exit 1, nothing written). What
// the screen tells after the import (the unknown item where it stopped, items left with negative
// stock) goes to stderr and makes the exit status ExitImportedPastProblems, with the count of
// skipped pairs; --check computes the same, writes nothing and exits 1 when it found any of it.
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/import_input.h"
#include "core/excel_import/import_workbook_path.h"
#include "core/excel_import/monthly_import.h"
#include "core/storage/app_state.h"
#include "core/storage/shared_checks.h"

#include <QFileInfo>

namespace {

const QString CommandName = QStringLiteral("import-monthly");

// A message of the screens, its CR-joined lines one per console line.
void printMessage(const QString& text)
{
    QString lines = text;
    lines.replace(u'\r', u'\n');
    PrintError(QStringLiteral("tev-cli %1: %2\n").arg(CommandName, lines));
}

} // namespace

int RunImportMonthly(Invocation& invocation)
{
    QStringList args = invocation.args();
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    for (const QString& arg : args)
        if (arg.startsWith(u'-'))
            return invocation.usageError(QStringLiteral("unknown option %1").arg(arg));
    if (args.size() > 1)
        return invocation.usageError(QStringLiteral("import-monthly takes at most one workbook"));
    const QString file = args.isEmpty() ? QString() : QFileInfo(args.front()).absoluteFilePath();

    AppState* state = invocation.startUp(check ? Invocation::Access::Read : Invocation::Access::Change);
    if (!state)
        return ExitFailed;
    if (!CheckStopAll(invocation.dialogs(), *state))
        return ExitFailed;
    const QString path = file.isEmpty() ? DailyInOutWorkbookPath(state->setup) : file;
    const MonthlyImportResult result = ImportMonthlyWorkbook(
        invocation.dialogs(), *state, path, {}, check ? MonthlyImportWrite::CheckOnly : MonthlyImportWrite::Commit);
    if (check)
        PrintImportProblems(CommandName, result.sheet);
    if (const QString refusal = MonthlyImportRefusal(result, path); !refusal.isEmpty()) {
        printMessage(refusal);
        return ExitFailed;
    }
    if (!result.commit.ok()) {
        printMessage(CommitFailureMessage(result.commit.io));
        return ExitFailed;
    }
    if (const QString notes = MonthlyImportNotes(result); !notes.isEmpty())
        printMessage(notes);
    if (result.skipped > 0)
        PrintError(QStringLiteral("tev-cli %1: skipped: %2 (outside the ledger year or without item number)\n")
                       .arg(CommandName)
                       .arg(result.skipped));
    PrintOut(QStringLiteral("%1: %2\n").arg(check ? QStringLiteral("checked") : QStringLiteral("imported")).arg(result.applied));
    if (check)
        return result.sheet.isEmpty() && !result.hasNotes() ? ExitSuccess : ExitFailed;
    return result.hasNotes() ? ExitImportedPastProblems : ExitSuccess;
}
