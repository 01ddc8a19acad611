/*
 * The command table of tev-cli, with the name lookup and usage text built from it. The table is a
 * function-local static built on the first call, so the pointers FindCommand returns into it stay
 * valid for the rest of the program. Its order is the order in which the usage text lists the
 * commands. Each entry pairs a name, a synopsis, a summary and the function that runs the command.
 */
#include "cli/command.h"
#include "cli/ledger_commands.h"

// command.h does not declare these run functions, so they are declared here for the table to point
// at.
int RunExportLedger(Invocation& invocation);
int RunExportSpec(Invocation& invocation);
int RunExportVocab(Invocation& invocation);
int RunMailLedger(Invocation& invocation);
int RunCheckShare(Invocation& invocation);
int RunLabels(Invocation& invocation);

const QList<Command>& CommandTable()
{
    // C++ builds a local static once, even when several threads call at the same time. Names must
    // stay unique, because FindCommand returns only the first entry that matches.
    static const QList<Command> table = {
        {QStringLiteral("info"), QString(), QStringLiteral("data folder, record count, capacity, start month, total stock value"),
         &RunInfo},
        {QStringLiteral("verify"), QString(),
         QStringLiteral("checks the ledger (length, record ends, cp932) and both settings files"), &RunVerify},
        {QStringLiteral("check-share"), QStringLiteral("[FOLDER]"),
         QStringLiteral("tries in the data folder (or FOLDER) the file calls shared data rely on: the lock, writing "
                        "in place, appending, syncing, replacing by rename; prints one line per step"),
         &RunCheckShare},
        {QStringLiteral("dump"), QStringLiteral("[--from N] [--count M]"),
         QStringLiteral("one tab-separated line per record"), &RunDump},
        {QStringLiteral("generate"), QStringLiteral("N [--seed S]"),
         QStringLiteral("appends N synthetic items (the same seed gives the same items)"), &RunGenerate},
        {QStringLiteral("filter"), QStringLiteral("COL=WORD [COL=WORD [COL=WORD]]"),
         QStringLiteral("the ledger screen's filter (COL 1, 2, 3, 4, 5 or 8): hit record numbers, then the count"), &RunFilter},
        {QStringLiteral("sort"), QString(), QStringLiteral("sorts the ledger by name and item number and commits it"), &RunSort},
        {QStringLiteral("delete"), QStringLiteral("N [N ...]"), QStringLiteral("removes records by number and commits"),
         &RunDelete},
        {QStringLiteral("recalc"), QString(), QStringLiteral("recomputes the total stock value"), &RunRecalc},
        {QStringLiteral("repair"), QString(),
         QStringLiteral("copies a damaged ledger into M在庫台帳 and writes its sound records back; prints what was left out"),
         &RunRepair},
        {QStringLiteral("rollover"), QStringLiteral("YYYY/MM"),
         QStringLiteral("starts the ledger year YYYY/MM, twelve months after the current start month: stocks into the "
                        "previous-year stock, months emptied, the old ledger kept in M在庫台帳; prints the copy's path"),
         &RunRollover},
        {QStringLiteral("export-ledger"), QStringLiteral("[--out FILE] [--filter COL=WORD ...]"),
         QStringLiteral("writes the ledger workbook, or that of the filter's hits (not opened), and prints its path"),
         &RunExportLedger},
        {QStringLiteral("export-vocab"), QStringLiteral("[--out FILE]"),
         QStringLiteral("writes the list-vocabulary workbook (not opened) and prints its path"), &RunExportVocab},
        {QStringLiteral("export-spec"), QStringLiteral("ITEMNO"),
         QStringLiteral("writes the item's specification workbook, kept and reused (not opened), and prints its path"),
         &RunExportSpec},
        {QStringLiteral("mail-ledger"), QString(),
         QStringLiteral("writes the ledger workbook and mails it to the registered recipients; prints its path and "
                        "the count"),
         &RunMailLedger},
        {QStringLiteral("labels"),
         QStringLiteral("[--filter COL=WORD ...] [ITEMNO ...] --out FILE.pdf [--layout 12|24|44] [--code barcode|qr|both] "
                        "[--place]"),
         QStringLiteral("item labels with a Code 128 barcode and/or a QR code of the item number, its name (and "
                        "storage place) on an A4 label sheet, as a PDF; of the items listed, the filter's hits, or "
                        "every item; prints the path, the count of labels and of pages"),
         &RunLabels},
        {QStringLiteral("move"), QStringLiteral("ITEMNO --month M (--in Q | --out Q) [--set]"),
         QStringLiteral("adds (or with --set replaces) a month's received or issued quantity, checks the stock, stores"),
         &RunMove},
        {QStringLiteral("import-items"), QStringLiteral("[FILE] [--check]"),
         QStringLiteral("imports the items of Mb在庫品INP (or FILE); --check only lists the problems"), &RunImportItems},
        {QStringLiteral("import-vocab"), QStringLiteral("[FILE] [--check]"),
         QStringLiteral("imports the word lists of Mb在庫品項目INP (or FILE); --check only lists the problems"),
         &RunImportVocab},
        {QStringLiteral("import-monthly"), QStringLiteral("[FILE] [--check]"),
         QStringLiteral("imports the monthly in/out totals of M在庫資料/Mb入出庫月報 (or FILE); --check writes nothing"),
         &RunImportMonthly},
    };
    // This is a reference to the static table, not a copy; callers may keep it and the addresses
    // of its entries.
    return table;
}

// This is a linear scan with an exact, case-sensitive comparison; "Dump" does not find "dump".
const Command* FindCommand(const QString& name)
{
    for (const Command& command : CommandTable())
        if (command.name == name)
            return &command;
    // Null means no command has that name, including the empty string.
    return nullptr;
}

QString UsageText()
{
    // The global options come before COMMAND and are shown here, not in any synopsis.
    QString text = QStringLiteral("usage: tev-cli [--client-folder DIR] [--password-file FILE] COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& command : CommandTable()) {
        // An empty synopsis prints the name alone, as in "info". Otherwise the name and synopsis
        // are joined by one space, as in "dump [--from N] [--count M]".
        const QString call = command.synopsis.isEmpty() ? command.name : command.name + u' ' + command.synopsis;
        // Each command takes two lines: the call indented two spaces, and the summary under it
        // indented six.
        text += QStringLiteral("  %1\n      %2\n").arg(call, command.summary);
    }
    // The exit codes listed here are the values of ExitStatus in command.h: success 0, failed 1,
    // usage 2.
    text += QStringLiteral("\n--client-folder DIR takes the place of the environment variable TEV_CLIENT_FOLDER.\n"
                           "With the login password switched on, the commands that change data ask for it at a\n"
                           "terminal (not shown) or read it from the first line of --password-file FILE.\n"
                           "Exit status: 0 success, 1 refused or failed, 2 bad usage.\n");
    return text;
}
