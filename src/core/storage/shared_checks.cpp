/*
 * Screen-level guards over the settings: one ends the program when all clients are stopped, and
 * the other refuses changes on a view-only client.
 */
#include "core/storage/shared_checks.h"

#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_files.h"

bool CheckStopAll(Dialogs& dialogs, AppState& state)
{
    // The settings are re-read first so that a stop set by another client since the last read is
    // seen.
    ReadSharedSettingsOrRecover(dialogs, state);
    if (ReadFlag(state.setup.SharedSettings[SharedLine::StopAll])
        && !ReadFlag(state.setup.ClientSettings[ClientLine::Administrator])) {
        dialogs.inform(QStringLiteral("管理確認"), QStringLiteral(" 管理者権限で全クライアントサーバが停止設定されました。 ")
                                                   + u'\r' + QStringLiteral(" ソフトを停止します。 "));
        state.requestEnd();
        return false;
    }
    return true;
}

QString ViewOnlyRefusalMessage()
{
    return QStringLiteral("当クライアントは確認のみの設定です。") + u'\r' + QStringLiteral("登録・訂正は出来ません。");
}

bool RefuseWhenViewOnly(Dialogs& dialogs, const SettingsLines& clientSettings)
{
    // Returning false lets the caller go on with the change.
    if (!ReadFlag(clientSettings[ClientLine::ViewOnly]))
        return false;
    dialogs.inform(QStringLiteral("登録確認"), ViewOnlyRefusalMessage());
    return true;
}
