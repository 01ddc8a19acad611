/*
 * Reads fixed-width cp932 fields and settings text as trimmed strings and numbers, and turns
 * computed numbers back into their stored text. FieldBytes cuts a field at its first NUL and trims
 * its spaces, and FieldText decodes what is left. parseDecimal is the one strict parser behind
 * ParseNumber, ReadNumber and ReadFieldNumber; the Read variants turn text that does not parse
 * into 0.
 */
#include "core/storage/field_text.h"

#include "core/storage/cp932_codec.h"

#include <charconv>
#include <cmath>
#include <string>

std::string_view FieldBytes(const char* data, qsizetype width)
{
    qsizetype end = 0;
    // The scan stops at width, so a field filled to its full width needs no NUL terminator.
    while (end < width && data[end] != '\0')
        ++end;
    // Space (0x20) is never the second byte of a cp932 character, so trimming bytes is safe.
    qsizetype begin = 0;
    while (begin < end && data[begin] == ' ')
        ++begin;
    while (end > begin && data[end - 1] == ' ')
        --end;
    return std::string_view(data + begin, size_t(end - begin));
}

QString FieldText(const char* data, qsizetype width)
{
    const std::string_view bytes = FieldBytes(data, width);
    return Cp932::decode(bytes.data(), qsizetype(bytes.size()));
}

QString FieldText(const QString& text)
{
    // A NUL inside the string ends the value, just as it does in a byte field.
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0)
        end = text.size();
    qsizetype begin = 0;
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

namespace {

constexpr bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Plain decimal text in 8- or 16-bit units: blanks around, optional sign, digits with at most one
// decimal point. Parsed without the locale, exactly.
template <typename Char>
std::optional<double> parseDecimal(const Char* text, qsizetype size)
{
    qsizetype begin = 0;
    qsizetype end = size;
    while (begin < end && isBlank(static_cast<char16_t>(text[begin])))
        ++begin;
    while (end > begin && isBlank(static_cast<char16_t>(text[end - 1])))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
        negative = text[begin] == '-';
        ++begin;
    }
    std::string digits;
    digits.reserve(static_cast<size_t>(end - begin));
    bool point = false;
    bool anyDigit = false;
    for (qsizetype i = begin; i < end; ++i) {
        const auto c = static_cast<char16_t>(text[i]);
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
        // The sign has already been consumed, so only digits and one point reach from_chars:
        // "1e5", "1,000", "1.2.3" and "--1" all return no number above.
        digits.push_back(static_cast<char>(c));
    }
    if (!anyDigit)
        return std::nullopt;
    double value = 0;
    // In its default general format from_chars accepts ".5" and "5.", so both of these read as
    // numbers.
    const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A digit string too large for a double gives result_out_of_range and therefore no number.
    if (error != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    return parseDecimal(reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

double ReadFieldNumber(const char* data, qsizetype width)
{
    qsizetype end = 0;
    while (end < width && data[end] != '\0')
        ++end;
    // The field is not trimmed through FieldBytes; parseDecimal drops the blanks itself, so a
    // field holding "  12  " reads as 12.
    return parseDecimal(data, end).value_or(0.0);
}

double ReadNumber(const QString& text)
{
    return ParseNumber(text).value_or(0.0);
}

QString StoredNumberText(double value)
{
    // NaN, both infinities and zero (including -0.0) are all stored as " 0".
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral(" 0");
    // For example, 0.5 becomes "0.5" and then " .5". 1e20 prints as "1e+20" with 'g', so it is
    // redone with 'f' and its ".000000" is trimmed away. 1e-7 becomes "0.000000", is trimmed to
    // "0" and is stored as " 0".
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.contains(u'e'))
        digits = QString::number(std::fabs(value), 'f', 6);
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}
