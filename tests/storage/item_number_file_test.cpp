/*
 * Tests the item-number table built from the ledger. RebuildItemNumberTable reads every record
 * into rows and a total stock value. WriteItemNumberFile stores those rows as quoted lines, and
 * FindItemNumber and FindOtherItemNumber search the rows by exact item number. Another test covers
 * the daily rebuild, which decides from a date in the shared settings, and the last test covers
 * the shared stop-all flag against the client's administrator setting. Each case builds a fresh
 * TempClient and writes its ledger through OpenLedger, WriteRecord and CloseLedger before the
 * table is built.
 */
#include "core/storage/item_number_file.h"

#include "core/storage/ledger_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes records with the given item numbers and stock values.
void writeLedger(TempClient& client, const QList<std::pair<QString, QString>>& items)
{
    // The ledger must be open before WriteRecord; records are numbered from 1 in list order.
    ASSERT_TRUE(OpenLedger(client.state));
    int n = 0;
    for (const auto& [number, value] : items) {
        ItemRecord record;
        record.setText(0, number);
        record.setText(1, QStringLiteral("ボルト"));
        // Field 6 holds the stock value as text, and an empty value counts as 0 when totals are
        // summed.
        record.setText(6, value);
        ASSERT_TRUE(WriteRecord(client.state, ++n, record));
    }
    // Closing here makes the rebuild that follows open the ledger afresh.
    CloseLedger(client.state.ledger);
}

} // namespace

TEST(ItemNumberTable, EmptyLedger)
{
    TempClient client;
    // A stale total of 99 must be replaced, not added to, so an empty ledger must bring it to 0.
    client.state.tables.TotalStockValue = 99;
    RebuildItemNumberTable(client.state);
    EXPECT_TRUE(WriteItemNumberFile(client.state));
    EXPECT_EQ(client.state.tables.TotalStockValue, 0);
    EXPECT_EQ(client.state.tables.ItemNumbers.rowCount(), 0);
    EXPECT_TRUE(QFile::exists(client.dataFolder() + QStringLiteral("Ma在庫品No.dat")));
    // An empty ledger still writes the file, with no bytes in it.
    EXPECT_TRUE(TempClient::readBytes(client.dataFolder() + QStringLiteral("Ma在庫品No.dat")).isEmpty());
    EXPECT_FALSE(FindItemNumber(client.state, QString()));
    EXPECT_FALSE(FindItemNumber(client.state, QStringLiteral("A-01")));
}

TEST(ItemNumberTable, RebuildFillsRowsSumsValuesAndWritesTheFile)
{
    TempClient client;
    writeLedger(client, {{QStringLiteral("A-01"), QStringLiteral(" 1200")}, {QStringLiteral("B-02"), QStringLiteral("")},
                         {QStringLiteral("C-03"), QStringLiteral(" 300.5")}});
    RebuildItemNumberTable(client.state);
    EXPECT_TRUE(WriteItemNumberFile(client.state));

    // 1200 + 0 for the empty value + 300.5 gives 1500.5.
    EXPECT_DOUBLE_EQ(client.state.tables.TotalStockValue, 1500.5);
    EXPECT_EQ(client.state.tables.ItemNumbers.row(1).name, QStringLiteral("ボルト"));
    // The stored " 1200" is trimmed to "1200" in the row.
    EXPECT_EQ(client.state.tables.ItemNumbers.row(1).stockValue, QStringLiteral("1200"));
    // The first line has the number, the name in the file's byte encoding, two empty fields and
    // the trimmed value. Each is quoted and comma-separated, with CR LF at the end, which comes to
    // exactly 30 bytes.
    EXPECT_EQ(TempClient::readBytes(client.dataFolder() + QStringLiteral("Ma在庫品No.dat")).left(30),
              QByteArray("\"A-01\",\"\x83\x7b\x83\x8b\x83\x67\",\"\",\"\",\"1200\"\r\n"));

    EXPECT_DOUBLE_EQ(SumStockValue(client.state), 1500.5);
    // With the filter {3, 0, 1}, all three records count toward the sum; with {2}, none do.
    EXPECT_DOUBLE_EQ(SumFilteredStockValue(client.state, {3, 0, 1}), 1500.5);
    EXPECT_DOUBLE_EQ(SumFilteredStockValue(client.state, {2}), 0);
}

TEST(ItemNumberTable, SearchesFindTheLowestRecordAndCanSkipTheEditedOne)
{
    TempClient client;
    QList<std::pair<QString, QString>> items;
    for (int n = 1; n <= 12; ++n)
        items.append({QStringLiteral("N%1").arg(n), QString()});
    items[11].first = QStringLiteral("N7"); // record 12 has the number of record 7
    writeLedger(client, items);
    RebuildItemNumberTable(client.state);

    // N7 sits in both record 7 and record 12, and the lowest record number wins.
    EXPECT_EQ(FindItemNumber(client.state, QStringLiteral("N7")), 7);
    // Matching is exact, so a different case or a leading space finds nothing.
    EXPECT_FALSE(FindItemNumber(client.state, QStringLiteral("n7"))); // exact comparison
    EXPECT_FALSE(FindItemNumber(client.state, QStringLiteral(" N7")));

    // When the edited record 7 is skipped, the duplicate at 12 is found.
    EXPECT_EQ(FindOtherItemNumber(client.state, QStringLiteral("N7"), 7), 12);
    EXPECT_EQ(FindOtherItemNumber(client.state, QStringLiteral("N3"), 7), 3);

    // The only record holding N3 is the one being skipped, so nothing is found.
    EXPECT_FALSE(FindOtherItemNumber(client.state, QStringLiteral("N3"), 3));
}

TEST(ItemNumberTable, DailyRebuildFollowsTheStoredDate)
{
    // A fixed today keeps each case's outcome independent of when the test runs.
    const QDate today(2026, 12, 10);
    struct Case {
        QString stored;
        bool loaded;
        QString storedAfter;
    };
    // An empty or earlier date, or today's date, stores today. A later date is kept as it is. If
    // the table is already loaded, the date is left untouched.
    const Case cases[] = {
        {QString(), false, QStringLiteral("2026/12/10")},
        {QStringLiteral("2026/12/09"), false, QStringLiteral("2026/12/10")},
        {QStringLiteral("2026/12/10"), false, QStringLiteral("2026/12/10")},
        {QStringLiteral("2026/12/11"), false, QStringLiteral("2026/12/11")}, // tomorrow: left alone
        {QStringLiteral("2026/12/01"), true, QStringLiteral("2026/12/01")},  // already loaded this run
    };
    for (const Case& c : cases) {
        TempClient client;
        writeLedger(client, {{QStringLiteral("A-01"), QStringLiteral(" 10")}});
        // Shared setting 13 holds the date of the last rebuild.
        client.state.setup.SharedSettings[13] = c.stored;
        client.state.tables.ItemTableLoaded = c.loaded;

        BringItemNumberTableUpToDate(client.dialogs, client.state, today);

        EXPECT_EQ(client.state.setup.SharedSettings[13], c.storedAfter) << c.stored.toStdString();
        EXPECT_TRUE(client.state.tables.ItemTableLoaded);
        // Whichever way, the table holds the ledger (the file it would read is never written).
        EXPECT_EQ(client.state.tables.ItemNumbers.row(1).number, QStringLiteral("A-01"));
        EXPECT_TRUE(QFile::exists(client.dataFolder() + QStringLiteral("Ma在庫品No.dat")));
    }
}

TEST(SharedChecks, StopAllEndsOnlyClientsWithoutAdministratorRights)
{
    struct Case {
        QString stop;
        QString admin;
        bool ends;
    };
    // The run ends only when the stop flag reads "1" and the client's administrator setting is not
    // "1". An empty stop flag means no stop.
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("0"), true},
        {QStringLiteral("1"), QStringLiteral("1"), false},
        {QStringLiteral("0"), QStringLiteral("0"), false},
        {QString(), QString(), false},
    };
    for (const Case& c : cases) {
        TempClient client;
        client.state.setup.SharedSettings[1] = c.stop;
        // The stop flag is written to the shared settings file so that CheckStopAll must read it
        // from disk.
        ASSERT_TRUE(WriteSharedSettings(client.state.setup));
        client.state.setup.SharedSettings[1] = QString(); // the stop is seen only after a fresh read
        // Client setting 15 is the administrator flag that exempts this client from the stop.
        client.state.setup.ClientSettings[15] = c.admin;

        // The return value is true when the client may keep running.
        EXPECT_EQ(CheckStopAll(client.dialogs, client.state), !c.ends);

        EXPECT_EQ(client.endRequests, c.ends ? 1 : 0);
        if (c.ends) {
            ASSERT_EQ(client.dialogs.shown().size(), 1);
            EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("管理確認"));
            EXPECT_EQ(client.dialogs.shown()[0].text,
                      QStringLiteral(" 管理者権限で全クライアントサーバが停止設定されました。 \r ソフトを停止します。 "));
        } else {
            EXPECT_TRUE(client.dialogs.shown().isEmpty());
        }
    }
}
