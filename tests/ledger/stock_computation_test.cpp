/*
 * Exercises the stock recalculation of one item record. RecalculateStock runs the received and
 * issued rows forward from the previous-year stock and either refuses, with a shortage or too-long
 * status that leaves the record byte-for-byte as it was, or accepts and writes totals, stock,
 * rates and stock value. MonthEndStocks gives the month-by-month series and StockOf its last
 * entry, and the shortage check is held to agree with that series for every edit month.
 * ShowRecalculation and ShowStockValue turn stored fields into edit-frame cell texts, and
 * QtyFieldText sets the seven-byte limit behind the TooLong refusal.
 */
#include "core/ledger/edit_frame_cells.h"
#include "core/ledger/ledger_colours.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/item_record.h"

#include <gtest/gtest.h>

namespace {

// One quantity entry: the row, the ledger month counted from 1, and the value text as typed.
struct Entry {
    int row;
    int month;
    const char* value;
};

// Builds an item from literal texts. The proper stock defaults to empty.
ItemRecord itemOf(const char* previous, std::initializer_list<Entry> entries, const char* proper = "")
{
    ItemRecord item;
    item.setText(ItemField::PreviousStock, QString::fromLatin1(previous));
    item.setText(ItemField::ProperStock, QString::fromLatin1(proper));
    for (const Entry& e : entries)
        item.setQty(e.row, e.month, QString::fromLatin1(e.value));
    return item;
}

constexpr int ReceivedRow = QtyRow::Received;
constexpr int IssuedRow = QtyRow::Issued;
using Status = StockOutcome::Status;

TEST(StockComputationTest, ShortageChecksUpToTheEditedMonthAndOverTheYear)
{
    struct Case {
        const char* name;
        ItemRecord item;
        // The month being edited. Months up to this one are checked as the edit's own shortage,
        // and 0 stands for an entry in the item row, which checks the whole year only.
        int monthLimit;
        Status status;
        double stockOrShort;
        int month;
    } cases[] = {
        {"issue beyond what month 2 holds", itemOf("10", {{ReceivedRow, 1, "5"}, {IssuedRow, 2, "16"}}), 2, Status::ShortUpToMonth, -1, 2},
        {"issue of exactly what is there", itemOf("10", {{ReceivedRow, 1, "5"}, {IssuedRow, 2, "15"}}), 2, Status::Accepted, 0, 0},
        {"an early receipt lowered: the year fails", itemOf("0", {{ReceivedRow, 1, "5"}, {IssuedRow, 3, "10"}}), 1,
         Status::ShortOverYear, -5, 0},
        {"item-row entries check the year only", itemOf("-3", {{ReceivedRow, 5, "3"}}), 0, Status::Accepted, 0, 0},
        {"letters in a quantity count as 0", itemOf("2", {{ReceivedRow, 1, "abc"}, {IssuedRow, 1, "2"}}), 1, Status::Accepted, 0, 0},
        {"decimal sums do not drift below zero", itemOf(".3", {{IssuedRow, 1, ".1"}, {IssuedRow, 2, ".2"}}), 2, Status::Accepted, 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy taken before the call, so a refusal can be shown to leave the record equal to it.
        const ItemRecord before = c.item;
        const StockOutcome outcome = RecalculateStock(c.item, c.monthLimit);
        EXPECT_EQ(outcome.status, c.status);
        if (outcome.accepted()) {
            EXPECT_EQ(c.item.textNumber(ItemField::Stock), c.stockOrShort);
        } else {
            EXPECT_EQ(outcome.shortStock, c.stockOrShort);
            EXPECT_EQ(outcome.month, c.month);
            EXPECT_EQ(c.item, before) << "a refusal changes nothing";
        }
    }
}

// The month-end stocks of the chart, computed by hand, and the shortage check agreeing with them
// for every month: a month whose end stock is below zero is the month the check refuses.
TEST(StockComputationTest, MonthEndStocksFollowTheLedgerYearFromThePreviousYearStock)
{
    using Stocks = std::array<double, MonthsInYear>;
    struct Case {
        const char* name;
        ItemRecord item;
        Stocks stocks;
    } cases[] = {
        {"nothing moved: the previous-year stock all year", itemOf("7", {}), {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"a month with receipts and issues", itemOf("10", {{ReceivedRow, 1, "5"}, {IssuedRow, 1, "3"}, {IssuedRow, 2, "12"}}),
         {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Months 9..12 are January..March of the next calendar year: the series runs on over the
        // year boundary without a reset.
        {"across the turn of the calendar year", itemOf("1", {{ReceivedRow, 9, "4"}, {IssuedRow, 10, "2.5"}, {ReceivedRow, 12, ".5"}}),
         {1, 1, 1, 1, 1, 1, 1, 1, 5, 2.5, 2.5, 3}},
        {"a shortage in month 3, made good in month 4", itemOf("0", {{IssuedRow, 3, "2"}, {ReceivedRow, 4, "2"}}),
         {0, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonthEndStocks(c.item), c.stocks);
        EXPECT_EQ(StockOf(c.item), c.stocks.back());
        // Each month is tried in turn as the edit month. ShortUpToMonth is expected exactly when
        // that month's own end stock is negative, so in the last case month 3 is refused and month
        // 4, ending back at 0, is not.
        for (int month = 1; month <= MonthsInYear; ++month) {
            ItemRecord checked = c.item;
            const StockOutcome outcome = RecalculateStock(checked, month);
            EXPECT_EQ(outcome.status == Status::ShortUpToMonth, c.stocks[size_t(month - 1)] < 0) << month;
        }
    }
}

TEST(StockComputationTest, AcceptedEntryWritesTotalsStockRatesAndValue)
{
    // Worked: 10 + 120 - 130 = 0 stock. The received rate is 120 / 150 = 0.8, stored as 800, and
    // the stock value is 1234.5 × 0 = 0.
    ItemRecord item = itemOf("10", {{ReceivedRow, 1, "120"}, {IssuedRow, 2, "130"}}, "5");
    item.setQty(ReceivedRow, QtyColumn::Planned, QStringLiteral("150"));
    // The issued row has no plan, so its rate is kept. The leading space disappears once the field
    // is read back.
    item.setQty(IssuedRow, QtyColumn::Rate, QStringLiteral(" 333"));  // planned 0: stays as it was
    item.setText(ItemField::UnitPrice, QStringLiteral("1234.5"));
    ASSERT_TRUE(RecalculateStock(item, 2).accepted());
    EXPECT_EQ(item.qty(ReceivedRow, QtyColumn::Total), QStringLiteral("120"));
    // Raw bytes of the seven-byte total field: a leading space, then the number padded on the
    // right with spaces.
    EXPECT_EQ(QByteArray(item.data() + ItemRecord::qtyOffset(ReceivedRow, QtyColumn::Total), 7), QByteArray(" 120   "));
    EXPECT_EQ(item.qty(IssuedRow, QtyColumn::Total), QStringLiteral("130"));
    EXPECT_EQ(item.text(ItemField::Stock), QStringLiteral("0"));
    EXPECT_EQ(item.qty(ReceivedRow, QtyColumn::Rate), QStringLiteral("800"));
    EXPECT_EQ(item.qty(IssuedRow, QtyColumn::Rate), QStringLiteral("333"));
    EXPECT_EQ(item.text(ItemField::StockValue), QStringLiteral("0"));
    EXPECT_EQ(RecalculatedStockColour(item), LedgerColour::ZeroStock);

    FrameCells cells = EmptyCells();
    ShowRecalculation(cells, item, false);
    EXPECT_EQ(cells.item[ItemColumn::Stock], QStringLiteral("0"));
    EXPECT_EQ(cells.item[ItemColumn::StockValue], QStringLiteral("0"));
    // The stored rate of 800 is shown as 80.0.
    EXPECT_EQ(cells.month[ReceivedRow][QtyColumn::Rate], QStringLiteral("80.0"));
    EXPECT_EQ(cells.month[IssuedRow][QtyColumn::Total], QStringLiteral("130"));
}

TEST(StockComputationTest, StockValueIsPriceTimesStockUnroundedAndShownByTheDecimalOption)
{
    struct Case {
        const char* price;
        const char* stock;
        QString stored;
        QString shownOff;
        QString shownOn;
    } cases[] = {
        {"1234.5", "3", QStringLiteral(" 3703.5"), QStringLiteral("3,704"), QStringLiteral("3,703.5")},
        {".5", "1", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        {"1200", "-2", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        {"1.1", "3", QStringLiteral(" 3.3"), QStringLiteral("3"), QStringLiteral("3.3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        ItemRecord item;
        item.setText(ItemField::UnitPrice, QString::fromLatin1(c.price));
        item.setText(ItemField::Stock, QString::fromLatin1(c.stock));
        RecalculateStockValue(item);
        // Reads the 28 raw bytes of the stock-value field, so the check sees exactly what was
        // stored.
        EXPECT_EQ(QString::fromLatin1(item.data() + ItemRecord::textOffset(ItemField::StockValue), 28).trimmed(),
                  c.stored.trimmed());
        FrameCells cells;
        ShowStockValue(cells, item, false);
        EXPECT_EQ(cells.item[ItemColumn::StockValue], c.shownOff);
        ShowStockValue(cells, item, true);
        EXPECT_EQ(cells.item[ItemColumn::StockValue], c.shownOn);
    }
}

TEST(StockComputationTest, RatesRoundDownExactlyAndPlannedZeroKeepsTheRate)
{
    struct Case {
        const char* total;
        const char* planned;
        QString rate;
    } cases[] = {
        {"120", "150", QStringLiteral("800")}, {"7", "10", QStringLiteral("700")}, {"1", "3", QStringLiteral("333")},
        {".7", "1", QStringLiteral("700")},    {"5", "-3", QStringLiteral("-1667")}, {"5", "0", QStringLiteral("old")},
        {"0", "5", QStringLiteral("old")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        ItemRecord item;
        item.setQty(ReceivedRow, QtyColumn::Total, QString::fromLatin1(c.total));
        item.setQty(ReceivedRow, QtyColumn::Planned, QString::fromLatin1(c.planned));
        item.setQty(ReceivedRow, QtyColumn::Rate, QStringLiteral("old"));
        ASSERT_TRUE(RecalculateRates(item).accepted());
        EXPECT_EQ(item.qty(ReceivedRow, QtyColumn::Rate), c.rate);
    }
}

TEST(StockComputationTest, TotalsAndRatesThatDoNotFitSevenBytesAreRefused)
{
    // Seven bytes hold six digits after a space, or seven digits with no space. 10000000 needs
    // eight bytes, and 100000.5 needs eight characters, so both return nullopt. A minus sign takes
    // the first byte.
    EXPECT_EQ(QtyFieldText(999999), QStringLiteral(" 999999"));
    EXPECT_EQ(QtyFieldText(9999999), QStringLiteral("9999999"));
    EXPECT_EQ(QtyFieldText(10000000), std::nullopt);
    EXPECT_EQ(QtyFieldText(100000.5), std::nullopt);
    EXPECT_EQ(QtyFieldText(-999999), QStringLiteral("-999999"));

    // 9999999 + 1 makes a total of 10000000, which does not fit, so the entry is refused as
    // TooLong and the record stays unchanged.
    ItemRecord item = itemOf("0", {{ReceivedRow, 1, "9999999"}, {ReceivedRow, 2, "1"}});
    const ItemRecord before = item;
    const StockOutcome total = RecalculateStock(item, 2);
    EXPECT_EQ(total.status, Status::TooLong);
    EXPECT_EQ(item, before);

    ItemRecord rated = itemOf("0", {{ReceivedRow, 1, "9999999"}});
    // Here the total fits, but 9999999 against a plan of .1 gives a rate far past seven bytes, so
    // the rate alone causes the refusal.
    rated.setQty(ReceivedRow, QtyColumn::Planned, QStringLiteral(".1"));
    EXPECT_EQ(RecalculateStock(rated, 1).status, Status::TooLong);
    EXPECT_TRUE(TooLongMessage(total.field).startsWith(QStringLiteral(" 入出庫計が")));
    EXPECT_EQ(ShortageMessage(QStringLiteral("2026/05月")),
              QStringLiteral("2026/05月 この数量では在庫数不足となります。\r入力以前の数値に戻します。　"));
}

} // namespace
