// repair: damaged shared settings, then a damaged ledger, are copied under a dated name into
// "M在庫台帳" and what can be read of them is written back; what was left out or set to a default
// is printed. The settings come first: the ledger's lock settles a half-done year rollover, which
// writes the start month into them.
#include "cli/command.h"
#include "cli/console_output.h"
#include "core/ledger/ledger_repair.h"
#include "core/storage/app_state.h"
#include "core/storage/settings_repair.h"
#include "core/storage/shared_checks.h"

#include <QDateTime>

int RunRepair(Invocation& invocation)
{
    if (!invocation.args().isEmpty())
        return invocation.usageError(QStringLiteral("repair takes no arguments"));
    AppState* state = invocation.startUp(Invocation::Access::Change);
    if (!state)
        return ExitFailed;
    if (!CheckStopAll(invocation.dialogs(), *state))
        return ExitFailed;
    const auto printLines = [](const QString& report) {
        QString out;
        for (const QString& line : report.split(u'\r'))
            out += line.trimmed() + u'\n';
        PrintOut(out);
    };
    const SettingsRepairResult settings =
        RepairSharedSettings(invocation.dialogs(), state->setup, QDateTime::currentDateTime());
    if (!settings.io) {
        invocation.printMessage(SettingsRepairReport(settings));
        return ExitFailed;
    }
    if (settings.wasDamaged)
        printLines(SettingsRepairReport(settings));

    const RepairResult result = RepairLedger(invocation.dialogs(), *state, QDateTime::currentDateTime());
    if (!result.io) {
        invocation.printMessage(RepairReport(result));
        return ExitFailed;
    }
    printLines(RepairReport(result));
    if (result.wasDamaged)
        PrintOut(QStringLiteral("records: %1\n").arg(result.recordsKept));
    return ExitSuccess;
}
