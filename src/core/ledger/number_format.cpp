/*
 * Formats numbers by digit patterns, with no locale. shapeOf reduces a pattern to its grouping,
 * its minimum integer digits and its minimum and maximum decimals. roundedDigits turns the
 * magnitude into rounded integer and fraction digit strings, carrying with incrementDigits.
 * FormatNumber trims and pads those strings to the shape, groups them and adds the sign. The four
 * list formats read a field with ReadNumber and pick a pattern by the decimal option.
 */
#include "core/ledger/number_format.h"

#include "core/storage/field_text.h"

#include <algorithm>
#include <cmath>

namespace {

struct PatternShape {
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Example: "###,###.0" gives grouping on, 0 minimum integer digits, and 1 as both minimum and
// maximum decimals; "###.0" gives the same without grouping.
PatternShape shapeOf(const QString& pattern)
{
    PatternShape shape;
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView integerPart = point < 0 ? QStringView(pattern) : QStringView(pattern).left(point);
    const QStringView decimalPart = point < 0 ? QStringView() : QStringView(pattern).mid(point + 1);
    shape.grouping = integerPart.contains(u',');
    shape.minIntegerDigits = int(integerPart.count(u'0'));
    shape.minDecimals = int(decimalPart.count(u'0'));
    shape.maxDecimals = shape.minDecimals + int(decimalPart.count(u'#'));
    return shape;
}

// Adds one to the last digit of a string of decimal digits, carrying to the left.
void incrementDigits(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        // "199" becomes "200". When every digit is 9 the loop finishes and a 1 is prepended, so
        // "99" becomes "100".
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
}

// The magnitude as integer and decimal digits, rounded half away from zero to `decimals`. The
// value is first written to fifteen significant digits, so that a stored "0.15" rounds as the
// decimal text it was, not as the binary fraction just below it.
void roundedDigits(double magnitude, int decimals, QString& integer, QString& fraction)
{
    // Example: 123.4 has floor(log10) 2, so 3 integer digits and a precision of clamp(12,
    // decimals, 20) = 12. Values below 1 count as one digit.
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    const int precision = std::clamp(15 - integerDigits, decimals, 20);
    const QString text = QString::number(magnitude, 'f', precision);
    const qsizetype point = text.indexOf(u'.');
    integer = point < 0 ? text : text.left(point);
    const QString rest = point < 0 ? QString() : text.mid(point + 1);
    QString kept = integer + rest.left(decimals);
    // Trace of 0.15 to one decimal: the text is "0.15000000000000" (14 places), kept is "01", and
    // the next digit '5' rounds it up to "02". The result is integer "0" and fraction "2".
    if (rest.size() > decimals && rest[decimals] >= u'5')
        incrementDigits(kept);
    // The carry can lengthen kept. 9.96 to one decimal gives "99" plus a carry, which is "100":
    // integer "10", fraction "0".
    integer = kept.left(kept.size() - decimals);
    fraction = kept.right(decimals);
}

QString groupThousands(const QString& digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

QString FormatNumber(double value, const QString& pattern)
{
    // NaN and infinities give empty text.
    if (!std::isfinite(value))
        return QString();
    const PatternShape shape = shapeOf(pattern);
    QString integer;
    QString fraction;
    roundedDigits(std::fabs(value), shape.maxDecimals, integer, fraction);

    const auto onlyZeros = [](const QString& digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
    };
    // Zero is decided before the zeros are stripped, so -0.04 with "###.0" gives ".0" with no
    // minus, and -0.4 with an integer pattern gives empty text.
    const bool zero = onlyZeros(integer) && onlyZeros(fraction);
    // Leading zeros are stripped, then the text is padded to the minimum. No NumberPattern has a
    // '0' before the point, so 0.5 gives ".5" and 0 gives no integer digits.
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (integer.size() < shape.minIntegerDigits)
        integer.prepend(u'0');
    // Trailing zeros are trimmed only down to minDecimals, so "###.0" keeps one decimal.
    while (fraction.size() > shape.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString text = shape.grouping ? groupThousands(integer) : integer;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    if (value < 0 && !zero)
        text.prepend(u'-');
    return text;
}

QString IntegerFormat(const QString& field)
{
    return FormatNumber(ReadNumber(field), NumberPattern::Integer);
}

QString QuantityFormatA(const QString& field, bool decimals)
{
    const double value = ReadNumber(field);
    if (!decimals)
        return FormatNumber(value, NumberPattern::Integer);
    // With the option on, 0 gives empty text directly; the Decimal pattern alone would give ".0".
    return value == 0 ? QString() : FormatNumber(value, NumberPattern::Decimal);
}

QString QuantityFormatB(const QString& field, bool decimals)
{
    const double value = ReadNumber(field);
    if (!decimals)
        return FormatNumber(value, NumberPattern::ShortInteger);
    // Same rule as QuantityFormatA, with the shorter patterns.
    return value == 0 ? QString() : FormatNumber(value, NumberPattern::ShortDecimal);
}

QString RateFormat(const QString& field)
{
    const double value = ReadNumber(field);
    if (FieldText(field).isEmpty() || value == 0)
        return QString();
    // A stored 1234 shows as "123.4", and 12345 as "1234.5", because "###.0" has no grouping.
    return FormatNumber(value / 10, NumberPattern::Rate);
}
