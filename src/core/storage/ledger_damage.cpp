/*
 * Finds the damage of ledger records and puts it into words. fieldPlaces computes each field's
 * offset and width once. VisitRecordDamage walks the record end and then those fields, reporting
 * at most one damage per field, and FirstRecordDamage keeps only the first. CheckLedgerBytes runs
 * a cheaper yes-or-no test over every record and calls FirstRecordDamage only to describe the
 * first unsound one. CheckLedgerEnd looks only at the length and the last two bytes; each refusal
 * is an EBADMSG IoResult whose detail is a sentence for the user.
 */
#include "core/storage/ledger_damage.h"

#include "core/storage/cp932_codec.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/storage/platform_file.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr qint64 RecordLength = ItemRecord::Length;

struct FieldPlace {
    RecordField field;
    int offset = 0;
    int width = 0;
};

// Every field of a record in file order: text[0..20], then qty column by column.
const std::vector<FieldPlace>& fieldPlaces()
{
    // Built once by the lambda on first call. The loops put qty[0][0], qty[1][0] and so on down
    // the rows before qty[0][1], and that order is the order in which damage is reported.
    static const std::vector<FieldPlace> places = [] {
        std::vector<FieldPlace> list;
        for (int i = 0; i < ItemRecord::TextCount; ++i)
            list.push_back({RecordField{true, i, 0, 0}, ItemRecord::textOffset(i), ItemRecord::TextWidth});
        for (int c = 0; c < ItemRecord::QtyColumns; ++c)
            for (int r = 0; r < ItemRecord::QtyRows; ++r)
                list.push_back({RecordField{false, 0, r, c}, ItemRecord::qtyOffset(r, c), ItemRecord::QtyWidth});
        return list;
    }();
    return places;
}

// Text after the first NUL of a field that is not NUL itself.
bool hidesTextAfterNul(const char* data, int width)
{
    // Example with width 4: "AB\0C" hides C and gives true, "AB\0\0" is NUL padding and gives
    // false, and a field without any NUL gives false at once.
    const void* nul = std::memchr(data, '\0', size_t(width));
    if (!nul)
        return false;
    for (const char* p = static_cast<const char*>(nul); p < data + width; ++p)
        if (*p != '\0')
            return true;
    return false;
}

// "12 件目（在庫品No A-12）" where the item number can be read.
QString recordName(int recordNo, const char* record)
{
    QString text = QString::number(recordNo) + QStringLiteral(" 件目");
    const char* number = record + ItemRecord::textOffset(ItemField::Number);
    // The number field is decoded only when it is valid cp932; otherwise, or when it decodes
    // empty, the name is just the record number, such as "12 件目".
    if (Cp932::isValid(number, ItemRecord::TextWidth)) {
        const QString item = FieldText(number, ItemRecord::TextWidth);
        if (!item.isEmpty())
            text += QStringLiteral("（在庫品No ") + item + QStringLiteral("）");
    }
    return text;
}

} // namespace

QString DescribeRecordDamage(int recordNo, const char* record, const RecordDamage& damage)
{
    const QString where = recordName(recordNo, record);
    switch (damage.kind) {
    case RecordDamage::Kind::BadEnd:
        return where + QStringLiteral("のレコードの終わりが CR LF ではありません。");
    case RecordDamage::Kind::NotCp932:
        return where + QStringLiteral("の ") + damage.field.name() + QStringLiteral(" が正しい文字ではありません。");
    case RecordDamage::Kind::TextAfterNul:
        return where + QStringLiteral("の ") + damage.field.name() + QStringLiteral(" に NUL 文字で隠れた文字があります。");
    }
    // Reached only for a Kind value outside the three cases; the text then names just the record.
    return where;
}

namespace {

IoResult damaged(const QString& path, const QString& detail)
{
    return IoResult::failure(path, EBADMSG, detail);
}

QString tailText(qint64 length)
{
    // Example: 2000 bytes gives 2000 / 926 = 2 whole records and 2000 % 926 = 148 bytes after
    // record 2.
    return QStringLiteral("ファイルの長さ %1 バイトがレコード（926 バイト）の倍数ではありません（%2 件目の後に %3 バイト）。")
        .arg(length)
        .arg(length / RecordLength)
        .arg(length % RecordLength);
}

} // namespace

QString RecordField::name() const
{
    if (isText)
        return QStringLiteral("text[%1]").arg(index);
    return QStringLiteral("qty[%1][%2]").arg(row).arg(column);
}

void VisitRecordDamage(const char* record, const std::function<void(const RecordDamage&)>& found)
{
    // The end is checked first so that it is the first damage FirstRecordDamage sees.
    if (record[ItemRecord::EndStart] != '\r' || record[ItemRecord::EndStart + 1] != '\n')
        found(RecordDamage{RecordDamage::Kind::BadEnd, {}});
    for (const FieldPlace& place : fieldPlaces()) {
        const char* data = record + place.offset;
        // A field that is not cp932 is not also tested for hidden text, so each field yields at
        // most one damage.
        if (!Cp932::isValid(data, place.width))
            found(RecordDamage{RecordDamage::Kind::NotCp932, place.field});
        else if (hidesTextAfterNul(data, place.width))
            found(RecordDamage{RecordDamage::Kind::TextAfterNul, place.field});
    }
}

std::optional<RecordDamage> FirstRecordDamage(const char* record)
{
    std::optional<RecordDamage> first;
    // Every damage is still visited and only the first is kept, which is why the whole-ledger pass
    // calls this only for a record already found unsound.
    VisitRecordDamage(record, [&](const RecordDamage& damage) {
        if (!first)
            first = damage;
    });
    return first;
}

namespace {

// Plain ASCII without a NUL: sound text whatever else is checked.
bool plainAscii(const char* data, int width)
{
    // ORing every byte stays below 0x80 only when each byte is ASCII. A NUL, even as padding,
    // sends the field on to the full check, where padding is accepted.
    unsigned char any = 0;
    bool nul = false;
    for (int i = 0; i < width; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        any |= b;
        nul |= b == 0;
    }
    return any < 0x80 && !nul;
}

// The yes-or-no of FirstRecordDamage, made for a pass over the whole ledger: most fields are
// plain ASCII and are passed by one loop over their bytes.
bool recordIsSound(const char* record, const std::vector<FieldPlace>& places)
{
    if (record[ItemRecord::EndStart] != '\r' || record[ItemRecord::EndStart + 1] != '\n')
        return false;
    for (const FieldPlace& place : places) {
        const char* data = record + place.offset;
        // Fields that pass here skip the cp932 decode; the rest get the same two tests that
        // VisitRecordDamage applies.
        if (plainAscii(data, place.width))
            continue;
        if (!Cp932::isValid(data, place.width) || hidesTextAfterNul(data, place.width))
            return false;
    }
    return true;
}

} // namespace

IoResult CheckLedgerBytes(const QString& path, const char* data, qint64 length, int firstRecordNo)
{
    // A ragged length is told before `data` is touched, so no partial record is read.
    if (length % RecordLength != 0)
        return damaged(path, tailText(length));
    const qint64 count = length / RecordLength;
    const std::vector<FieldPlace>& places = fieldPlaces();
    for (qint64 k = 0; k < count; ++k) {
        const char* record = data + k * RecordLength;
        if (recordIsSound(record, places))
            continue;
        if (const std::optional<RecordDamage> first = FirstRecordDamage(record))
            return damaged(path, DescribeRecordDamage(firstRecordNo + int(k), record, *first));
    }
    return IoResult::success();
}

IoResult CheckLedgerEnd(QFile& ledger)
{
    const qint64 length = ledger.size();
    if (length % RecordLength != 0)
        return damaged(ledger.fileName(), tailText(length));
    if (length == 0)
        return IoResult::success();
    char end[2] = {};
    // errno is cleared so that a failure which leaves it unset reports EIO rather than a stale
    // code. The seek and read leave the file positioned at its end, so a caller that reads or
    // writes afterwards has to seek again.
    errno = 0;
    if (!ledger.seek(length - 2) || ledger.read(end, 2) != 2)
        return IoResult::failure(ledger.fileName(), errno ? errno : EIO, ledger.errorString());
    if (end[0] != '\r' || end[1] != '\n') {
        // The damaged record is the last one: a 1852-byte file names record 2.
        const int last = int(length / RecordLength);
        return damaged(ledger.fileName(),
                       QString::number(last) + QStringLiteral(" 件目のレコードの終わりが CR LF ではありません。"));
    }
    return IoResult::success();
}

IoResult CheckLedgerFileEnd(const QString& path)
{
    QFile ledger;
    if (!OpenFileNoFollow(ledger, path, QIODevice::ReadOnly))
        return IoResult::success();
    return CheckLedgerEnd(ledger);
}

QString LedgerDamageMessage(const IoResult& io)
{
    // Each part sits on its own line after a full-width space: the refusal, the damage in
    // io.detail, the file in io.path, then the way to the repair.
    return QStringLiteral("　台帳ファイルが壊れているため、書き込みをしませんでした。") + u'\r' + QStringLiteral("　") + io.detail
        + u'\r' + QStringLiteral("　") + io.path + u'\r'
        + QStringLiteral("　台帳の修復（在庫台帳画面の「修復」または tev-cli repair）を行ってください。");
}
