// A switch of the menu whose settings file cannot be written (a folder in the file's place): the
// failure is told, the switch reports no new state, and memory keeps what the file holds.
#include "core/menu/menu_actions.h"
#include "core/menu/menu_rules.h"
#include "core/menu/menu_session.h"
#include "core/menu/option_switches.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The beginning of the failure message; the checks compare only this prefix because the message
// continues with the file's path.
const QString NotSaved = QStringLiteral("設定を保存できませんでした。設定は変わっていません。");

class SwitchWriteFailureTest : public ::testing::Test {
protected:
    // Both files are written first, so blockFile always finds a file to remove.
    void SetUp() override
    {
        client.state.setup.PcName = QStringLiteral("PC-A");
        ASSERT_TRUE(WriteClientSettings(client.state.setup));
        ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    }
    // Puts a folder (not empty, so that no rename can replace it) where the settings file was.
    void blockFile(const QString& path)
    {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        TempClient::writeBytes(path + QStringLiteral("/keep"), "x");
    }
    QString sharedPath() const { return SharedSettingsPath(client.state.setup); }
    QString clientPath() const { return client.clientFolder() + SettingsFileName::Client; }
    // The last message told the failure with the file's path.
    void expectFailureTold(const char* what)
    {
        ASSERT_FALSE(client.dialogs.shown().isEmpty()) << what;
        const auto& last = client.dialogs.shown().last();
        EXPECT_EQ(last.title, QStringLiteral("異常確認")) << what;
        EXPECT_TRUE(last.text.startsWith(NotSaved)) << what << ": " << last.text.toStdString();
    }

    TempClient client;
    MenuSession menu;
};

// Each case blocks the switch's file, answers Yes, and expects nullopt, the switch still off in
// memory, the failure told and the folder still in place. The folder is then removed and the file
// rewritten, so the next case starts with a writable file.
TEST_F(SwitchWriteFailureTest, OptionSwitchesStayOffAndSaySo)
{
    const struct {
        const char* what;
        OptionSwitch id;
        bool shared;
    } cases[] = {
        {"shared: decimals", OptionSwitch::Decimals, true},
        {"shared: common documents", OptionSwitch::CommonDocuments, true},
        {"client: explanations hidden", OptionSwitch::HideExplanations, false},
        {"client: view-only", OptionSwitch::ViewOnly, false},
    };
    for (const auto& c : cases) {
        const QString path = c.shared ? sharedPath() : clientPath();
        blockFile(path);
        client.dialogs.clear();
        client.dialogs.queueAnswer(Dialogs::Answer::Yes);
        EXPECT_EQ(ToggleOptionSwitch(client.dialogs, client.state, menu, c.id), std::nullopt) << c.what;
        EXPECT_FALSE(IsSwitchOn(client.state.setup, c.id)) << c.what;
        expectFailureTold(c.what);
        EXPECT_TRUE(QFileInfo(path).isDir()) << c.what;
        QDir(path).removeRecursively();
        // Rewriting from memory also brings back a file with the switch off, since memory kept the
        // old state.
        ASSERT_TRUE(c.shared ? WriteSharedSettings(client.state.setup) : WriteClientSettings(client.state.setup));
    }
}

TEST_F(SwitchWriteFailureTest, StopOfAllClientsAndItsReleaseStayAsTheFileSays)
{
    // The stop and its release are tried with administrator rights set in the client file.
    client.state.setup.ClientSettings[ClientLine::Administrator] = QStringLiteral("1");
    ASSERT_TRUE(WriteClientSettings(client.state.setup));

    blockFile(sharedPath());
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    EXPECT_EQ(ToggleStopAll(client.dialogs, client.state.setup, menu), std::nullopt);
    EXPECT_FALSE(IsStopAllSet(client.state.setup));
    expectFailureTold("stop");

    // A stop in force that cannot be released stays in force.
    QDir(sharedPath()).removeRecursively();
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    ASSERT_EQ(ToggleStopAll(client.dialogs, client.state.setup, menu), std::optional<bool>(true));
    blockFile(sharedPath());
    client.dialogs.clear();
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    // The release reports false and the stop stays set in memory.
    EXPECT_FALSE(ReleaseStopAll(client.dialogs, client.state.setup, menu));
    EXPECT_TRUE(IsStopAllSet(client.state.setup));
    expectFailureTold("release");
}

TEST_F(SwitchWriteFailureTest, AdministratorRightsAndLogoPositionStayAsTheFileSays)
{
    blockFile(clientPath());
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    // A rights change whose write fails reports Unchanged, and the rights stay off.
    EXPECT_EQ(ToggleAdministrator(client.dialogs, client.state, menu), AdministratorChange::Unchanged);
    EXPECT_FALSE(HasAdministratorRights(client.state.setup));
    expectFailureTold("rights");

    client.dialogs.clear();
    // The same offset that is stored at once when the file is writable is refused here, and the
    // LogoOffset line in memory stays empty.
    EXPECT_FALSE(SetLogoOffset(client.dialogs, client.state.setup, QStringLiteral("1600")));
    EXPECT_EQ(client.state.setup.ClientSettings[ClientLine::LogoOffset], QString());
    expectFailureTold("logo position");
}

} // namespace
