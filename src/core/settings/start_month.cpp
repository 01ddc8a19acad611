/*
 * Converts between "yyyy/mm" texts and a month count, year × 12 + month − 1, which the offered
 * choices, month arithmetic and the next-year test all share. MonthNumber is the single parser;
 * MonthAfter and IsNextLedgerYear treat its empty result as invalid input.
 */
#include "core/settings/start_month.h"

#include "core/storage/field_text.h"

#include <algorithm>

namespace {

QString yearMonthText(int year, int month)
{
    // Zero-padded to four and two digits: year 5, month 3 gives 0005/03.
    return QStringLiteral("%1/%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

} // namespace

QStringList StartMonthChoices(const QDate& today)
{
    QStringList choices;
    choices.reserve(36);
    for (int year = today.year() - 1; year <= today.year() + 1; ++year)
        for (int month = 1; month <= 12; ++month)
            choices.append(yearMonthText(year, month));
    return choices;
}

std::optional<int> MonthNumber(const QString& yearMonth)
{
    const QString text = FieldText(yearMonth);
    const qsizetype slash = text.indexOf(u'/');
    // Requires exactly one slash with at least one character before it; "2024/04/01" and "/04"
    // give nothing.
    if (slash < 1 || slash != text.lastIndexOf(u'/'))
        return std::nullopt;
    const QString yearText = text.left(slash);
    const QString monthText = text.mid(slash + 1);
    const auto allDigits = [](const QString& part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!allDigits(yearText) || !allDigits(monthText) || yearText.size() > 4 || monthText.size() > 2)
        return std::nullopt;
    const int year = yearText.toInt();
    const int month = monthText.toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    // 2024/04 becomes 2024 × 12 + 3 = 24291.
    return year * 12 + (month - 1);
}

QString MonthAfter(const QString& yearMonth, int months)
{
    const auto from = MonthNumber(yearMonth);
    // A result before year 0 is refused as well, so the division below never sees a negative
    // number.
    if (!from || *from + months < 0)
        return QString();
    const int number = *from + months;
    // 24291 + 11 = 24302 gives year 24302 / 12 = 2025 and month 24302 % 12 + 1 = 3, that is
    // 2025/03.
    return yearMonthText(number / 12, number % 12 + 1);
}

bool IsNextLedgerYear(const QString& current, const QString& chosen)
{
    const auto from = MonthNumber(current);
    const auto to = MonthNumber(chosen);
    // Exactly twelve: 2024/04 to 2025/04 passes, 2024/04 to 2025/05 does not, and an unparsable
    // month on either side fails.
    return from && to && *to - *from == 12;
}
