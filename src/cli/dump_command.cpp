// dump: the records as tab-separated lines (record number, text[0..11], received and issued
// quantities of columns 1..15).
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/console_output.h"
#include "cli/dump_line.h"
#include "core/storage/app_state.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

int RunDump(Invocation& invocation)
{
    // Both options take a value; anything left over as a positional argument is refused.
    const ParsedArguments parsed =
        ParseArguments(invocation.args(), {QStringLiteral("--from"), QStringLiteral("--count")});
    if (!parsed.error.isEmpty())
        return invocation.usageError(parsed.error);
    if (!parsed.positional.isEmpty())
        return invocation.usageError(QStringLiteral("unexpected argument %1").arg(parsed.positional.front()));
    qint64 from = 1;
    // Without --count the range runs to the end of the ledger, because no ledger holds more than
    // MaxRecords.
    qint64 count = LedgerFiles::MaxRecords;
    if (parsed.options.contains(QStringLiteral("--from"))) {
        const auto value = ParseWholeNumber(parsed.options.value(QStringLiteral("--from")), 1, 1'000'000'000);
        if (!value)
            return invocation.usageError(QStringLiteral("--from needs a record number of 1 or more"));
        from = *value;
    }
    if (parsed.options.contains(QStringLiteral("--count"))) {
        // A count of 0 is accepted and prints nothing, because last then falls below from.
        const auto value = ParseWholeNumber(parsed.options.value(QStringLiteral("--count")), 0, 1'000'000'000);
        if (!value)
            return invocation.usageError(QStringLiteral("--count needs a whole number of 0 or more"));
        count = *value;
    }
    AppState* state = invocation.startUp();
    if (!state)
        return ExitFailed;

    // closer is declared before OpenLedger, so it is already in place on every return after the
    // open.
    LedgerCloser closer(state->ledger);
    if (const IoResult opened = OpenLedger(*state); !opened) {
        invocation.printMessage(LedgerOpenFailureMessage(opened));
        return ExitFailed;
    }
    // With 100 records, "--from 95 --count 10" gives last = min(100, 104) = 100, and "--from 101"
    // gives last 100 < 101, so the command exits 0 without printing. Both bounds stay at or below
    // 1'000'000'000, so the sum cannot overflow qint64.
    const qint64 last = std::min<qint64>(state->ledger.RecordCount, from + count - 1);
    if (from > last)
        return ExitSuccess;

    QByteArray buffer;
    constexpr qsizetype FlushBytes = 1 << 20;
    // The narrowing to int holds because from does not exceed last here, and last does not exceed
    // the record count.
    const bool read = ScanLedger(*state, static_cast<int>(from), static_cast<int>(last),
                                 [&](int n, const ItemRecord& record) {
                                     buffer += DumpLine(n, record).toUtf8();
                                     // Once the buffer reaches 1 MiB it is written and cleared, so
                                     // a large ledger is printed in pieces instead of as one
                                     // string.
                                     if (buffer.size() >= FlushBytes) {
                                         PrintOutBytes(buffer);
                                         buffer.clear();
                                     }
                                 });
    // The rest of the buffer goes out even after a failed scan, so the lines read before the
    // failure are still printed.
    PrintOutBytes(buffer);
    if (!read) {
        PrintError(QStringLiteral("tev-cli dump: the ledger cannot be read: %1\n").arg(LedgerPath(state->setup)));
        return ExitFailed;
    }
    return ExitSuccess;
}
