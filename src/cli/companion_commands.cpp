// The commands tev-cli hands to its companion tev-cli-full (cli/companion.h): in tev-cli they only
// pass the command line on; tev-cli-full has the real ones. They are those that need more than
// the ledger's own files: the workbooks (zip, XML, the legacy .xls reader and, through libzip,
// libcrypto), the label drawing (Qt Gui, libzint) and the mail (libcurl).
#include "cli/command.h"
#include "cli/companion.h"

int RunExportLedger(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunExportSpec(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunExportVocab(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunImportItems(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunImportVocab(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunImportMonthly(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunLabels(Invocation& invocation)
{
    return RunInCompanion(invocation);
}

int RunMailLedger(Invocation& invocation)
{
    return RunInCompanion(invocation);
}
