#include "core/menu/menu_actions.h"

#include "core/menu/login_password.h"
#include "core/menu/menu_rules.h"
#include "core/menu/menu_session.h"
#include "core/menu/menu_texts.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/folder_check.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"

namespace {

const QString Confirm = QStringLiteral("登録確認");
const QString Administration = QStringLiteral("管理確認");

bool yes(Dialogs& dialogs, const QString& text)
{
    return dialogs.ask(Confirm, text) == Dialogs::Answer::Yes;
}

// Stores the stop flag and who set it; the other lines stay as other clients left them. A failure
// is told and memory takes the stop as the file holds it: false.
bool storeStop(Dialogs& dialogs, ClientSetup& setup, bool stopped)
{
    const IoResult stored
        = ChangeSharedSettings(dialogs, setup,
                               {{SharedLine::StopAll, stopped ? QStringLiteral("1") : QStringLiteral("0")},
                                {SharedLine::StopSetBy, stopped ? setup.PcName : QString()}});
    if (stored)
        return true;
    dialogs.inform(SettingNotSavedTitle(), SettingNotSavedMessage(stored));
    // A file that cannot be read either leaves memory as it was, which the failed change kept.
    (void)ReadSharedSettings(setup);
    return false;
}

// Rights are switched on only by someone who knows the login password, when the folder has one:
// otherwise anyone at a menu could make this client an administrator and switch the password off
// or release the stop of all clients. The switch is read from the file, as another client may
// have set it since this menu loaded.
bool mayBecomeAdministrator(Dialogs& dialogs, AppState& state)
{
    ReadSharedSettingsOrRecover(dialogs, state);
    if (!IsSwitchOn(state.setup, OptionSwitch::LoginPassword))
        return true;
    switch (ConfirmLoginPassword(dialogs, state.setup, QStringLiteral("管理者権限を設定するには、ログインパスワードを入力してください。"))) {
    case PasswordConfirmation::Accepted:
        return true;
    case PasswordConfirmation::Cancelled:
        return false;
    case PasswordConfirmation::Refused:
        dialogs.inform(Administration,
                             joinLines({QStringLiteral("パスワードが") + QString::number(LoginPasswordAttempts)
                                            + QStringLiteral("回違いました。"),
                                        QStringLiteral("管理者権限は設定されません。")}));
        return false;
    }
    return false;
}

// Writes the rights (and, switching them on, view-only off). A failure is told and memory keeps
// both lines as they were: false.
bool setAdministratorRights(Dialogs& dialogs, ClientSetup& setup, bool on)
{
    const QString rightsBefore = setup.ClientSettings[ClientLine::Administrator];
    const QString viewOnlyBefore = setup.ClientSettings[ClientLine::ViewOnly];
    setup.ClientSettings[ClientLine::Administrator] = on ? QStringLiteral("1") : QStringLiteral("0");
    if (on)
        setup.ClientSettings[ClientLine::ViewOnly] = QStringLiteral("0");
    const IoResult written = WriteClientSettings(setup);
    if (written)
        return true;
    setup.ClientSettings[ClientLine::Administrator] = rightsBefore;
    setup.ClientSettings[ClientLine::ViewOnly] = viewOnlyBefore;
    dialogs.inform(SettingNotSavedTitle(), SettingNotSavedMessage(written));
    return false;
}

} // namespace

bool MayOpenFromMenu(Dialogs& dialogs, AppState& state, const MenuSession& menu, MenuTarget target)
{
    if (target != MenuTarget::CommonDocuments) {
        ReadSharedSettingsOrRecover(dialogs, state);
        if (target == MenuTarget::Import && ReadNumber(state.setup.ClientSettings[ClientLine::ViewOnly]) != 0) {
            dialogs.inform(Confirm, QStringLiteral("当クライアントはインポート操作は出来ません。"));
            return false;
        }
        if (ReadFlag(state.setup.SharedSettings[SharedLine::StopAll])
            && !ReadFlag(state.setup.ClientSettings[ClientLine::Administrator])) {
            dialogs.inform(Administration, QStringLiteral(" 管理者権限で全クライアントサーバ使用禁止中です。"));
            return false;
        }
    }
    if (RefuseUntilLoggedIn(dialogs, menu))
        return false;
    // The screens that work on the data need a data folder they can use; the settings screen
    // opens all the same, since that is where the folder is set.
    if (target == MenuTarget::Ledger || target == MenuTarget::Import) {
        if (const QString problem = DataFolderProblemMessage(state.setup, false); !problem.isEmpty()) {
            dialogs.inform(QStringLiteral("異常確認"), problem);
            return false;
        }
    }
    return true;
}

bool IsStopSetHere(const ClientSetup& setup)
{
    const QString& setBy = setup.SharedSettings[SharedLine::StopSetBy];
    return ReadFlag(setup.SharedSettings[SharedLine::StopAll]) && !setBy.isEmpty() && setBy == setup.PcName;
}

AdministratorChange ToggleAdministrator(Dialogs& dialogs, AppState& state, const MenuSession& menu)
{
    const QString question = QStringLiteral("管理者権限設定　　　はい＝有(ピンク）　　いいえ＝無（白）　　") + u'\r'
        + QStringLiteral("　はいで初期設定・項目リスト数の設定の機能SWを表示　");
    if (yes(dialogs, question)) {
        ReadClientSettings(state.setup);
        if (HasAdministratorRights(state.setup)) {
            // Nothing to prove, but a Yes also switches view-only off: an administrator's setting.
            if (RefuseUntilLoggedIn(dialogs, menu))
                return AdministratorChange::Unchanged;
        } else if (!mayBecomeAdministrator(dialogs, state)) {
            return AdministratorChange::Refused;
        }
        if (!setAdministratorRights(dialogs, state.setup, true))
            return AdministratorChange::Unchanged;
        return AdministratorChange::On;
    }

    ReadSharedSettingsOrRecover(dialogs, state); // the stop may have been released elsewhere meanwhile
    if (!IsStopSetHere(state.setup)) {
        ReadClientSettings(state.setup);
        if (!setAdministratorRights(dialogs, state.setup, false))
            return AdministratorChange::Unchanged;
        return AdministratorChange::Off;
    }
    if (RefuseUntilLoggedIn(dialogs, menu))
        return AdministratorChange::Unchanged;
    const QString release = QStringLiteral("当クライアントで、サーバー停止の設定を行ってます。　") + u'\r'
        + QStringLiteral("　サーバー停止を解除し管理権限を無しにしますか？　");
    if (!yes(dialogs, release))
        return AdministratorChange::Unchanged;
    if (!setAdministratorRights(dialogs, state.setup, false))
        return AdministratorChange::Unchanged;
    if (!storeStop(dialogs, state.setup, false))
        return AdministratorChange::Off;
    return AdministratorChange::OffAndRelease;
}

std::optional<bool> ToggleStopAll(Dialogs& dialogs, ClientSetup& setup, const MenuSession& menu)
{
    if (!HasAdministratorRights(setup)) {
        dialogs.inform(QStringLiteral("確認"),
                             QStringLiteral("管理者権限有りパソコンしかクライアント中止・解除の設定はできません。"));
        return std::nullopt;
    }
    if (RefuseUntilLoggedIn(dialogs, menu))
        return std::nullopt;
    const bool stop = yes(dialogs, joinLines({QStringLiteral("管理者権限で全クライアントのデータサーバ―使用停止設定"),
                                              QStringLiteral("はい（ピンク）で全クライアントサーバー使用停止"),
                                              QStringLiteral("　※但し当管理者権限パソコンのみ通常通り使えます。"),
                                              QStringLiteral("いいえ（白）で制限解除、使用可能状態になります。"),
                                              QStringLiteral("　※解除設定は管理者権限設定パソコンで使用禁止にした"),
                                              QStringLiteral("　　パソコンでしか解除できません。"),
                                              QStringLiteral("　　他の管理者権限設定パソコンも解除できません。")}));
    if (!storeStop(dialogs, setup, stop))
        return std::nullopt;
    if (const IoResult written = WriteClientSettings(setup); !written)
        dialogs.inform(SettingNotSavedTitle(), SettingNotSavedMessage(written));
    return stop;
}

bool ReleaseStopAll(Dialogs& dialogs, ClientSetup& setup, const MenuSession& menu)
{
    if (!HasAdministratorRights(setup) || RefuseUntilLoggedIn(dialogs, menu))
        return false;
    if (!yes(dialogs, QStringLiteral("隠しコマンド：管理者権限で全クライアント停止解除設定") + u'\r'
                          + QStringLiteral("全クライアント停止を解除します。")))
        return false;
    return storeStop(dialogs, setup, false);
}
