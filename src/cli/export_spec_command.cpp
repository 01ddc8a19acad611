// export-spec ITEMNO: the item's specification workbook, made from the template the first time
// and reused afterwards, written but not opened.
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/workbook_export_report.h"
#include "core/excel_output/item_spec_workbook.h"
#include "core/ledger/column_captions.h"
#include "core/storage/app_state.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_file.h"

int RunExportSpec(Invocation& invocation)
{
    // The command takes exactly one argument, and an argument starting with "--" is refused so
    // that a mistyped option is not looked up as an item number.
    if (invocation.args().size() != 1 || invocation.args().front().startsWith(QStringLiteral("--")))
        return invocation.usageError(QStringLiteral("export-spec needs one item number"));
    const QString number = invocation.args().front();
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;
    RebuildColumnCaptions(state->setup);
    // The item-number table is rebuilt from the current state before FindItemNumber searches it.
    RebuildItemNumberTable(*state);
    const std::optional<int> recordNo = FindItemNumber(*state, number);
    if (!recordNo) {
        PrintError(QStringLiteral("tev-cli export-spec: no item has the number %1\n").arg(number));
        return ExitFailed;
    }
    ItemSpecContent content;
    {
        LedgerCloser closer(state->ledger);
        // A ledger that does not open and a record that cannot be read both leave record empty and
        // end with the same message.
        const std::optional<ItemRecord> record = OpenLedger(*state) ? ReadRecord(state->ledger, *recordNo) : std::nullopt;
        if (!record) {
            PrintError(QStringLiteral("tev-cli export-spec: record %1 cannot be read\n").arg(*recordNo));
            return ExitFailed;
        }
        content = ItemSpecContentOf(state->setup, *record);
    }
    const ItemSpecResult result = ExportItemSpecWorkbook(state->setup, nullptr, content);
    return ReportWorkbookExport(QStringLiteral("export-spec"), result.status, result.path);
}
