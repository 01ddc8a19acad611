/*
 * Checks the mail address file from both sides: a table written with WriteMailAddressFile is
 * compared byte for byte and read back, short or missing files are read, addresses in the quoted
 * form are refused, and the start-up sequence loads the table from the data folder. The sample
 * table fills entries 1 to 11, and entry 2 holds a non-ASCII address so that the CP932 encoding
 * shows in the bytes.
 */
#include "core/settings/mail_address_file.h"

#include "core/menu/startup.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <gtest/gtest.h>

namespace {

MailAddresses sampleAddresses()
{
    MailAddresses addresses;
    for (int i = 1; i <= 11; ++i)
        addresses[size_t(i)] = QStringLiteral("user%1@example.jp").arg(i);
    addresses[2] = QStringLiteral("保全係@example.jp");
    return addresses;
}

} // namespace

TEST(MailAddressFile, SixteenQuotedLinesEntryIOnLineIPlusOne)
{
    TempClient client;
    const QString path = client.dataFolder() + MailAddressFile::Name;
    ASSERT_TRUE(WriteMailAddressFile(path, sampleAddresses()));

    const QByteArray bytes = TempClient::readBytes(path);
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting on LF leaves each line's CR in place and an empty piece after the last LF, so 16
    // written lines give 17 pieces. lines[i] holds entry i, and the empty entries 0 and 12 to 15
    // are written as an empty pair of quotes.
    ASSERT_EQ(lines.size(), 17); // 16 lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QByteArray("\"\"\r"));
    EXPECT_EQ(lines[1], QByteArray("\"user1@example.jp\"\r"));
    EXPECT_EQ(lines[2], QByteArray("\"") + Cp932::encode(QStringLiteral("保全係@example.jp")) + QByteArray("\"\r"));
    EXPECT_EQ(lines[11], QByteArray("\"user11@example.jp\"\r"));
    EXPECT_EQ(lines[15], QByteArray("\"\"\r"));

    EXPECT_EQ(ReadMailAddressFile(path), sampleAddresses());
}

TEST(MailAddressFile, MissingFileOrLinesGiveEmptyEntries)
{
    TempClient client;
    EXPECT_EQ(ReadMailAddressFile(client.dataFolder() + QStringLiteral("none.dat")), MailAddresses{});

    const QString path = client.dataFolder() + MailAddressFile::Name;
    // Two lines end in CR LF and the last has no line end at all. The spaces inside the quotes of
    // the second line are trimmed on reading.
    TempClient::writeBytes(path, QByteArray("\"\"\r\n\" a@example.jp \"\r\n\"b@example.jp\""));
    const MailAddresses read = ReadMailAddressFile(path);
    EXPECT_EQ(read[1], QStringLiteral("a@example.jp"));
    EXPECT_EQ(read[2], QStringLiteral("b@example.jp"));
    for (size_t i = 3; i < read.size(); ++i)
        EXPECT_TRUE(read[i].isEmpty()) << i;
}

TEST(MailAddressFile, AddressWithADoubleQuoteIsRefused)
{
    EXPECT_FALSE(MailAddressProblem(QStringLiteral("a@example.jp")).has_value());
    EXPECT_TRUE(MailAddressProblem(QStringLiteral("\"Ito\" <ito@example.jp>")).has_value());
}

TEST(MailAddressFile, StartUpReadsTheTableFromTheDataFolder)
{
    TempClient client(true);
    TempClient::writeSettings(client.clientFolder() + SettingsFileName::Client,
                              {client.dataFolder(), client.dataFolder(), QStringLiteral("1")});
    TempClient::writeSettings(client.dataFolder() + SettingsFileName::Shared, {QStringLiteral("0")});
    client.state.setup.DataFolder = client.dataFolder();
    ASSERT_TRUE(WriteMailAddressFile(MailAddressPath(client.state.setup), sampleAddresses()));
    // Clearing the folder makes start-up take it from the client settings, and the stale entry 12
    // must be replaced by the file's empty entry rather than kept.
    client.state.setup.DataFolder.clear();
    client.state.setup.MailAddressTable[12] = QStringLiteral("stale@example.jp");

    RunStartupSequence(client.dialogs, client.state);

    EXPECT_EQ(client.state.setup.MailAddressTable, sampleAddresses());
}
