/*
 * Collects, formats, writes and reads back the lines of the change log. A ChangeLog gathers
 * entries through addLine, addChange, addNewRecord and addSummary, naming fields with
 * PlainFieldNames unless setFieldNames replaces them. write() then stamps every entry with one
 * shared time, encodes them into one cp932 block, confirms the leases and appends the block in a
 * single call. ReadItemHistory scans the log and decodes only the lines whose item-number field
 * matches. ReportChangeLogResult uses the state's ChangeLogFailureShown flag to decide whether a
 * failed write is shown again.
 */
#include "core/storage/change_log.h"

#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/held_leases.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// ParseChangeLogLine reads every field after this one as a change, and ReadItemHistory reaches
// this field by skipping exactly this many tabs.
constexpr int ItemNumberField = 4; // after the time, PcName, operation and record number

// A tab or line break left in a value would split it into two fields or two lines, and both the
// parse and the item search would then be off.
QString oneLine(QString value)
{
    for (QChar& c : value)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return value;
}

// Gives the qty fields the indices that follow the text fields: for example r = 1, c = 2 gives
// TextCount + QtyColumns + 2.
int qtyIndex(int r, int c)
{
    return ItemRecord::TextCount + r * ItemRecord::QtyColumns + c;
}

// A line with fewer fields gives empty strings for the missing ones, so a short or cut-off line
// still parses.
QString decodedField(const QList<QByteArray>& fields, int k)
{
    return k < fields.size() ? Cp932::decode(fields[k]) : QString();
}

// The memcmp skips identical bytes cheaply, and the FieldText comparison after it means that bytes
// which differ but read as the same text are not logged.
void addDifference(QStringList& changes, const QString& name, const char* before, const char* after, int width)
{
    if (std::memcmp(before, after, size_t(width)) == 0)
        return;
    const QString old = FieldText(before, width);
    const QString now = FieldText(after, width);
    if (old != now)
        changes.append(name + QStringLiteral(": ") + old + QStringLiteral(" → ") + now);
}

} // namespace

QString ChangeLogPath(const ClientSetup& setup)
{
    return setup.DataFolder + DataFileName::ChangeLog;
}

QByteArray FormatChangeLogLine(const ChangeLogEntry& entry)
{
    QByteArray line = Cp932::encode(oneLine(entry.when));
    // A record number of 0 or less is written as an empty field; on reading, toInt of that empty
    // field gives 0 again, so summary lines survive the round trip.
    const QString fields[] = {entry.pcName, entry.operation,
                              entry.recordNo > 0 ? QString::number(entry.recordNo) : QString(), entry.itemNumber};
    for (const QString& field : fields)
        line += '\t' + Cp932::encode(oneLine(field));
    for (const QString& change : entry.changes)
        line += '\t' + Cp932::encode(oneLine(change));
    line += "\r\n";
    return line;
}

ChangeLogEntry ParseChangeLogLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('\t');
    ChangeLogEntry entry;
    entry.when = decodedField(fields, 0);
    entry.pcName = decodedField(fields, 1);
    entry.operation = decodedField(fields, 2);
    entry.recordNo = decodedField(fields, 3).toInt();
    entry.itemNumber = decodedField(fields, ItemNumberField);
    // Every field after the item number is one change, in the order in which it was written.
    for (qsizetype k = ItemNumberField + 1; k < fields.size(); ++k)
        entry.changes.append(Cp932::decode(fields[k]));
    return entry;
}

ChangeFieldNames PlainFieldNames()
{
    ChangeFieldNames names;
    // Text names fill indices 0 to TextCount - 1, and qty names go at qtyIndex, which is the same
    // index that DescribeChanges looks up.
    for (int i = 0; i < ItemRecord::TextCount; ++i)
        names[size_t(i)] = QStringLiteral("text[%1]").arg(i);
    for (int r = 0; r < ItemRecord::QtyRows; ++r)
        for (int c = 0; c < ItemRecord::QtyColumns; ++c)
            names[size_t(qtyIndex(r, c))] = QStringLiteral("qty[%1][%2]").arg(r).arg(c);
    return names;
}

QStringList DescribeChanges(const ItemRecord& before, const ItemRecord& after, const ChangeFieldNames& names)
{
    QStringList changes;
    // Text fields are compared first, then the qty fields row by row and column by column, so the
    // changes keep this order in the line.
    for (int i = 0; i < ItemRecord::TextCount; ++i) {
        const int at = ItemRecord::textOffset(i);
        addDifference(changes, names[size_t(i)], before.data() + at, after.data() + at, ItemRecord::TextWidth);
    }
    for (int r = 0; r < ItemRecord::QtyRows; ++r) {
        for (int c = 0; c < ItemRecord::QtyColumns; ++c) {
            const int at = ItemRecord::qtyOffset(r, c);
            addDifference(changes, names[size_t(qtyIndex(r, c))], before.data() + at, after.data() + at,
                          ItemRecord::QtyWidth);
        }
    }
    return changes;
}

ChangeLog::ChangeLog(const AppState& state, const QString& operation)
    : m_path(ChangeLogPath(state.setup)), m_pcName(state.setup.PcName),
      m_operation(state.ChangeOrigin.isEmpty() ? operation
                                               : operation + QStringLiteral(" (") + state.ChangeOrigin + u')'),
      m_names(PlainFieldNames())
{
}

void ChangeLog::addLine(int recordNo, const QString& itemNumber, const QStringList& changes)
{
    m_entries.append(ChangeLogEntry{QString(), m_pcName, m_operation, recordNo, itemNumber, changes});
}

void ChangeLog::addChange(int recordNo, const ItemRecord& before, const ItemRecord& after)
{
    // The item number is taken from `after`, so a renumbered item is logged under its new number.
    addLine(recordNo, after.text(ItemField::Number), DescribeChanges(before, after, m_names));
}

void ChangeLog::addNewRecord(int recordNo, const ItemRecord& record)
{
    // Every field whose text differs from a default-constructed ItemRecord is listed as a change.
    addChange(recordNo, ItemRecord(), record);
}

IoResult ChangeLog::write()
{
    // With nothing collected, neither the leases nor the file are touched.
    if (m_entries.isEmpty())
        return IoResult::success();
    // All lines of one operation share a single time, taken when they are written rather than when
    // they were added.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    QByteArray block;
    // Each entry is let go once formatted: the lines of a whole-ledger import are not held twice.
    for (ChangeLogEntry& entry : m_entries) {
        entry.when = now;
        block += FormatChangeLogLine(entry);
        entry = ChangeLogEntry{};
    }
    // The entries are gone even if the append below fails, so a second write() after a failure
    // writes nothing.
    m_entries.clear();
    // Appended at the end found under the lock: a writer that lost its lock would write over
    // the lines of the client that took it over.
    if (const IoResult held = ConfirmLeasesBefore("log", m_path); !held)
        return held;
    return AppendBlockToFile(m_path, block);
}

QList<ChangeLogEntry> ReadItemHistory(const ClientSetup& setup, const QString& itemNumber, IoResult* io)
{
    QList<ChangeLogEntry> history;
    if (io)
        *io = IoResult::success();
    const QFileInfo place(ChangeLogPath(setup));
    // exists() follows a symbolic link, so a dangling link would read as a missing log; isSymLink
    // stops that and passes the link on to the open.
    if (!place.exists() && !place.isSymLink())
        return history;
    QFile file;
    if (const IoResult opened = OpenFileNoFollow(file, ChangeLogPath(setup), QIODevice::ReadOnly); !opened) {
        if (io)
            *io = opened;
        return history;
    }
    // Lines are matched on the item number's bytes; only the matching lines are decoded.
    const QByteArray wanted = Cp932::encode(oneLine(itemNumber));
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The loop finds the start of the item-number field by skipping four tabs: in
        // "t\tp\to\t5\tA1\tc" the tabs are at 1, 3, 5 and 7, so field ends at 8.
        qsizetype field = 0;
        for (int k = 0; k < ItemNumberField && field >= 0; ++k) {
            field = line.indexOf('\t', field);
            if (field >= 0)
                ++field;
        }
        // A line with fewer than four tabs has no item-number field and is skipped.
        if (field < 0)
            continue;
        qsizetype fieldEnd = line.indexOf('\t', field);
        // Without any changes, the item number runs to the end of the line. In the example above,
        // fieldEnd is 10 and the slice is "A1".
        if (fieldEnd < 0)
            fieldEnd = line.size();
        if (QByteArrayView(line).sliced(field, fieldEnd - field) == wanted)
            history.append(ParseChangeLogLine(line));
    }
    // The lines read before a read error are still returned, together with the failure.
    if (file.error() != QFileDevice::NoError && io)
        *io = IoResult::failure(file.fileName(), EIO, file.errorString());
    return history;
}

QString ChangeLogFailureMessage(const IoResult& io)
{
    // ENOLCK is the lease failure from write(): the change is on disk, but its lines were
    // deliberately not written.
    if (io.errorCode == ENOLCK)
        return QStringLiteral("　変更履歴に書き込めませんでした。") + u'\r'
            + QStringLiteral("　台帳の変更は登録されましたが、その直後にこの端末の処理が止まっている間に") + u'\r'
            + QStringLiteral("　ロックが他の端末に引き継がれたため、変更履歴の行は書いていません。") + u'\r'
            + QStringLiteral("　") + io.path;
    return QStringLiteral("　変更履歴に書き込めませんでした。") + u'\r'
        + QStringLiteral("　台帳の変更は登録されています。") + u'\r' + QStringLiteral("　")
        + DescribeFileError(ClassifyFileError(io.errorCode, io.path)) + u'\r' + QStringLiteral("　") + io.path;
}

void ReportChangeLogResult(Dialogs& dialogs, AppState& state, const IoResult& written)
{
    if (written) {
        // A success clears the flag, so the next failure is shown again.
        state.ChangeLogFailureShown = false;
        return;
    }
    // A lost lock is told every time: it is about this change, not about the log file.
    if (state.ChangeLogFailureShown && written.errorCode != ENOLCK)
        return;
    state.ChangeLogFailureShown = true;
    dialogs.inform(QStringLiteral("異常確認"), ChangeLogFailureMessage(written));
}
