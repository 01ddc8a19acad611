/*
 * Does the part of loading the menu that draws nothing. RunStartupSequence fills the setup from
 * the computer name and the settings files, settles the data folder and any half-done rollover,
 * and prepares a separate data folder. ApplyLoginPasswordRule turns the shared password line into
 * the session's requirement.
 */
#include "core/menu/startup.h"

#include "core/settings/data_folder_settle.h"
#include "core/settings/mail_address_file.h"
#include "core/menu/menu_session.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"

#include <QDir>
#include <QSysInfo>

QString ReadPcName()
{
    const QString name = qEnvironmentVariable("COMPUTERNAME");
    // An empty COMPUTERNAME is treated the same as an unset one.
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

namespace {

// A year rollover that another start (or another PC) left half done is finished or undone before
// anything else reads the start month.
void settleHalfDoneRollover(Dialogs& dialogs, AppState& state)
{
    const RolloverSettlement settled = SettleHalfDoneRolloverNow(dialogs, state);
    if (const QString text = RolloverSettlementMessage(settled); !text.isEmpty())
        dialogs.inform(settled.io ? QStringLiteral("登録確認") : QStringLiteral("異常確認"), text);
}

} // namespace

void RunStartupSequence(Dialogs& dialogs, AppState& state)
{
    state.setup.PcName = ReadPcName();
    ReadClientSettings(state.setup);
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    ReadClientSettings(state.setup);
    SettleDataFolder(dialogs, state);
    ReadSharedSettingsOrRecover(dialogs, state);
    settleHalfDoneRollover(dialogs, state);
    ReadMailAddressTable(state.setup);
    // Preparation runs only for a data folder that is named, differs from the client folder and
    // exists.
    if (state.setup.DataFolder != state.setup.ClientFolder && !state.setup.DataFolder.isEmpty() && QDir(state.setup.DataFolder).exists())
        PrepareDataEnvironment(dialogs, state);
}

bool ApplyLoginPasswordRule(const ClientSetup& setup, MenuSession& menu)
{
    if (setup.SharedSettings[SharedLine::LoginPassword] == QStringLiteral("1")) {
        // On a return to the menu the panel is not shown again, and PasswordRequired keeps its
        // earlier value.
        if (!menu.MenuShownBefore) {
            menu.PasswordRequired = true;
            return true;
        }
        return false;
    }
    menu.PasswordRequired = false;
    return false;
}
