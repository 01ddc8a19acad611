/*
 * Turns a click on a menu option switch into a stored setting. ToggleOptionSwitch checks the login
 * gate for the administrator-only switches, asks the switch's question and sets up the login
 * password when that switch goes on. It then reads again the settings file that holds the line and
 * writes the new value through storeSwitch. Shared lines go through ChangeSharedSettings; client
 * lines are written directly and rolled back on failure. Only the login password switch touches
 * MenuSession and EditPending afterwards. SetLogoOffset writes a client line in the same way,
 * outside the switch table.
 */
#include "core/menu/option_switches.h"

#include "core/menu/login_password.h"
#include "core/menu/menu_session.h"
#include "core/menu/menu_texts.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"

namespace {

// The last line of the questions of the four shared feature switches: monthly import, decimals,
// start of use and common documents.
const QString YesAddsNoRemoves = QStringLiteral("　はい（ピンク）で機能追加　　いいえ（白）機能無し");

void readSettingsOf(Dialogs& dialogs, AppState& state, const OptionSwitchLine& line)
{
    // Only the file that holds this switch's line is read again. The shared read may show its
    // recovery dialogue.
    if (line.shared)
        ReadSharedSettingsOrRecover(dialogs, state);
    else
        ReadClientSettings(state.setup);
}

// Writes the switch's line. On a failure memory keeps the line as it was read from the file just
// before (a failed shared change leaves memory as it was).
IoResult storeSwitch(ClientSetup& setup, const OptionSwitchLine& line, Dialogs& dialogs, bool on)
{
    // The stored form is always "1" or "0". IsSwitchOn reads these back as on and off for every
    // switch, including the exact-text login password test.
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    if (line.shared)
        return ChangeSharedSettings(dialogs, setup, {{line.line, value}});
    // The old value is kept so that a failed write can put the line back, leaving memory matching
    // the file.
    const QString before = setup.ClientSettings[line.line];
    setup.ClientSettings[line.line] = value;
    const IoResult written = WriteClientSettings(setup);
    if (!written)
        setup.ClientSettings[line.line] = before;
    return written;
}

// Yes: the administrator sets the password first; the switch goes on only once it is stored.
bool setLoginPasswordOn(Dialogs& dialogs, ClientSetup& setup)
{
    const std::optional<QString> password = AskNewLoginPassword(dialogs);
    if (!password)
        return false;
    // The password is stored before the switch line is written. A storage failure names the path
    // and leaves the switch untouched.
    if (const IoResult stored = StoreLoginPassword(setup, *password); !stored) {
        dialogs.inform(QStringLiteral("異常確認"),
                             joinLines({stored.path, QStringLiteral("ログインパスワードを保存できませんでした。")}));
        return false;
    }
    return true;
}

} // namespace

QString OptionSwitchQuestion(const ClientSetup& setup, OptionSwitch id)
{
    switch (id) {
    case OptionSwitch::Logo:
        return joinLines({QStringLiteral("ユーザーロゴをメニュー画面右上隅に表示"),
                          QStringLiteral("　はい（ピンク）で表示　　いいえ（白）非表示"),
                          QStringLiteral("ｃ：\\VORN設備管理\\設備画像フォルダに"),
                          QStringLiteral("　ロゴ画像があることが必要です。　"),
                          QStringLiteral("　画像サイズはピクセル　横80Pixel 　縦が56Pixel程度で"),
                          QStringLiteral("　ファイル名は　yuuza.jpg　で登録してください。")});
    case OptionSwitch::TemplatePlacement:
        return joinLines({QStringLiteral("※原本Excelフォルダー配置　"),
                          QStringLiteral("　クライアントパソコン側　はい（ピンク）　※標準"),
                          QStringLiteral("　データフォルダー側　　　いいえ（白）　"),
                          QStringLiteral("※現在のExcel原本ホルダー配置は以下の通りです。"), setup.ClientFolder, QString(),
                          QStringLiteral("※注意　"),
                          QStringLiteral("　いいえ（白）を選択した場合、複数のクライアントパソコンから"),
                          QStringLiteral("　一斉にExcel出力するとExcel上のエラーが　生じます。"),
                          QStringLiteral("　この場合、Excel設定で「共通ブック」にすると解消できることもあります。"),
                          QStringLiteral("　Microsoft Office設定参照 ")});
    case OptionSwitch::HideExplanations:
        return joinLines({QStringLiteral("画面の説明コマンドの表示、非表示設定"),
                          QStringLiteral("ソフト内の説明コマンドが全て表示　いいえ（白）"),
                          QStringLiteral("はい（ピンク）で全て非表示になります。 "),
                          QStringLiteral("※当クライアントのみ有効　機能はクライアント個別")});
    case OptionSwitch::ViewOnly:
        return joinLines({QStringLiteral(" ユーザー特殊機能"), QStringLiteral("　情報履歴の登録・訂正が出来ない機能設定　"),
                          QStringLiteral("　データ確認とExce出力のみでデータ登録・修正が出来ません。　"),
                          QStringLiteral("　機能有り＝はい（ピンク）　"), QStringLiteral("　機能無し＝いいえ（白）　"),
                          QStringLiteral("　　※当クライアント個別設定")});
    case OptionSwitch::MonthlyImport:
        return joinLines({QStringLiteral("在庫品月毎Excelインポート機能を追加します。"),
                          QStringLiteral("日毎入出庫Execlに書き込まれた月毎合計入出庫値をインポートします。"),
                          YesAddsNoRemoves});
    case OptionSwitch::Decimals:
        return joinLines({QStringLiteral("在庫の小数点以下対応機能"),
                          QStringLiteral("　在庫品小数点以下の入力、画面表示を可能とします。"), YesAddsNoRemoves});
    case OptionSwitch::StartOfUse:
        return joinLines({QStringLiteral("在庫品使用開始年月枠を追加表示"), QStringLiteral("　循環在庫等の使用開始機能を追加します。"),
                          QStringLiteral("　在庫管理の循環在庫品の開始年月設定機能"), YesAddsNoRemoves});
    case OptionSwitch::CommonDocuments:
        return joinLines({QStringLiteral("在庫共通資料機能を追加します。"), YesAddsNoRemoves});
    case OptionSwitch::LoginPassword:
        return joinLines({QStringLiteral("ログインパスワード機能　スタート時ログインパスワードが必要です。"),
                          QStringLiteral("　　　　有効＝はい（ピンク）"), QStringLiteral("　　　　無し＝いいえ（白）"),
                          QStringLiteral("　　※サーバー接続全クライアント対象")});
    }
    Q_UNREACHABLE();
}

std::optional<bool> ToggleOptionSwitch(Dialogs& dialogs, AppState& state, MenuSession& menu, OptionSwitch id)
{
    // The switches only an administrator sees wait for the login password like the main buttons:
    // an administrator's menu left at the password panel must not let anyone switch it off.
    if ((id == OptionSwitch::LoginPassword || id == OptionSwitch::ViewOnly) && RefuseUntilLoggedIn(dialogs, menu))
        return std::nullopt;
    // Any answer other than Yes counts as No and stores "0".
    const bool on = dialogs.ask(QStringLiteral("登録確認"), OptionSwitchQuestion(state.setup, id)) == Dialogs::Answer::Yes;
    // Going on needs a stored password first. A cancelled or failed password leaves the switch as
    // it was and writes nothing.
    if (id == OptionSwitch::LoginPassword && on && !setLoginPasswordOn(dialogs, state.setup))
        return std::nullopt;

    const OptionSwitchLine line = LineOf(id);
    // The read comes after all the questions, so a slow answer is still written onto the file's
    // latest content.
    readSettingsOf(dialogs, state, line);
    if (const IoResult stored = storeSwitch(state.setup, line, dialogs, on); !stored) {
        dialogs.inform(SettingNotSavedTitle(), SettingNotSavedMessage(stored));
        return std::nullopt;
    }

    // Only reached after a successful write, so the session changes follow the stored state.
    if (id == OptionSwitch::LoginPassword) {
        // Clearing MenuShownBefore makes PasswordPanelShownAtLoad true again, so the panel comes
        // up at once on this client. Switching off leaves the flag alone.
        if (on)
            menu.MenuShownBefore = false;
        menu.PasswordRequired = on;
        state.EditPending = false;
    }
    return on;
}

bool SetLogoOffset(Dialogs& dialogs, ClientSetup& setup, const QString& offset)
{
    // Same rollback as storeSwitch: the previous offset returns to memory when the write fails.
    // Unlike the switches, the client settings are not read again first.
    const QString before = setup.ClientSettings[ClientLine::LogoOffset];
    setup.ClientSettings[ClientLine::LogoOffset] = offset;
    if (const IoResult written = WriteClientSettings(setup); !written) {
        setup.ClientSettings[ClientLine::LogoOffset] = before;
        dialogs.inform(SettingNotSavedTitle(), SettingNotSavedMessage(written));
        return false;
    }
    return true;
}
