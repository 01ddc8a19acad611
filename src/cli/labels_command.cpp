// labels [--filter COL=WORD …] [ITEMNO …] --out FILE.pdf [--layout 12|24|44] [--code barcode|qr|both]
// [--place]: item labels as a PDF, of the listed items, of the filter's hits, or of every item.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/ledger_commands.h"
#include "core/ledger/filter_scan.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/file_error.h"
#include "core/storage/ledger_file.h"
#include "labels/label_items.h"
#include "labels/label_pdf.h"

#include <QFileInfo>
#include <algorithm>

// The filter options and --place are taken out of the arguments before ParseArguments runs, so
// what is left as positional are item numbers. Every usage check comes before startUp, so a wrong
// option touches no data.
int RunLabels(Invocation& invocation)
{
    QStringList args = invocation.args();
    std::optional<FilterConditionRows> rows;
    QString error;
    if (!TakeFilterOptions(args, rows, error))
        return invocation.usageError(error);
    const bool withPlace = TakeFlag(args, QStringLiteral("--place"));
    const ParsedArguments parsed =
        ParseArguments(args, {QStringLiteral("--out"), QStringLiteral("--layout"), QStringLiteral("--code")});
    if (!parsed.error.isEmpty())
        return invocation.usageError(parsed.error);
    const QString out = parsed.options.value(QStringLiteral("--out"));
    if (out.isEmpty())
        return invocation.usageError(QStringLiteral("labels needs --out FILE.pdf"));
    // The layout defaults to 24; "30" passes the 1..99 number check, but LabelSheetOfLayout gives
    // no sheet for it, which ends in the usage error.
    const std::optional<qint64> layout = ParseWholeNumber(parsed.options.value(QStringLiteral("--layout"), QStringLiteral("24")), 1, 99);
    const std::optional<LabelSheet> sheet = layout ? LabelSheetOfLayout(int(*layout)) : std::nullopt;
    if (!sheet)
        return invocation.usageError(QStringLiteral("--layout is 12, 24 or 44"));
    const QString code = parsed.options.value(QStringLiteral("--code"), QStringLiteral("both"));
    LabelOptions options{*sheet, LabelCodes::Both, withPlace};
    if (code == QStringLiteral("barcode"))
        options.codes = LabelCodes::Barcode;
    else if (code == QStringLiteral("qr"))
        options.codes = LabelCodes::Qr;
    else if (code != QStringLiteral("both"))
        return invocation.usageError(QStringLiteral("--code is barcode, qr or both"));

    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;
    QList<int> records;
    if (rows) {
        // The filter hits are record numbers, counted from 1 in ledger order.
        const std::optional<QList<int>> found = FilterHitsOf(invocation, *state, *rows);
        if (!found)
            return ExitFailed;
        records = *found;
    }
    // A ledger that will not open fails here with the open failure message; the block below then
    // reads records 1..RecordCount, so ledger[n - 1] is record n.
    if (!invocation.ledgerOpens(*state))
        return ExitFailed;
    QList<LabelItem> ledger;
    {
        LedgerCloser closer(state->ledger);
        const IoResult opened = OpenLedger(*state);
        if (!opened || !ScanLedger(*state, 1, state->ledger.RecordCount,
                                   [&ledger](int, const ItemRecord& record) { ledger.append(LabelItemOf(record)); })) {
            invocation.printMessage(QStringLiteral("the ledger cannot be read: %1").arg(LedgerPath(state->setup)));
            return ExitFailed;
        }
    }
    QList<LabelItem> items;
    // Record numbers outside 1..ledger size are skipped.
    for (int n : std::as_const(records))
        if (n >= 1 && n <= ledger.size())
            items.append(ledger[n - 1]);
    // Each number takes the first item that matches; one unknown number ends the command before
    // any PDF is written. Filter hits come first and the listed numbers follow, duplicates kept:
    // hits 2 and 5 plus "A1" give labels for records 2, 5, then A1.
    for (const QString& number : parsed.positional) {
        const auto found = std::find_if(ledger.begin(), ledger.end(),
                                        [&number](const LabelItem& item) { return item.number == number; });
        if (found == ledger.end()) {
            invocation.printMessage(QStringLiteral("no item has the number %1").arg(number));
            return ExitFailed;
        }
        items.append(*found);
    }
    // With no filter and no numbers every item gets a label; a filter that finds nothing leaves
    // the list empty and ends in "no items to label".
    if (!rows && parsed.positional.isEmpty())
        items = ledger;
    if (items.isEmpty()) {
        invocation.printMessage(QStringLiteral("no items to label"));
        return ExitFailed;
    }

    // The absolute path is what is written and printed on the first line of the output.
    const QString path = QFileInfo(out).absoluteFilePath();
    const LabelRun run = WriteLabelsPdf(path, items, options);
    if (!run.io) {
        invocation.printMessage(QStringLiteral("the labels were not written: %1\n%2")
                                    .arg(DescribeFileError(ClassifyFileError(run.io.errorCode, run.io.path)), path));
        return ExitFailed;
    }
    // Numbers that were printed as a QR code are only warned about; the command still succeeds.
    for (const QString& number : run.qrInstead)
        PrintError(QStringLiteral("tev-cli labels: %1 has characters a barcode cannot hold: printed as a QR code\n").arg(number));
    PrintOut(QStringLiteral("%1\nlabels: %2\npages: %3\n").arg(path).arg(items.size()).arg(run.pages));
    return ExitSuccess;
}
