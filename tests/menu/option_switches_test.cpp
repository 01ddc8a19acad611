/*
 * Drives ToggleOptionSwitch, OptionSwitchQuestion, the login password flow and SetLogoOffset
 * against a TempClient whose dialogs are scripted ahead of each call. Each call is preceded by
 * queued answers and typed texts, which the code under test takes in the order it asks for them.
 * Results are checked three ways: the return value, the settings file read back from disk with
 * fileLines, and the in-memory setup. A switch lives either in the shared settings file or in the
 * client folder's own file, as its table entry's shared flag says, and each test builds its own
 * client and MenuSession so nothing carries between tests.
 */
#include "core/menu/option_switches.h"

#include "core/menu/login_password.h"
#include "core/menu/menu_session.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <gtest/gtest.h>

namespace {

// The exact strings a switch line holds on disk; the checks compare against them literally, so
// only "1" counts as on.
const QString SwitchOn = QStringLiteral("1");
const QString SwitchOff = QStringLiteral("0");

// Returns the whole file as lines; the read's result is not checked, so a file that cannot be read
// only shows up through the later comparisons.
SettingsLines fileLines(const QString& path)
{
    SettingsLines lines;
    ReadSettingsFile(path, lines);
    return lines;
}

} // namespace

// Every switch but the login password (which needs a password first): Yes writes "1" and No
// writes "0" into its own line of its own file, also when the switch is already in that state,
// and the lines another client wrote meanwhile survive.
TEST(OptionSwitches, AnswerIsWrittenToTheSwitchLine)
{
    // Walks every entry OptionSwitchLines returns; the login password is left out because
    // switching it on asks for a new password twice, which this loop does not queue.
    for (const OptionSwitchLine& line : OptionSwitchLines()) {
        if (line.id == OptionSwitch::LoginPassword)
            continue;
        TempClient client(true);
        MenuSession menu;
        EXPECT_TRUE(WriteClientSettings(client.state.setup));
        EXPECT_TRUE(WriteSharedSettings(client.state.setup));
        // The entry's shared flag picks the file: the shared settings path or the client folder
        // plus the client file name.
        const QString path = line.shared ? SharedSettingsPath(client.state.setup)
                                         : client.clientFolder() + SettingsFileName::Client;
        // Yes, No, No: the second No answers a switch that is already off and must still write "0"
        // and return false.
        for (const auto answer : {Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::No}) {
            // Another writer changed a neighbouring line of the same file.
            SettingsLines other = fileLines(path);
            other[40] = QStringLiteral("kept");
            EXPECT_TRUE(WriteSettingsFile(path, other));

            client.dialogs.queueAnswer(answer);
            const bool yes = answer == Dialogs::Answer::Yes;
            // The return value is the switch's new state, true after Yes and false after No.
            EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, line.id), yes) << line.line;
            const SettingsLines written = fileLines(path);
            EXPECT_EQ(written[line.line], yes ? SwitchOn : SwitchOff) << line.line;
            EXPECT_EQ(written[40], QStringLiteral("kept")) << line.line;
            EXPECT_EQ(IsSwitchOn(client.state.setup, line.id), yes) << line.line;
            // The confirmation is the last dialog shown, and its text must be the same question
            // OptionSwitchQuestion builds for this switch.
            EXPECT_EQ(client.dialogs.shown().last().title, QStringLiteral("登録確認"));
            EXPECT_EQ(client.dialogs.shown().last().text, OptionSwitchQuestion(client.state.setup, line.id));
        }
    }
}

// The question texts are compared character for character, including the \r line breaks and
// full-width spaces, so any change in wording fails here.
TEST(OptionSwitches, QuestionsAreTheSwitchTexts)
{
    TempClient client;
    const struct {
        OptionSwitch id;
        QString text;
    } cases[] = {
        {OptionSwitch::CommonDocuments,
         QStringLiteral("在庫共通資料機能を追加します。\r　はい（ピンク）で機能追加　　いいえ（白）機能無し")},
        {OptionSwitch::Decimals, QStringLiteral("在庫の小数点以下対応機能\r"
                                                "　在庫品小数点以下の入力、画面表示を可能とします。\r"
                                                "　はい（ピンク）で機能追加　　いいえ（白）機能無し")},
        {OptionSwitch::LoginPassword, QStringLiteral("ログインパスワード機能　スタート時ログインパスワードが必要です。\r"
                                                     "　　　　有効＝はい（ピンク）\r"
                                                     "　　　　無し＝いいえ（白）\r"
                                                     "　　※サーバー接続全クライアント対象")},
        {OptionSwitch::HideExplanations, QStringLiteral("画面の説明コマンドの表示、非表示設定\r"
                                                        "ソフト内の説明コマンドが全て表示　いいえ（白）\r"
                                                        "はい（ピンク）で全て非表示になります。 \r"
                                                        "※当クライアントのみ有効　機能はクライアント個別")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionSwitchQuestion(client.state.setup, c.id), c.text);

    // The template placement shows the client folder, followed by an empty line.
    const QStringList placement = OptionSwitchQuestion(client.state.setup, OptionSwitch::TemplatePlacement).split(u'\r');
    ASSERT_EQ(placement.size(), 11);
    EXPECT_EQ(placement[3], QStringLiteral("※現在のExcel原本ホルダー配置は以下の通りです。"));
    EXPECT_EQ(placement[4], client.clientFolder());
    EXPECT_EQ(placement[5], QString());
    EXPECT_EQ(placement[10], QStringLiteral("　Microsoft Office設定参照 "));
    EXPECT_EQ(OptionSwitchQuestion(client.state.setup, OptionSwitch::Logo).split(u'\r').at(2),
              QStringLiteral("ｃ：\\VORN設備管理\\設備画像フォルダに"));
}

TEST(OptionSwitches, LoginPasswordGoesOnOnlyWithANewPassword)
{
    TempClient client;
    MenuSession menu;
    // Both flags start true so the test can see a successful switch-on clear them.
    menu.MenuShownBefore = true;
    client.state.EditPending = true;
    EXPECT_TRUE(WriteSharedSettings(client.state.setup));

    // Cancelled or refused passwords leave the switch as it was.
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    client.dialogs.queueText(QStringLiteral("new-pass"));
    client.dialogs.queueText(QStringLiteral("other"));
    EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, OptionSwitch::LoginPassword), std::nullopt);
    EXPECT_NE(fileLines(SharedSettingsPath(client.state.setup))[SharedLine::LoginPassword], SwitchOn);
    EXPECT_FALSE(QFile::exists(LoginPasswordPath(client.state.setup)));
    EXPECT_TRUE(client.state.EditPending);

    // The same password twice turns the switch on: the line becomes "1", PasswordRequired is set,
    // MenuShownBefore and EditPending are cleared, and the stored password is accepted by
    // CheckLoginPassword.
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    client.dialogs.queueText(QStringLiteral("new-pass"));
    client.dialogs.queueText(QStringLiteral("new-pass"));
    EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, OptionSwitch::LoginPassword), true);
    EXPECT_EQ(fileLines(SharedSettingsPath(client.state.setup))[SharedLine::LoginPassword], SwitchOn);
    EXPECT_TRUE(menu.PasswordRequired);
    EXPECT_FALSE(menu.MenuShownBefore);
    EXPECT_FALSE(client.state.EditPending);
    EXPECT_TRUE(CheckLoginPassword(client.state.setup, QStringLiteral("new-pass")));

    // Off only once the password has been typed on this client.
    client.state.EditPending = true;
    // Cleared so that texts() below holds only what this toggle showed.
    client.dialogs.clear();
    client.dialogs.queueAnswer(Dialogs::Answer::No);
    EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, OptionSwitch::LoginPassword), std::nullopt);
    // With the password still required, No is refused with this single message, the question is
    // never shown, and the line stays "1".
    EXPECT_EQ(client.dialogs.texts(), QStringList{QStringLiteral(" パスワード認証が必要です。")});
    EXPECT_EQ(fileLines(SharedSettingsPath(client.state.setup))[SharedLine::LoginPassword], SwitchOn);
    // The refusal used no answer, so the queued No is still waiting and is dropped before it can
    // answer a later dialog.
    client.dialogs.dropQueued();

    // Typing the right password on this client lifts the requirement; after that No writes "0" and
    // clears PasswordRequired and EditPending.
    ASSERT_TRUE(SubmitLoginPassword(client.dialogs, client.state.setup, menu, QStringLiteral("new-pass")));
    client.dialogs.queueAnswer(Dialogs::Answer::No);
    EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, OptionSwitch::LoginPassword), false);
    EXPECT_EQ(fileLines(SharedSettingsPath(client.state.setup))[SharedLine::LoginPassword], SwitchOff);
    EXPECT_FALSE(menu.PasswordRequired);
    EXPECT_FALSE(client.state.EditPending);
}

TEST(OptionSwitches, LogoOffsetIsStoredAtOnce)
{
    TempClient client;
    // The offset goes straight into the client file's LogoOffset line, and no dialog is shown.
    EXPECT_TRUE(SetLogoOffset(client.dialogs, client.state.setup, QStringLiteral("1600")));
    EXPECT_EQ(fileLines(client.clientFolder() + SettingsFileName::Client)[ClientLine::LogoOffset],
              QStringLiteral("1600"));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}
