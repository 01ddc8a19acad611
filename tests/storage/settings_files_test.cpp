/*
 * Tests the settings-file layer: folder normalisation, where the shared and client settings files
 * are placed, how the fifty-line quoted file is written and read back, and how a shared settings
 * file in an unreadable data folder is recovered from. Each test builds a TempClient, sets values
 * in its setup, and writes through WriteSharedSettings or WriteClientSettings. It then checks the
 * bytes on disk, or clears the array and reads the values back. Recovery goes through
 * ReadSharedSettingsOrRecover with a queued dialog answer, and the dialog log shows what the user
 * was asked.
 */
#include "core/storage/settings_files.h"

#include "core/storage/paths.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(NormaliseFolder, KeepsExactlyOneTrailingSeparator)
{
    struct Case {
        QString path;
        QString normalised;
    };
    // Trailing separators collapse to one and a missing one is added, so "/srv/data///" and
    // "/srv/data" both become "/srv/data/". A one-character path with no separator ("a") and an
    // empty path are returned unchanged, and "//" collapses to the root "/".
    const Case cases[] = {
        {QStringLiteral("/srv/data///"), QStringLiteral("/srv/data/")},
        {QStringLiteral("/srv/data"), QStringLiteral("/srv/data/")},
        {QStringLiteral("/srv/data/"), QStringLiteral("/srv/data/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("a"), QStringLiteral("a")},
        {QString(), QString()},
        {QStringLiteral("//"), QStringLiteral("/")},
    };
    // The input path is streamed with each failure, so the output names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseFolder(c.path), c.normalised) << c.path.toStdString();
}

TEST(SettingsFiles, SharedSettingsLiveBesideTheClientSettingsWhenTheDataFolderIsTheClientFolder)
{
    // A default TempClient uses its client folder as the data folder, so both settings files land
    // in that one folder.
    TempClient client;
    client.state.setup.SharedSettings[9] = QStringLiteral("2026/04");
    ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    ASSERT_TRUE(WriteClientSettings(client.state.setup));
    EXPECT_TRUE(QFile::exists(client.clientFolder() + QStringLiteral("Ma在庫品基礎.dat")));
    EXPECT_TRUE(QFile::exists(client.clientFolder() + QStringLiteral("MbVORN在庫品基礎.dat")));

    // Passing true gives a client with a separate data folder, so the shared file must go there
    // and nowhere near the client folder.
    TempClient separate(true);
    separate.state.setup.SharedSettings[9] = QStringLiteral("2026/04");
    ASSERT_TRUE(WriteSharedSettings(separate.state.setup));
    EXPECT_TRUE(QFile::exists(separate.dataFolder() + QStringLiteral("Ma在庫品基礎.dat")));
    EXPECT_FALSE(QFile::exists(separate.clientFolder() + QStringLiteral("Ma在庫品基礎.dat")));
}

TEST(SettingsFiles, WritesFiftyQuotedCp932LinesAndReadsThemBack)
{
    TempClient client;
    client.state.setup.ClientSettings[1] = client.clientFolder();
    // The surrounding spaces are trimmed on write, both in the file and in the array the write was
    // given, as the check just after the write shows.
    client.state.setup.ClientSettings[15] = QStringLiteral("  1  ");
    client.state.setup.ClientSettings[50] = QStringLiteral("最後");
    ASSERT_TRUE(WriteClientSettings(client.state.setup));
    EXPECT_EQ(client.state.setup.ClientSettings[15], QStringLiteral("1")); // trimmed in memory too

    const QByteArray bytes = TempClient::readBytes(client.clientFolder() + SettingsFileName::Client);
    // Fifty values give exactly fifty CRLF line ends, one per index from 1 to 50.
    EXPECT_EQ(bytes.count("\r\n"), 50);
    // The trimmed value sits on a line of its own, wrapped in double quotes between the CRLFs of
    // its neighbours.
    EXPECT_TRUE(bytes.contains(QByteArray("\r\n\"1\"\r\n")));
    // The last value is written in cp932 bytes, quoted, and the file ends with CRLF.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\"\x8d\xc5\x8c\xe3\"\r\n")));

    // Clearing the array first proves the values come from the file and not from memory. An index
    // that was never set reads back as an empty string.
    client.state.setup.ClientSettings = {};
    EXPECT_TRUE(ReadClientSettings(client.state.setup));
    EXPECT_EQ(client.state.setup.ClientSettings[15], QStringLiteral("1"));
    EXPECT_EQ(client.state.setup.ClientSettings[50], QStringLiteral("最後"));
    EXPECT_EQ(client.state.setup.ClientSettings[14], QString());
}

TEST(SettingsFiles, SharedValuesAreWrittenUpToTheirFirstNul)
{
    TempClient client;
    // The embedded NUL cuts the value, so only the text before it is written and read back.
    client.state.setup.SharedSettings[14] = QStringLiteral("品番") + QChar(u'\0') + QStringLiteral("junk");
    ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    client.state.setup.SharedSettings = {};
    ASSERT_TRUE(ReadSharedSettings(client.state.setup));
    EXPECT_EQ(client.state.setup.SharedSettings[14], QStringLiteral("品番"));
}

TEST(SettingsFiles, DamagedFilesReadAsFarAsTheyGo)
{
    TempClient client;
    const QString path = client.clientFolder() + SettingsFileName::Client;
    client.state.setup.ClientSettings[3] = QStringLiteral("old3");
    client.state.setup.ClientSettings[4] = QStringLiteral("old4");
    // Three lines, the third without its closing quote and with a comma inside.
    TempClient::writeBytes(path, QByteArray("\"a\"\r\n\"b\",\"extra\"\r\n\"c,d\r\n"));
    // The read reports failure but keeps what it got. Each line gives its first field, and the
    // unclosed third line is taken to its end with the comma included.
    EXPECT_FALSE(ReadClientSettings(client.state.setup));
    EXPECT_EQ(client.state.setup.ClientSettings[1], QStringLiteral("a"));
    EXPECT_EQ(client.state.setup.ClientSettings[2], QStringLiteral("b"));
    EXPECT_EQ(client.state.setup.ClientSettings[3], QStringLiteral("c,d"));
    EXPECT_EQ(client.state.setup.ClientSettings[4], QStringLiteral("old4")); // not read: kept

    // A missing file keeps every value and shows nothing.
    QFile::remove(path);
    EXPECT_FALSE(ReadClientSettings(client.state.setup));
    EXPECT_EQ(client.state.setup.ClientSettings[1], QStringLiteral("a"));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

TEST(SettingsFiles, AValueWithADoubleQuoteCannotBreakTheFileApart)
{
    TempClient client;
    client.state.setup.SharedSettings[14] = QStringLiteral("12\"");
    client.state.setup.SharedSettings[15] = QStringLiteral("next");
    ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    client.state.setup.SharedSettings = {};
    ASSERT_TRUE(ReadSharedSettings(client.state.setup));
    // A double quote inside a value is written as a single quote, so it cannot end the field
    // early, and the following line still reads back as its own value.
    EXPECT_EQ(client.state.setup.SharedSettings[14], QStringLiteral("12'"));
    EXPECT_EQ(client.state.setup.SharedSettings[15], QStringLiteral("next"));
}

TEST(SettingsFiles, UnreadableDataFolderOffersRecovery)
{
    // Runs once with the user agreeing and once refusing. Each pass builds a fresh client, so
    // changes from the first pass do not reach the second.
    for (const bool agree : {true, false}) {
        TempClient client(true);
        // The data folder points at a folder that was never created, so the shared settings file
        // cannot be read.
        client.state.setup.DataFolder = client.root() + QStringLiteral("/gone/");
        client.state.setup.ClientSettings[1] = client.state.setup.DataFolder;
        client.state.setup.ClientSettings[2] = client.state.setup.DataFolder;
        client.state.setup.ClientSettings[3] = QStringLiteral("1");
        // A pending edit and a loaded item table are set so the test can show that agreeing resets
        // them.
        client.state.EditPending = true;
        client.state.tables.ItemTableLoaded = true;
        client.dialogs.queueAnswer(agree ? Dialogs::Answer::Yes : Dialogs::Answer::No);

        // The call returns false with either answer, because the read itself failed.
        EXPECT_FALSE(ReadSharedSettingsOrRecover(client.dialogs, client.state));

        ASSERT_EQ(client.dialogs.shown().size(), 1);
        EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
        // The message puts the bad folder first, followed by two sentences, each after a CR.
        EXPECT_EQ(client.dialogs.shown()[0].text,
                  client.root() + QStringLiteral("/gone/\r データフォルダー位置がおかしいです。\r 一旦クライアントフォルダー設定に戻します。"));
        if (agree) {
            EXPECT_EQ(client.state.setup.ClientSettings[1], client.clientFolder());
            EXPECT_EQ(client.state.setup.ClientSettings[2], client.clientFolder());
            EXPECT_EQ(client.state.setup.ClientSettings[3], QStringLiteral("0"));
            EXPECT_EQ(client.state.setup.DataFolder, client.clientFolder());
            EXPECT_FALSE(client.state.EditPending);
            EXPECT_FALSE(client.state.tables.ItemTableLoaded);
            EXPECT_EQ(SharedSettingsPath(client.state.setup), client.clientFolder() + QStringLiteral("Ma在庫品基礎.dat"));
            SettingsLines onDisk;
            ASSERT_TRUE(ReadSettingsFile(client.clientFolder() + SettingsFileName::Client, onDisk));
            EXPECT_EQ(onDisk[1], client.clientFolder());
        } else {
            // Refusing leaves the folder, the settings and the pending edit untouched.
            EXPECT_EQ(client.state.setup.DataFolder, client.root() + QStringLiteral("/gone/"));
            EXPECT_EQ(client.state.setup.ClientSettings[3], QStringLiteral("1"));
            EXPECT_TRUE(client.state.EditPending);
        }
    }
}

TEST(SettingsFiles, RecoveryIsNotOfferedForTheClientFolderOrWhileSuppressed)
{
    TempClient client; // data folder = client folder, no shared settings file
    // When the data folder already is the client folder, a failed read offers no recovery dialog.
    EXPECT_FALSE(ReadSharedSettingsOrRecover(client.dialogs, client.state));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());

    TempClient separate(true);
    // suppressRecovery stops the offer even when the data folder is separate.
    separate.state.suppressRecovery = true;
    EXPECT_FALSE(ReadSharedSettingsOrRecover(separate.dialogs, separate.state));
    EXPECT_TRUE(separate.dialogs.shown().isEmpty());
}
