// The synthetic item generator behind `tev-cli generate` and the benchmarks.
#include "core/storage/cp932_codec.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_append.h"
#include "core/storage/ledger_check.h"
#include "core/storage/ledger_file.h"
#include "core/storage/paths.h"
#include "core/storage/synthetic_items.h"
#include "support/temp_client_support.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Opens the ledger and collects every record from 1 to RecordCount in order. LedgerCloser closes
// the ledger when the function returns. A failed open is recorded as a test failure, but the scan
// still runs.
QList<ItemRecord> readAll(AppState& state)
{
    QList<ItemRecord> records;
    LedgerCloser closer(state.ledger);
    EXPECT_TRUE(OpenLedger(state));
    ScanLedger(state, 1, state.ledger.RecordCount, [&](int, const ItemRecord& r) { records.append(r); });
    return records;
}

TEST(SyntheticItems, EveryItemIsConsistentAndNeverShortOfStock)
{
    TempClient client;
    // Appends 3000 items with seed 42. stored() tells whether the append reached the ledger.
    ASSERT_TRUE(AppendSyntheticItems(client.dialogs, client.state, 3000, 42).stored());
    const QList<ItemRecord> records = readAll(client.state);
    ASSERT_EQ(records.size(), 3000);
    // The whole file must pass the ledger checker as well as parse record by record.
    EXPECT_TRUE(CheckLedgerFile(LedgerPath(client.state.setup)).ok());

    const QRegularExpression numberPattern(QStringLiteral("^G\\d{6}$"));
    QSet<QString> numbers;
    int withPlanned = 0;
    for (int k = 0; k < records.size(); ++k) {
        const ItemRecord& r = records[k];
        const std::string where = r.text(ItemField::Number).toStdString();
        // Numbers follow append order, zero-padded to six digits: record index 0 gets G000001 and
        // index 2999 gets G003000.
        EXPECT_EQ(r.text(ItemField::Number), QStringLiteral("G%1").arg(k + 1, 6, 10, QChar(u'0')));
        numbers.insert(r.text(ItemField::Number));
        // Fields 1 to 4 and 7 are never empty, and none holds a "?".
        for (int i : {1, 2, 3, 4, 7}) {
            EXPECT_FALSE(r.text(i).isEmpty()) << where;
            EXPECT_FALSE(r.text(i).contains(u'?')) << where; // every word is cp932
        }
        // Stock is rolled forward from the previous stock by adding each month's received and
        // subtracting its issued, and it must stay at or above zero in every month. The same loop
        // sums the expected totals.
        double stock = r.textNumber(ItemField::PreviousStock);
        double received = 0;
        double issued = 0;
        for (int m = QtyColumn::FirstMonth; m <= QtyColumn::LastMonth; ++m) {
            stock += r.qtyNumber(QtyRow::Received, m) - r.qtyNumber(QtyRow::Issued, m);
            received += r.qtyNumber(QtyRow::Received, m);
            issued += r.qtyNumber(QtyRow::Issued, m);
            EXPECT_GE(stock, 0) << where << " month " << m;
        }
        // Totals are compared as the text QString::number gives, so a total of 12 must read "12".
        EXPECT_EQ(r.qty(QtyRow::Received, QtyColumn::Total), QString::number(received)) << where;
        EXPECT_EQ(r.qty(QtyRow::Issued, QtyColumn::Total), QString::number(issued)) << where;
        EXPECT_EQ(r.textNumber(ItemField::Stock), stock) << where;
        // Stock value is unit price times the final stock.
        EXPECT_EQ(r.textNumber(ItemField::StockValue), r.textNumber(ItemField::UnitPrice) * stock) << where;
        for (int row : {1, 2}) {
            const double planned = r.qtyNumber(row, QtyColumn::Planned);
            if (planned == 0)
                continue;
            ++withPlanned;
            // The rate is the total per thousand of planned, rounded down: a total of 7 against 3
            // planned gives floor(7000 / 3) = 2333.
            EXPECT_EQ(r.qtyNumber(row, QtyColumn::Rate),
                      std::floor(r.qtyNumber(row, QtyColumn::Total) * 1000 / planned)) << where;
        }
        // Numbers are written as the program writes computed values: one leading space.
        EXPECT_EQ(QByteArray(r.data() + ItemRecord::textOffset(ItemField::Stock), 1), QByteArray(" "));
    }
    EXPECT_EQ(numbers.size(), 3000);
    // withPlanned counts rows, up to two per item, so more than 1000 rows means the rate check ran
    // often.
    EXPECT_GT(withPlanned, 1000);
}

TEST(SyntheticItems, TheSameSeedGivesTheSameItems)
{
    TempClient a;
    TempClient b;
    TempClient c;
    // The same count and seed give byte-identical ledgers, and a different seed gives different
    // bytes.
    ASSERT_TRUE(AppendSyntheticItems(a.dialogs, a.state, 200, 7).stored());
    ASSERT_TRUE(AppendSyntheticItems(b.dialogs, b.state, 200, 7).stored());
    ASSERT_TRUE(AppendSyntheticItems(c.dialogs, c.state, 200, 8).stored());
    const QByteArray bytesA = TempClient::readBytes(LedgerPath(a.state.setup));
    // Each ledger is exactly 200 fixed-length records.
    EXPECT_EQ(bytesA.size(), 200 * ItemRecord::Length);
    EXPECT_EQ(bytesA, TempClient::readBytes(LedgerPath(b.state.setup)));
    EXPECT_NE(bytesA, TempClient::readBytes(LedgerPath(c.state.setup)));
}

TEST(SyntheticItems, NumbersAlreadyInTheLedgerAreAvoided)
{
    TempClient client;
    // Record 1 holds the number record 2 would get; record 2 will be appended as the second item.
    ItemRecord record;
    record.setText(ItemField::Number, QStringLiteral("G000003"));
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, record).stored());
    record.setText(ItemField::Number, QStringLiteral("G000003-1"));
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, record).stored());

    // Appends three items after two existing records. The third record's number would be G000003,
    // which is taken, and so is G000003-1, so it gets G000003-2. The next two records get G000004
    // and G000005, which are free.
    ASSERT_TRUE(AppendSyntheticItems(client.dialogs, client.state, 3, 1).stored());
    const QList<ItemRecord> records = readAll(client.state);
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[2].text(ItemField::Number), QStringLiteral("G000003-2"));
    EXPECT_EQ(records[3].text(ItemField::Number), QStringLiteral("G000004"));
    EXPECT_EQ(records[4].text(ItemField::Number), QStringLiteral("G000005"));
}

} // namespace
