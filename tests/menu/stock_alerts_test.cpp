/*
 * Tests ScanStockAlerts, which reads the item ledger at the client's ledger path and reports
 * whether any item has zero stock or stock below its proper stock, and how many items it counted.
 * writeLedger builds the ledger from ItemRecord fixed-length records with only the number, stock
 * and proper stock filled in. Every scan must leave the ledger closed, must not create a missing
 * ledger and shows no dialog even when the ledger is at capacity.
 */
#include "core/menu/stock_alerts.h"

#include "core/storage/item_record.h"
#include "support/temp_client_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Item {
    // Stock and proper stock are the field texts as stored, including leading spaces; an empty
    // string leaves the field blank.
    const char* number; // empty: a record without an item
    const char* stock;
    const char* proper;
};

void writeLedger(const QString& path, std::initializer_list<Item> items)
{
    QByteArray bytes;
    ItemRecord record;
    for (const Item& item : items) {
        // Cleared for every item so no field of the previous item leaks into the next record.
        record.clear();
        record.setText(ItemField::Number, QString::fromLatin1(item.number));
        record.setText(ItemField::Stock, QString::fromLatin1(item.stock));
        record.setText(ItemField::ProperStock, QString::fromLatin1(item.proper));
        bytes += record.bytes();
    }
    TempClient::writeBytes(path, bytes);
}

} // namespace

TEST(StockAlerts, LampsLightForZeroStockAndStockBelowProper)
{
    // Worked rows: stock " 0" with a blank proper stock lights only the zero lamp, since 0 is not
    // below 0; "-1" lights both, counting as zero stock and below the blank proper stock; " 4.5"
    // against " 5" is below, so decimals are compared.
    const struct {
        std::initializer_list<Item> items;
        bool zero;
        bool below;
        int counted;
    } cases[] = {
        {{}, false, false, 0},
        {{{"A1", " 5", " 5"}, {"A2", " 12", " 3"}}, false, false, 2},
        {{{"A1", " 5", " 5"}, {"A2", " 0", ""}}, true, false, 2},
        {{{"A1", "", ""}}, true, false, 1}, // an empty stock reads as 0
        {{{"A1", " 4", " 5"}}, false, true, 1},
        {{{"A1", " 4.5", " 5"}}, false, true, 1},
        {{{"A1", " 0", " 2"}, {"A2", " 9", " 1"}}, true, true, 2},
        {{{"A1", "-1", ""}}, true, true, 1},
        // Records without an item number are not items.
        {{{"", " 0", " 5"}, {"A2", " 7", " 7"}, {"", "", ""}}, false, false, 1},
    };
    for (const auto& c : cases) {
        TempClient client;
        writeLedger(client.ledgerPath(), c.items);
        const StockAlerts alerts = ScanStockAlerts(client.state);
        // The row's index in the table, printed with each failure.
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(alerts.zeroStock, c.zero) << row;
        EXPECT_EQ(alerts.belowProper, c.below) << row;
        EXPECT_EQ(alerts.items, c.counted) << row;
        // The scan closes the ledger it opened.
        EXPECT_EQ(client.state.ledger.file, nullptr) << row;
    }
}

TEST(StockAlerts, MissingLedgerIsNotCreatedAndAFullOneSaysNothing)
{
    TempClient client;
    // A missing ledger counts no items and is not created by the scan.
    EXPECT_EQ(ScanStockAlerts(client.state).items, 0);
    EXPECT_FALSE(QFile::exists(client.ledgerPath()));

    // A ledger at its capacity whose only item without stock is the last one.
    QByteArray bytes;
    bytes.reserve(qint64(LedgerFiles::MaxRecords) * ItemRecord::Length);
    ItemRecord record;
    record.setText(ItemField::Number, QStringLiteral("A"));
    record.setText(ItemField::Stock, QStringLiteral(" 5"));
    // MaxRecords - 1 records with stock " 5", then the last one with " 0": the zero lamp can only
    // light if the scan reaches the final record.
    for (int n = 1; n < LedgerFiles::MaxRecords; ++n)
        bytes += record.bytes();
    record.setText(ItemField::Stock, QStringLiteral(" 0"));
    bytes += record.bytes();
    TempClient::writeBytes(client.ledgerPath(), bytes);

    const StockAlerts alerts = ScanStockAlerts(client.state);
    EXPECT_EQ(alerts.items, LedgerFiles::MaxRecords);
    EXPECT_TRUE(alerts.zeroStock);
    EXPECT_FALSE(alerts.belowProper);
    // Even at capacity the scan shows no dialog.
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}
