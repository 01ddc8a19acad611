/*
 * Computes an item's stock from its previous-year stock and its monthly received and issued rows.
 * It refuses entries that would make the stock negative, and writes the year totals, stock,
 * achievement rates and stock value back into the record. RecalculateStock is the entry point: it
 * checks the month limit, then the whole year, then whether the totals fit their fields. Only then
 * does it fill a copy, which RecalculateRates and RecalculateStockValue complete before the copy
 * replaces the record. Every sum passes through tidy, so decimal noise never looks like a
 * shortage.
 */
#include "core/ledger/stock_computation.h"

#include "core/ledger/ledger_colours.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"

#include <cmath>

namespace {

constexpr quint32 White = 16777215;

// Sums of decimal quantities are rounded to a millionth, so that 0.1 + 0.2 − 0.3 is 0 and not a
// shortage of 5.5e-17.
double tidy(double value)
{
    // Rounds at the sixth decimal, halves away from zero, so 0.30000000000000004 becomes 0.3.
    return std::round(value * 1e6) / 1e6;
}

double sumOfRow(const ItemRecord& record, int row, int lastMonth)
{
    double sum = 0;
    // Months run from QtyColumn::FirstMonth to lastMonth inclusive; a lastMonth below the first
    // month leaves the sum at 0.
    for (int month = QtyColumn::FirstMonth; month <= lastMonth; ++month)
        sum += record.qtyNumber(row, month);
    return tidy(sum);
}

// The value in tenths when it has at most one decimal (every quantity the screens accept).
std::optional<qint64> tenths(double value)
{
    const double scaled = value * 10;
    const double whole = std::round(scaled);
    // Refuses a value with a second decimal (1.25 scales to 12.5, half away from a whole) or one
    // too large to convert to qint64.
    if (std::fabs(scaled - whole) > 1e-6 || std::fabs(whole) > 9e15)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

// Int(total ÷ planned × 1000): rounded down, exactly for quantities of at most one decimal.
double rateOf(double total, double planned)
{
    const auto t = tenths(total);
    const auto p = tenths(planned);
    // The integer path needs both values in tenths, a non-zero planned quantity, and a total small
    // enough that t×1000 cannot overflow. Example: total 7 and planned 3 give 70000 / 30 = 2333.
    if (t && p && *p != 0 && std::llabs(*t) < 9'000'000'000'000) {
        qint64 numerator = *t * 1000;
        qint64 denominator = *p;
        // Moving the sign onto the numerator lets the floor correction below look at the numerator
        // alone.
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        qint64 quotient = numerator / denominator;
        // Integer division truncates toward zero; this turns it into a floor, e.g. -10000 / 3
        // gives -3333, corrected to -3334, as std::floor would give.
        if (numerator % denominator != 0 && numerator < 0)
            --quotient;
        return static_cast<double>(quotient);
    }
    return std::floor(total / planned * 1000);
}

} // namespace

std::optional<QString> QtyFieldText(double value)
{
    // The stored form with its leading space is tried first, then the same text without padding;
    // nothing is returned when even that is wider than the field.
    const QString stored = StoredNumberText(value);
    if (stored.size() <= ItemRecord::QtyWidth)
        return stored;
    const QString bare = stored.trimmed();
    if (bare.size() <= ItemRecord::QtyWidth)
        return bare;
    return std::nullopt;
}

double StockOf(const ItemRecord& record)
{
    return StockUpToMonth(record, MonthsInYear);
}

double StockUpToMonth(const ItemRecord& record, int month)
{
    return tidy(record.textNumber(ItemField::PreviousStock) + sumOfRow(record, QtyRow::Received, month)
                - sumOfRow(record, QtyRow::Issued, month));
}

std::array<double, MonthsInYear> MonthEndStocks(const ItemRecord& record)
{
    std::array<double, MonthsInYear> stocks{};
    for (int month = 1; month <= MonthsInYear; ++month)
        stocks[size_t(month - 1)] = StockUpToMonth(record, month);
    return stocks;
}

StockOutcome RecalculateStock(ItemRecord& record, int monthLimit)
{
    StockOutcome outcome;
    const double previous = record.textNumber(ItemField::PreviousStock);
    // A monthLimit outside 1..12, such as 0, skips the month check, leaving only the year check.
    if (monthLimit >= 1 && monthLimit <= MonthsInYear) {
        const double upToMonth = StockUpToMonth(record, monthLimit);
        if (upToMonth < 0) {
            outcome.status = StockOutcome::Status::ShortUpToMonth;
            outcome.shortStock = upToMonth;
            outcome.month = monthLimit;
            return outcome;
        }
    }
    // The totals always cover all twelve months, whatever monthLimit is; these are the values
    // written into the Total columns.
    const double received = sumOfRow(record, QtyRow::Received, MonthsInYear);
    const double issued = sumOfRow(record, QtyRow::Issued, MonthsInYear);
    const double stock = tidy(previous + received - issued);
    if (stock < 0) {
        outcome.status = StockOutcome::Status::ShortOverYear;
        outcome.shortStock = stock;
        return outcome;
    }
    const auto receivedText = QtyFieldText(received);
    const auto issuedText = QtyFieldText(issued);
    if (!receivedText || !issuedText) {
        outcome.status = StockOutcome::Status::TooLong;
        outcome.field = QStringLiteral("入出庫計");
        return outcome;
    }

    // Changes go into a copy, so a refusal from RecalculateRates leaves the caller's record
    // untouched; the record is assigned only at the end.
    ItemRecord updated = record;
    updated.setQty(QtyRow::Received, QtyColumn::Total, *receivedText);
    updated.setQty(QtyRow::Issued, QtyColumn::Total, *issuedText);
    // A zero stock is stored as "0"; any other stock is stored as its number text with the padding
    // trimmed.
    updated.setText(ItemField::Stock, stock == 0 ? QStringLiteral("0") : StoredNumberText(stock).trimmed());
    // The rates read the totals just written into the copy, so this call must come after the two
    // setQty calls.
    const StockOutcome rates = RecalculateRates(updated);
    if (!rates.accepted())
        return rates;
    // Uses the stock text written above, so it must follow setText.
    RecalculateStockValue(updated);
    record = updated;
    return outcome;
}

double AchievementRate(double total, double planned)
{
    return rateOf(total, planned);
}

StockOutcome RecalculateRates(ItemRecord& record)
{
    ItemRecord updated = record;
    // Both rows are computed on one copy; a rate that does not fit in either row returns before
    // the record is replaced, so neither row's rate changes.
    for (int row : {int(QtyRow::Received), int(QtyRow::Issued)}) {
        const double total = record.qtyNumber(row, QtyColumn::Total);
        const double planned = record.qtyNumber(row, QtyColumn::Planned);
        // A zero total or zero planned quantity leaves that row's existing rate text as it is, and
        // keeps rateOf away from a zero divisor.
        if (total == 0 || planned == 0)
            continue;
        const auto text = QtyFieldText(rateOf(total, planned));
        if (!text) {
            StockOutcome outcome;
            outcome.status = StockOutcome::Status::TooLong;
            outcome.field = QStringLiteral("達成率％");
            return outcome;
        }
        updated.setQty(row, QtyColumn::Rate, *text);
    }
    record = updated;
    return {};
}

void RecalculateStockValue(ItemRecord& record)
{
    const double value = record.textNumber(ItemField::UnitPrice) * record.textNumber(ItemField::Stock);
    // Any product under 1, negative ones included, is stored as "0".
    record.setText(ItemField::StockValue, value < 1 ? QStringLiteral("0") : StoredNumberText(value));
}

quint32 RecalculatedStockColour(const ItemRecord& record)
{
    const double stock = record.textNumber(ItemField::Stock);
    // Exact zero is tested first, so a zero stock with a proper stock of 0 gets the zero colour,
    // not white.
    if (stock == 0)
        return LedgerColour::ZeroStock;
    return stock >= record.textNumber(ItemField::ProperStock) ? White : LedgerColour::BelowProper;
}

QString ShortageMessage(const QString& prefix)
{
    // The two message lines are joined with a carriage return.
    return prefix + QStringLiteral(" この数量では在庫数不足となります。") + u'\r' + QStringLiteral("入力以前の数値に戻します。　");
}

QString TooLongMessage(const QString& field)
{
    return QStringLiteral(" ") + field + QStringLiteral("が7桁の入力枠に収まりません。") + u'\r'
        + QStringLiteral("入力以前の数値に戻します。　");
}
