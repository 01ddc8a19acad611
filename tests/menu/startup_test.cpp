/*
 * Tests the startup path. RunStartupSequence reads the PC name, resolves the data folder from the
 * client settings file, and loads the client and shared settings files into client.state.setup.
 * When a folder or file is missing it shows a single dialog and prepares what it can.
 * ApplyLoginPasswordRule then decides from the shared password line and the MenuSession whether
 * the password panel is shown. The tests write the settings files under their on-disk names, clear
 * the in-memory copies and compare the state after the run.
 */
#include "core/menu/startup.h"

#include "core/menu/menu_session.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Startup, ResolvesTheDataFolderAndReadsBothSettingsFiles)
{
    TempClient client(true);
    // Set so the PC name can be checked; it is unset again at the end so later tests see the host
    // fallback.
    qputenv("COMPUTERNAME", "PC-07");
    // The client file holds the data folder twice, the first time with a trailing "//"; the
    // resolved DataFolder must still equal the plain folder.
    TempClient::writeSettings(client.clientFolder() + QStringLiteral("MbVORN在庫品基礎.dat"),
                              {client.dataFolder() + QStringLiteral("//"), client.dataFolder(), QStringLiteral("0")});
    // The shared file's values land at 1-based indices: the ninth value is read back as
    // SharedSettings[9], and the eighth, empty, is the password line SharedSettings[8], so no
    // panel is wanted.
    TempClient::writeSettings(client.dataFolder() + QStringLiteral("Ma在庫品基礎.dat"),
                              {QStringLiteral("0"), QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("2026/04")});
    // Lists 02 to 06 each get one empty record, so startup finds its data files and has nothing to
    // prepare or report.
    for (int list = 2; list <= 6; ++list)
        TempClient::writeBytes(client.dataFolder() + QStringLiteral("Mb在庫品0%1.dat").arg(list), QByteArray("\"\",\"\"\r\n"));
    // Cleared so every value checked afterwards must have come from the files.
    client.state.setup.DataFolder.clear();
    client.state.setup.ClientSettings = {};

    RunStartupSequence(client.dialogs, client.state);

    EXPECT_EQ(client.state.setup.PcName, QStringLiteral("PC-07"));
    EXPECT_EQ(client.state.setup.DataFolder, client.dataFolder());
    EXPECT_EQ(client.state.setup.SharedSettings[9], QStringLiteral("2026/04"));
    MenuSession menu;
    EXPECT_FALSE(ApplyLoginPasswordRule(client.state.setup, menu));
    EXPECT_FALSE(menu.PasswordRequired);
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
    qunsetenv("COMPUTERNAME");
}

TEST(Startup, PcNameFallsBackToTheHostName)
{
    qunsetenv("COMPUTERNAME");
    // Without the variable the name comes from the host, and it is never empty.
    EXPECT_FALSE(ReadPcName().isEmpty());
}

TEST(Startup, LoginPasswordIsAskedOncePerRun)
{
    struct Case {
        QString passwordSwitch;
        bool shownBefore;
        bool requiredBefore;
        bool panel;
        bool requiredAfter;
    };
    // Each row is the switch text, the session's flags before, the expected panel and
    // PasswordRequired after; a switch of "0" clears a requirement set earlier.
    const Case cases[] = {
        {QStringLiteral("1"), false, false, true, true},
        {QStringLiteral("1"), true, false, false, false}, // a return keeps what was decided
        {QStringLiteral("1"), true, true, false, true},
        {QStringLiteral("0"), false, true, false, false},
        {QStringLiteral("1 "), false, false, false, false}, // only the exact "1" asks
    };
    for (const Case& c : cases) {
        TempClient client;
        // Index 8 of the shared settings is the login password switch.
        client.state.setup.SharedSettings[8] = c.passwordSwitch;
        MenuSession menu;
        menu.MenuShownBefore = c.shownBefore;
        menu.PasswordRequired = c.requiredBefore;
        EXPECT_EQ(ApplyLoginPasswordRule(client.state.setup, menu), c.panel);
        EXPECT_EQ(menu.PasswordRequired, c.requiredAfter);
    }
}

TEST(Startup, FirstStartWithoutSettingsFilesOnlyOffersTheClientFolder)
{
    TempClient client;
    client.state.setup.ClientSettings = {};
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);

    RunStartupSequence(client.dialogs, client.state);

    // The empty data folder cannot be read: the only question is the recovery, and Yes settles
    // on the client folder with every switch off.
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(QStringLiteral("データフォルダー位置がおかしいです。")));
    EXPECT_EQ(client.state.setup.DataFolder, client.clientFolder());
    // Indices 1 to 50 must all be empty, meaning no shared value survives the recovery.
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(client.state.setup.SharedSettings[i].isEmpty());
}

TEST(Startup, ADataFolderWithoutItsFilesIsPrepared)
{
    TempClient client(true);
    TempClient::writeSettings(client.clientFolder() + QStringLiteral("MbVORN在庫品基礎.dat"),
                              {client.dataFolder(), client.dataFolder(), QStringLiteral("0")});
    TempClient::writeSettings(client.dataFolder() + QStringLiteral("Ma在庫品基礎.dat"), {QStringLiteral("0")});

    RunStartupSequence(client.dialogs, client.state);

    // One message reports the unprepared data environment, and list 02 is created in the data
    // folder.
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(QStringLiteral("データ環境が未整備です")));
    EXPECT_TRUE(QFile::exists(client.dataFolder() + QStringLiteral("Mb在庫品02.dat")));
}
