/*
 * Reads and writes the fixed-width fields of a record held in a 926-byte array. Reads take the
 * field at its offset through FieldText or ReadFieldNumber. Writes encode the value to cp932
 * within the field width and pad it with spaces.
 */
#include "core/storage/item_record.h"

#include "core/storage/cp932_codec.h"
#include "core/storage/field_text.h"

#include <cstring>

ItemRecord::ItemRecord()
{
    clear();
}

void ItemRecord::clear()
{
    m_bytes.fill(' ');
    // fill also overwrote bytes 924..925, so the CR LF end is written again.
    setRecordEnd();
}

void ItemRecord::setRecordEnd()
{
    m_bytes[EndStart] = '\r';
    m_bytes[EndStart + 1] = '\n';
}

QString ItemRecord::text(int i) const
{
    return FieldText(m_bytes.data() + textOffset(i), TextWidth);
}

QString ItemRecord::qty(int r, int c) const
{
    // Stored column by column: qty(1,2) starts at 588 + 7 × (1 + 3 × 2) = 637.
    return FieldText(m_bytes.data() + qtyOffset(r, c), QtyWidth);
}

double ItemRecord::textNumber(int i) const
{
    return ReadFieldNumber(m_bytes.data() + textOffset(i), TextWidth);
}

double ItemRecord::qtyNumber(int r, int c) const
{
    return ReadFieldNumber(m_bytes.data() + qtyOffset(r, c), QtyWidth);
}

void ItemRecord::setText(int i, const QString& value)
{
    setField(textOffset(i), TextWidth, value);
}

void ItemRecord::setQty(int r, int c, const QString& value)
{
    setField(qtyOffset(r, c), QtyWidth, value);
}

void ItemRecord::setField(int offset, int width, const QString& value)
{
    const QByteArray bytes = Cp932::encodeToWidth(value, width);
    char* field = m_bytes.data() + offset;
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    // The rest of the field is filled with spaces so that no earlier value shows through: 3
    // encoded bytes in a 7-byte quantity field leave 4 spaces.
    std::memset(field + bytes.size(), ' ', static_cast<size_t>(width - bytes.size()));
}
