/*
 * Checks the menu's gatekeeping and the administrator and stop-all switches, using one client or
 * two clients that share a data folder. MayOpenFromMenu weighs a target against the view-only
 * flag, the stop flag re-read from the shared settings file, the administrator flag and the
 * session's password requirement. ToggleAdministrator, ToggleStopAll and ReleaseStopAll write the
 * client and shared settings files after scripted questions, and CheckStopAll asks a client that
 * did not set the stop to end. The tests read the files back to see what was actually written.
 */
#include "core/menu/menu_actions.h"

#include "core/menu/menu_session.h"

#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "support/temp_client_support.h"

#include <gtest/gtest.h>

namespace {

const QString On = QStringLiteral("1");
const QString Off = QStringLiteral("0");
const QString StoppedText = QStringLiteral(" 管理者権限で全クライアントサーバ使用禁止中です。");
const QString PasswordText = QStringLiteral(" パスワード認証が必要です。");
const QString ViewOnlyText = QStringLiteral("当クライアントはインポート操作は出来ません。");

// A client of a data folder outside its client folder, with both settings files written.
struct Client {
    // With a data folder given, the client joins that folder. The shared file is written only if
    // it is absent, so a second client keeps the first one's shared settings; each client then
    // reads the file into memory.
    explicit Client(const QString& pcName, const QString& dataFolder = QString())
    {
        if (!dataFolder.isEmpty()) {
            temp.state.setup.DataFolder = dataFolder;
            temp.state.setup.ClientSettings[ClientLine::DataFolder] = dataFolder;
        }
        temp.state.setup.PcName = pcName;
        EXPECT_TRUE(WriteClientSettings(temp.state.setup));
        if (!QFile::exists(SharedSettingsPath(temp.state.setup)))
            EXPECT_TRUE(WriteSharedSettings(temp.state.setup));
        ReadSharedSettings(temp.state.setup);
    }
    AppState& state() { return temp.state; }
    ScriptedDialogs& dialogs() { return temp.dialogs; }
    // Reads from disk, so tests see what was written rather than the in-memory copy.
    SettingsLines sharedFile() const
    {
        SettingsLines lines;
        ReadSettingsFile(SharedSettingsPath(temp.state.setup), lines);
        return lines;
    }
    SettingsLines clientFile() const
    {
        SettingsLines lines;
        ReadSettingsFile(temp.state.setup.ClientFolder + SettingsFileName::Client, lines);
        return lines;
    }
    // Declared before menu, so it is built first.
    TempClient temp{true};
    MenuSession menu;
};

} // namespace

TEST(MenuActions, OpenChecksComeInTheirOrder)
{
    // Traced from the rows: view-only refuses only Import and is checked before the stop; the stop
    // refuses non-administrators but lets administrators through; the password requirement is
    // checked after both; CommonDocuments opens despite view-only and the stop, yet still needs
    // the password.
    const struct {
        MenuTarget target;
        bool viewOnly;
        bool stopped;
        bool administrator;
        bool passwordRequired;
        QString refusal; // empty: the target opens
    } cases[] = {
        {MenuTarget::Ledger, false, false, false, false, {}},
        {MenuTarget::Ledger, true, false, false, false, {}},
        {MenuTarget::Import, true, false, false, false, ViewOnlyText},
        {MenuTarget::Import, true, true, false, true, ViewOnlyText},
        {MenuTarget::Settings, false, true, false, true, StoppedText},
        {MenuTarget::Ledger, false, true, true, false, {}},
        {MenuTarget::Import, false, true, true, true, PasswordText},
        {MenuTarget::Settings, false, false, false, true, PasswordText},
        {MenuTarget::CommonDocuments, true, true, false, false, {}},
        {MenuTarget::CommonDocuments, false, false, true, true, PasswordText},
    };
    for (const auto& c : cases) {
        Client client(QStringLiteral("PC-1"));
        // The stop is set in the file by another client; the check reads it again.
        client.state().setup.SharedSettings[SharedLine::StopAll] = c.stopped ? On : Off;
        EXPECT_TRUE(WriteSharedSettings(client.state().setup));
        client.state().setup.SharedSettings[SharedLine::StopAll].clear();
        client.state().setup.ClientSettings[ClientLine::ViewOnly] = c.viewOnly ? On : Off;
        client.state().setup.ClientSettings[ClientLine::Administrator] = c.administrator ? On : Off;
        client.menu.PasswordRequired = c.passwordRequired;

        const bool opens = MayOpenFromMenu(client.dialogs(), client.state(), client.menu, c.target);
        // The row index is taken from the element's position and printed with each failure.
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(opens, c.refusal.isEmpty()) << row;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(client.dialogs().shown().isEmpty()) << row;
            continue;
        }
        ASSERT_EQ(client.dialogs().shown().size(), 1) << row;
        EXPECT_EQ(client.dialogs().shown()[0].text, c.refusal) << row;
        // View-only refusals carry one title, while stop and password refusals carry another.
        EXPECT_EQ(client.dialogs().shown()[0].title,
                  c.refusal == ViewOnlyText ? QStringLiteral("登録確認") : QStringLiteral("管理確認"))
            << row;
    }
}

TEST(MenuActions, TheScreensOfTheDataNeedAUsableDataFolderTheSettingsScreenDoesNot)
{
    Client client(QStringLiteral("PC-1"));
    // Unreadable client settings leave no data folder; a relative one would land in the working folder.
    for (const QString& folder : {QString(), QStringLiteral("data/")}) {
        client.state().setup.DataFolder = folder;
        client.dialogs().clear();
        // The recovery question comes first (answered No); then the refusal says what is wrong.
        for (const MenuTarget target : {MenuTarget::Ledger, MenuTarget::Import}) {
            // Both data screens are refused; the last dialog is the refusal, shown after the
            // recovery question, which gets the default No.
            EXPECT_FALSE(MayOpenFromMenu(client.dialogs(), client.state(), client.menu, target));
            const auto& last = client.dialogs().shown().last();
            EXPECT_EQ(last.title, QStringLiteral("異常確認"));
            EXPECT_TRUE(last.text.startsWith(QStringLiteral("　データフォルダーが使用できません。")));
            EXPECT_TRUE(last.text.contains(QStringLiteral("初期設定でデータフォルダーを設定してください。")));
        }
        // The settings screen still opens, so the folder can be set there.
        EXPECT_TRUE(MayOpenFromMenu(client.dialogs(), client.state(), client.menu, MenuTarget::Settings));
    }
}

TEST(MenuActions, AdministratorOnClearsViewOnlyAndOffKeepsIt)
{
    Client client(QStringLiteral("PC-1"));
    // ViewOnly is on in the file before the switch is used.
    client.state().setup.ClientSettings[ClientLine::ViewOnly] = On;
    EXPECT_TRUE(WriteClientSettings(client.state().setup));

    client.dialogs().queueAnswer(Dialogs::Answer::Yes);
    // Yes turns administrator rights on and writes ViewOnly off in the same client file.
    EXPECT_EQ(ToggleAdministrator(client.dialogs(), client.state(), client.menu), AdministratorChange::On);
    EXPECT_EQ(client.clientFile()[ClientLine::Administrator], On);
    EXPECT_EQ(client.clientFile()[ClientLine::ViewOnly], Off);
    EXPECT_EQ(client.dialogs().shown()[0].text,
              QStringLiteral("管理者権限設定　　　はい＝有(ピンク）　　いいえ＝無（白）　　\r"
                             "　はいで初期設定・項目リスト数の設定の機能SWを表示　"));

    client.state().setup.ClientSettings[ClientLine::ViewOnly] = On;
    EXPECT_TRUE(WriteClientSettings(client.state().setup));
    client.dialogs().queueAnswer(Dialogs::Answer::No);
    // No turns rights off but leaves ViewOnly as it was set.
    EXPECT_EQ(ToggleAdministrator(client.dialogs(), client.state(), client.menu), AdministratorChange::Off);
    EXPECT_EQ(client.clientFile()[ClientLine::Administrator], Off);
    EXPECT_EQ(client.clientFile()[ClientLine::ViewOnly], On);
    // One question per toggle: with no stop set by this client, No asks nothing more.
    EXPECT_EQ(client.dialogs().shown().size(), 2);
}

TEST(MenuActions, StopSwitchIsForAdministratorsAndRecordsWhoStopped)
{
    Client client(QStringLiteral("PC-ADMIN"));
    // A non-administrator gets nullopt and a single refusal, and the shared file's stop stays off.
    EXPECT_EQ(ToggleStopAll(client.dialogs(), client.state().setup, client.menu), std::nullopt);
    ASSERT_EQ(client.dialogs().shown().size(), 1);
    EXPECT_EQ(client.dialogs().shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(client.dialogs().shown()[0].text,
              QStringLiteral("管理者権限有りパソコンしかクライアント中止・解除の設定はできません。"));
    EXPECT_NE(client.sharedFile()[SharedLine::StopAll], On);

    client.state().setup.ClientSettings[ClientLine::Administrator] = On;
    client.dialogs().queueAnswer(Dialogs::Answer::Yes);
    // Yes sets the stop and records this PC's name as the one that set it; IsStopSetHere matches
    // against that name.
    EXPECT_EQ(ToggleStopAll(client.dialogs(), client.state().setup, client.menu), true);
    EXPECT_EQ(client.sharedFile()[SharedLine::StopAll], On);
    EXPECT_EQ(client.sharedFile()[SharedLine::StopSetBy], QStringLiteral("PC-ADMIN"));
    EXPECT_EQ(client.clientFile()[ClientLine::Administrator], On);
    EXPECT_TRUE(IsStopSetHere(client.state().setup));
    const QString question = client.dialogs().shown().last().text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("管理者権限で全クライアントのデータサーバ―使用停止設定\r")));
    // Six carriage returns means the question has seven lines.
    EXPECT_EQ(question.count(u'\r'), 6);

    client.dialogs().queueAnswer(Dialogs::Answer::No);
    // No clears both the stop and the record of who set it.
    EXPECT_EQ(ToggleStopAll(client.dialogs(), client.state().setup, client.menu), false);
    EXPECT_EQ(client.sharedFile()[SharedLine::StopAll], Off);
    EXPECT_EQ(client.sharedFile()[SharedLine::StopSetBy], QString());
}

TEST(MenuActions, HiddenReleaseWorksOnAnyAdministratorOnly)
{
    Client client(QStringLiteral("PC-2"));
    client.state().setup.SharedSettings[SharedLine::StopAll] = On;
    client.state().setup.SharedSettings[SharedLine::StopSetBy] = QStringLiteral("PC-1");
    EXPECT_TRUE(WriteSharedSettings(client.state().setup));

    // Every question is answered Yes unless an answer is queued.
    client.dialogs().setDefaultAnswer(Dialogs::Answer::Yes);
    // A non-administrator gets false and no dialog at all, even with Yes as the default answer.
    EXPECT_FALSE(ReleaseStopAll(client.dialogs(), client.state().setup, client.menu));
    EXPECT_TRUE(client.dialogs().shown().isEmpty());

    client.state().setup.ClientSettings[ClientLine::Administrator] = On;
    client.dialogs().queueAnswer(Dialogs::Answer::No);
    // An administrator answering No keeps the stop in place.
    EXPECT_FALSE(ReleaseStopAll(client.dialogs(), client.state().setup, client.menu));
    EXPECT_EQ(client.sharedFile()[SharedLine::StopAll], On);

    // The default Yes releases the stop, even though another PC set it.
    EXPECT_TRUE(ReleaseStopAll(client.dialogs(), client.state().setup, client.menu));
    EXPECT_EQ(client.sharedFile()[SharedLine::StopAll], Off);
    EXPECT_EQ(client.dialogs().shown().last().text,
              QStringLiteral("隠しコマンド：管理者権限で全クライアント停止解除設定\r全クライアント停止を解除します。"));
}

// Two clients of one data folder: the administrator stops all clients; the other is refused by
// the main buttons and ended at its next data action; only the stopper's No on the
// administrator switch offers to release the stop.
TEST(MenuActions, StopSetByOneClientEndsTheOtherAndOnlyTheStopperReleasesIt)
{
    Client admin(QStringLiteral("PC-ADMIN"));
    // The second client uses the first one's data folder and so reads the same shared file.
    Client other(QStringLiteral("PC-OTHER"), admin.state().setup.DataFolder);
    admin.state().setup.ClientSettings[ClientLine::Administrator] = On;
    admin.dialogs().queueAnswer(Dialogs::Answer::Yes);
    ASSERT_EQ(ToggleStopAll(admin.dialogs(), admin.state().setup, admin.menu), true);

    EXPECT_FALSE(MayOpenFromMenu(other.dialogs(), other.state(), other.menu, MenuTarget::Ledger));
    EXPECT_EQ(other.dialogs().shown().last().text, StoppedText);
    // CheckStopAll on the client that did not set the stop returns false and requests one end of
    // the program; the stopper passes and is not ended.
    EXPECT_FALSE(CheckStopAll(other.dialogs(), other.state()));
    EXPECT_EQ(other.temp.endRequests, 1);
    EXPECT_TRUE(CheckStopAll(admin.dialogs(), admin.state()));
    EXPECT_EQ(admin.temp.endRequests, 0);

    // Another administrator answering No only loses its own rights.
    other.state().setup.ClientSettings[ClientLine::Administrator] = On;
    other.dialogs().clear();
    other.dialogs().queueAnswer(Dialogs::Answer::No);
    // This client did not set the stop, so only the administrator question is asked, and the stop
    // stays.
    EXPECT_EQ(ToggleAdministrator(other.dialogs(), other.state(), other.menu), AdministratorChange::Off);
    EXPECT_EQ(other.dialogs().shown().size(), 1);
    EXPECT_EQ(other.sharedFile()[SharedLine::StopAll], On);

    // The stopper declining the release keeps everything.
    admin.dialogs().clear();
    admin.dialogs().queueAnswer(Dialogs::Answer::No);
    admin.dialogs().queueAnswer(Dialogs::Answer::No);
    // The first No would drop the rights and the second No declines releasing the stop; together
    // they change nothing, the administrator flag included.
    EXPECT_EQ(ToggleAdministrator(admin.dialogs(), admin.state(), admin.menu), AdministratorChange::Unchanged);
    ASSERT_EQ(admin.dialogs().shown().size(), 2);
    EXPECT_EQ(admin.dialogs().shown()[1].text,
              QStringLiteral("当クライアントで、サーバー停止の設定を行ってます。　\r"
                             "　サーバー停止を解除し管理権限を無しにしますか？　"));
    EXPECT_EQ(admin.clientFile()[ClientLine::Administrator], On);
    EXPECT_EQ(admin.sharedFile()[SharedLine::StopAll], On);

    admin.dialogs().queueAnswer(Dialogs::Answer::No);
    admin.dialogs().queueAnswer(Dialogs::Answer::Yes);
    // No then Yes turns rights off, clears the stop and empties the record of who set it.
    EXPECT_EQ(ToggleAdministrator(admin.dialogs(), admin.state(), admin.menu), AdministratorChange::OffAndRelease);
    EXPECT_EQ(admin.clientFile()[ClientLine::Administrator], Off);
    EXPECT_EQ(admin.sharedFile()[SharedLine::StopAll], Off);
    EXPECT_EQ(admin.sharedFile()[SharedLine::StopSetBy], QString());

    // With the stop gone and this client no longer an administrator, both the check and the menu
    // let it through.
    other.state().setup.ClientSettings[ClientLine::Administrator] = Off;
    EXPECT_TRUE(CheckStopAll(other.dialogs(), other.state()));
    EXPECT_TRUE(MayOpenFromMenu(other.dialogs(), other.state(), other.menu, MenuTarget::Ledger));
}
