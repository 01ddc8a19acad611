/*
 * Builds the chart data of one item from its record. It takes the month headings from the start
 * month and the month-end stocks from the stock computation. For each month it records the
 * received and issued quantities and a mark that compares the end stock with zero and with the
 * proper stock. It also turns an item number into a PNG file name.
 */
#include "core/ledger/stock_chart.h"

#include "core/ledger/column_captions.h"
#include "core/storage/item_record.h"

StockChartData StockChartOf(const ItemRecord& record, const QString& startMonth)
{
    StockChartData chart;
    chart.itemNumber = record.text(ItemField::Number).trimmed();
    chart.name = record.text(ItemField::Name).trimmed();
    chart.months = MonthHeadings(startMonth);
    chart.stock = MonthEndStocks(record);
    chart.proper = record.textNumber(ItemField::ProperStock);
    for (int month = 1; month <= MonthsInYear; ++month) {
        const size_t at = size_t(month - 1);
        chart.received[at] = record.qtyNumber(QtyRow::Received, month);
        chart.issued[at] = record.qtyNumber(QtyRow::Issued, month);
        // As the ledger marks its stock cell: at zero (or a shortage below it), or below the
        // proper stock.
        const double stock = chart.stock[at];
        // Zero is tested first, so with a proper stock of 5 an end stock of -2 is marked Zero, 3
        // is BelowProper and 5 is None.
        chart.marks[at] = stock <= 0              ? StockChartData::Mark::Zero
            : stock < chart.proper                ? StockChartData::Mark::BelowProper
                                                  : StockChartData::Mark::None;
    }
    return chart;
}

QString StockChartFileName(const QString& itemNumber)
{
    QString safe = itemNumber.trimmed();
    for (QChar& c : safe) {
        // Control characters and the nine listed characters each become "_", so "A/1" gives
        // "在庫推移_A_1.png".
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    return QStringLiteral("在庫推移_%1.png").arg(safe);
}
