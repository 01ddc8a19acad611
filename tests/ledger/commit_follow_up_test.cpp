// After a whole-ledger commit or the repair the item number file "Ma在庫品No.dat" is written for the
// new ledger; when it cannot be, the commit stands and the failure is told, not passed over.
#include "core/ledger/ledger_commit.h"
#include "core/ledger/ledger_repair.h"
#include "core/storage/app_state.h"
#include "core/storage/item_number_file.h"
#include "core/storage/paths.h"
#include "ledger_items_helper.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace ledger_items;

namespace {

const QString NotSaved = u"　台帳は登録しましたが、在庫品No表（Ma在庫品No.dat）を保存できませんでした。"_s;

class CommitFollowUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteItems(client.ledgerPath(), {{u"C"_s, u"c"_s}, {u"A"_s, u"a"_s}, {u"B"_s, u"b"_s}});
        itemNumbers = client.dataFolder() + DataFileName::ItemNumbers;
    }
    // A folder (not empty, so that no rename replaces it) where the item number file belongs.
    void blockItemNumbers()
    {
        ASSERT_TRUE(QDir().mkpath(itemNumbers));
        TempClient::writeBytes(itemNumbers + u"/keep"_s, "x");
    }

    TempClient client;
    QString itemNumbers;
};

TEST_F(CommitFollowUpTest, TheItemNumberFileFollowsTheSortedLedger)
{
    const CommitResult result = CommitSort(client.dialogs, client.state, {});
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    EXPECT_TRUE(result.itemNumbers.ok);
    const QByteArray written = TempClient::readBytes(itemNumbers);
    EXPECT_LT(written.indexOf("\"A\""), written.indexOf("\"B\""));
    EXPECT_LT(written.indexOf("\"B\""), written.indexOf("\"C\""));
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}

// The sort makes the item number table and file from the records it wrote: they are what a
// rebuild from the new ledger read back gives, for fields padded with spaces or NULs, with a
// double quote, in Japanese, and the total stock value too.
TEST_F(CommitFollowUpTest, TheItemNumbersFromMemoryAreThoseOfTheLedgerReadBack)
{
    QList<ItemRecord> records = WriteItems(client.ledgerPath(), {{u"  B-2 "_s, u"六角\"ボルト\""_s, u"M8×20"_s, u"ＪＩＳ"_s},
                                                                  {u"A1"_s, u"ナット"_s, QString(), u"大和工業"_s}});
    char* padded = records[1].data() + ItemRecord::textOffset(ItemField::Shiyo);
    std::fill(padded, padded + ItemRecord::TextWidth, '\0'); // a field of NULs, as other clients write
    records[0].setText(ItemField::StockValue, u" 1.5"_s);
    WriteRecordFile(client.ledgerPath(), records);

    const CommitResult result = CommitSort(client.dialogs, client.state, {});
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    ASSERT_TRUE(result.itemNumbers.ok);
    const QByteArray fromMemory = TempClient::readBytes(itemNumbers);
    const ItemNumberTable tableFromMemory = client.state.tables.ItemNumbers;
    const double totalFromMemory = client.state.tables.TotalStockValue;

    RebuildItemNumberTable(client.state);
    ASSERT_TRUE(WriteItemNumberFile(client.state).ok);
    EXPECT_EQ(fromMemory, TempClient::readBytes(itemNumbers));
    EXPECT_TRUE(fromMemory.contains("\"B-2\",\""));
    EXPECT_EQ(totalFromMemory, client.state.tables.TotalStockValue);
    ASSERT_EQ(tableFromMemory.rowCount(), client.state.tables.ItemNumbers.rowCount());
    for (int n = 1; n <= tableFromMemory.rowCount(); ++n) {
        const ItemNumberRow& a = tableFromMemory.row(n);
        const ItemNumberRow& b = client.state.tables.ItemNumbers.row(n);
        EXPECT_EQ(QStringList({a.number, a.name, a.specification, a.maker, a.stockValue}),
                  QStringList({b.number, b.name, b.specification, b.maker, b.stockValue}));
    }
}

TEST_F(CommitFollowUpTest, AnItemNumberFileThatCannotBeWrittenIsToldAfterTheCommit)
{
    blockItemNumbers();
    const CommitResult result = CommitSort(client.dialogs, client.state, {});
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    EXPECT_EQ(result.recordCount, 3);
    EXPECT_EQ(ItemNumbersIn(client.ledgerPath()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_FALSE(result.itemNumbers.ok);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, u"異常確認"_s);
    EXPECT_TRUE(client.dialogs.shown()[0].text.startsWith(NotSaved)) << client.dialogs.shown()[0].text.toStdString();
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(itemNumbers));
}

TEST_F(CommitFollowUpTest, TheRepairReportSaysSoToo)
{
    QByteArray bytes = TempClient::readBytes(client.ledgerPath());
    bytes.append(100, ' '); // a cut-off record after the last one
    TempClient::writeBytes(client.ledgerPath(), bytes);
    QDir().mkpath(client.dataFolder() + u"M在庫台帳"_s);
    blockItemNumbers();
    const RepairResult result = RepairLedger(client.dialogs, client.state, QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    ASSERT_TRUE(result.io.ok) << result.io.detail.toStdString();
    ASSERT_TRUE(result.wasDamaged);
    EXPECT_FALSE(result.itemNumbers.ok);
    EXPECT_TRUE(RepairReport(result).contains(NotSaved)) << RepairReport(result).toStdString();
}

} // namespace
