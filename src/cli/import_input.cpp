/*
 * Shared steps of the import commands: reading the [FILE] [--check] arguments, choosing the
 * workbook to read, and deciding after the read whether the import may go on. Callers call
 * ParseImportArguments before startUp, then ImportInputPath once the settings are loaded, then
 * ImportInputReadable with the status and problems their reader returned. Every refusal is printed
 * here as a "tev-cli COMMAND: …" line on stderr, so callers only return ExitFailed.
 */
#include "cli/import_input.h"

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "core/excel_import/import_workbook_path.h"
#include "core/storage/app_state.h"
#include "core/workbook/workbook_errors.h"

#include <QFileInfo>

void PrintImportMessage(const QString& command, const QString& text)
{
    // text is copied before the CR replacement, so the caller's string is left unchanged.
    PrintError(QStringLiteral("tev-cli %1: %2\n").arg(command, QString(text).replace(u'\r', u'\n')));
}

std::optional<ImportArguments> ParseImportArguments(const Invocation& invocation, int& exitStatus)
{
    QStringList args = invocation.args();
    ImportArguments parsed;
    // Every --check is removed, wherever and however often it appears, before the rest is parsed;
    // ParseArguments is then given no options to accept.
    parsed.check = args.removeAll(QStringLiteral("--check")) > 0;
    const ParsedArguments split = ParseArguments(args, {});
    QString error = split.error;
    // The count error is set only when parsing found none, so the first error is the one shown.
    if (error.isEmpty() && split.positional.size() > 1)
        error = invocation.commandName() + QStringLiteral(" takes at most one workbook");
    if (!error.isEmpty()) {
        exitStatus = invocation.usageError(error);
        return std::nullopt;
    }
    if (!split.positional.isEmpty())
        parsed.file = QFileInfo(split.positional.front()).absoluteFilePath();
    return parsed;
}

QString ImportInputPath(const QString& command, const AppState& state, const ImportArguments& arguments,
                        const QString& xlsName)
{
    // An explicit FILE takes precedence over the import folder.
    if (!arguments.file.isEmpty())
        return arguments.file;
    const QString folder = ImportFolderPath(state.setup);
    if (folder.isEmpty()) {
        PrintImportMessage(command, QStringLiteral("インポート元のフォルダーが設定されてません。"));
        return QString();
    }
    return FindImportWorkbook(folder, xlsName);
}

bool ImportInputReadable(const QString& command, const WorkbookStatus& status, const QString& path,
                         const QList<ImportProblem>& problems, bool check)
{
    if (!status) {
        PrintImportMessage(command, ImportWorkbookFailureMessage(status, path));
        return false;
    }
    PrintImportProblems(command, problems);
    // The problems are printed before any refusal. Values the import cannot store refuse both an
    // import and a check, while a sheet problem that needs confirmation refuses only a real
    // import, because a check writes nothing.
    if (ImportIsRefused(problems)) {
        PrintImportMessage(command, ImportRefusalMessage(problems));
        return false;
    }
    if (!check && ImportNeedsConfirmation(problems)) {
        PrintImportMessage(command, ImportSheetRefusalMessage(problems));
        return false;
    }
    return true;
}

void PrintImportProblems(const QString& command, const QList<ImportProblem>& problems)
{
    for (const ImportProblem& problem : problems)
        PrintImportMessage(command, ImportProblemLine(problem));
}
