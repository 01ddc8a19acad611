#pragma once
// What import-items and import-vocab share: the arguments [FILE] [--check], the workbook they
// read (FILE, or the import workbook of that name in the import folder) and the problem lines.
#include "core/excel_import/import_problems.h"

#include <QString>
#include <optional>

class Invocation;
struct AppState;
struct WorkbookStatus;

// The exit status of an import that wrote its data but went on past problems it listed (cut
// texts, duplicate item numbers, items over capacity, an unknown item where the monthly import
// stopped, …): not 0, so that a scheduled run notices.
constexpr int ExitImportedPastProblems = 3;

struct ImportArguments {
    QString file;       // absolute; empty: the workbook in the import folder
    bool check = false; // only report the problems, write nothing
};

// Nothing (the usage error already printed, `exitStatus` set) when the arguments are malformed.
std::optional<ImportArguments> ParseImportArguments(const Invocation& invocation, int& exitStatus);

// The workbook to read: FILE, or the import workbook `xlsName` of the import folder. Empty after
// printing why when no import folder is set.
QString ImportInputPath(const QString& command, const AppState& state, const ImportArguments& arguments,
                        const QString& xlsName);

// After reading: prints the problems the check found; false after printing why when the
// workbook could not be read or holds values the import cannot store (nothing is written). An
// import (not `check`) also refuses a sheet problem that only a user on the screen may accept.
bool ImportInputReadable(const QString& command, const WorkbookStatus& status, const QString& path,
                         const QList<ImportProblem>& problems, bool check);

// A message of the screens on stderr, its CR-joined lines as separate lines.
void PrintImportMessage(const QString& command, const QString& text);

// One stderr line per problem, "tev-cli COMMAND: 行 9 F列：…".
void PrintImportProblems(const QString& command, const QList<ImportProblem>& problems);
