/*
 * Turns entry-pad text into the text a number field stores, or nothing when the text is not a
 * plain decimal number.
 */
#include "core/ledger/number_entry.h"

#include "core/storage/field_text.h"

#include <QRegularExpression>

std::optional<QString> NumberEntryText(const QString& typed)
{
    QString text = FieldText(typed.normalized(QString::NormalizationForm_KC));
    if (text.isEmpty())
        return text;
    // Commas pass only in whole groups of three after one to three leading digits: "1,200.5"
    // passes, while "12,00" and ",100" fail.
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (text.contains(u',')) {
        if (!grouped.match(text).hasMatch())
            return std::nullopt;
        text.remove(u',');
    }
    if (!ParseNumber(text))
        return std::nullopt;
    return text;
}
