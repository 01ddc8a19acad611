#include "core/storage/ledger_file.h"

#include "core/storage/app_state.h"
#include "core/storage/file_error.h"
#include "core/storage/held_leases.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr qint64 RecordLength = ItemRecord::Length;

// Opens for reading and writing, creating the file when missing; falls back to reading only
// where the folder or file may not be written (a view-only share). A link or a folder in the
// ledger's place is refused as it is.
IoResult openRecordFile(const QString& path, std::unique_ptr<QFile>& into)
{
    auto file = std::make_unique<QFile>();
    IoResult opened = OpenFileNoFollow(*file, path, QIODevice::ReadWrite, true);
    const bool notTheFile = opened.errorCode == ELOOP || opened.errorCode == EISDIR || opened.errorCode == EINVAL;
    if (!opened && !notTheFile && QFileInfo::exists(path))
        opened = OpenFileNoFollow(*file, path, QIODevice::ReadOnly);
    if (opened)
        into = std::move(file);
    return opened;
}

// Reads record n of `file` into `record`; the part of a damaged tail that is missing reads as spaces.
bool readRecordAt(QFile& file, int n, ItemRecord& record)
{
    if (!file.seek((n - 1) * RecordLength))
        return false;
    const qint64 got = file.read(record.data(), RecordLength);
    if (got < 0)
        return false;
    if (got < RecordLength) {
        std::memset(record.data() + got, ' ', static_cast<size_t>(RecordLength - got));
        record.setRecordEnd();
    }
    return true;
}

IoResult writeRecordAt(QFile& file, int n, const ItemRecord& record)
{
    // Opened for reading only because writing was refused (a read-only share or folder).
    if (!file.isWritable())
        return IoResult::failure(file.fileName(), EACCES, QStringLiteral("the ledger can be read but not written"));
    return WriteBytesAt(file, (n - 1) * RecordLength, record.data(), RecordLength);
}

} // namespace

QString LedgerPath(const ClientSetup& setup)
{
    return setup.DataFolder + DataFileName::Ledger;
}

qint64 RecordCountForLength(qint64 length)
{
    return (length + RecordLength / 2) / RecordLength;
}

QString CapacityMessage()
{
    return QStringLiteral("台帳データが 許容量台数") + u' ' + QString::number(LedgerFiles::MaxRecords)
        + QStringLiteral("を超えました") + u'\r' + QStringLiteral("　確認してください。");
}

IoResult OpenLedger(AppState& state)
{
    CloseLedger(state.ledger);
    std::unique_ptr<QFile> file;
    if (const IoResult opened = openRecordFile(LedgerPath(state.setup), file); !opened)
        return opened;
    const qint64 count = RecordCountForLength(file->size());
    state.ledger.file = std::move(file);
    state.ledger.RecordCount = static_cast<int>(std::min<qint64>(count, LedgerFiles::MaxRecords));
    return IoResult::success();
}

QString CapacityNotice(const ClientSetup& setup)
{
    const QFileInfo info(LedgerPath(setup));
    if (info.isSymLink() || !info.isFile())
        return QString();
    const qint64 count = RecordCountForLength(info.size());
    if (count < LedgerFiles::MaxRecords)
        return QString();
    QString text = CapacityMessage();
    if (count > LedgerFiles::MaxRecords)
        text += u'\r' + QStringLiteral("　台帳の %1 件のうち %2 件目までを使用しています。").arg(count).arg(LedgerFiles::MaxRecords);
    return text;
}

QString LedgerOpenFailureMessage(const IoResult& io)
{
    // Opening reads first: a refusal is about reading, which the general text would call writing.
    const bool refused = io.errorCode == EACCES || io.errorCode == EPERM;
    const QString reason = refused ? QStringLiteral("読み取りの権限がありません。")
                                   : DescribeFileError(ClassifyFileError(io.errorCode, io.path));
    return QStringLiteral("　台帳ファイルを開けませんでした。") + u'\r' + QStringLiteral("　") + reason + u'\r'
        + QStringLiteral("　") + io.path;
}

void CloseLedger(LedgerFiles& ledger)
{
    ledger.close();
}

std::optional<ItemRecord> ReadRecord(const LedgerFiles& ledger, int n)
{
    if (!ledger.file || n < 1 || n > ledger.RecordCount)
        return std::nullopt;
    ItemRecord record;
    if (!readRecordAt(*ledger.file, n, record))
        return std::nullopt;
    return record;
}

IoResult WriteRecord(AppState& state, int n, ItemRecord record)
{
    if (!state.ledger.file)
        return IoResult::failure(LedgerPath(state.setup), EBADF, QStringLiteral("ledger not open"));
    if (n < 1 || n > state.ledger.RecordCount + 1 || n > LedgerFiles::MaxRecords)
        return IoResult::failure(LedgerPath(state.setup), EINVAL, QStringLiteral("record number out of range"));
    record.setRecordEnd();
    // The file opened under the lock is still the ledger only while the lock is this client's.
    if (const IoResult held = ConfirmLeasesBefore("record", LedgerPath(state.setup)); !held)
        return held;
    const IoResult result = writeRecordAt(*state.ledger.file, n, record);
    if (result && n == state.ledger.RecordCount + 1)
        state.ledger.RecordCount = n;
    return result;
}

bool ScanLedger(AppState& state, int from, int to,
                const std::function<void(int n, const ItemRecord& record)>& visit)
{
    if (!state.ledger.file)
        return false;
    from = std::max(from, 1);
    to = std::min(to, state.ledger.RecordCount);
    if (from > to)
        return true;
    // A block of about 60 KB stays in the processor's cache and costs a few pages: a buffer of
    // megabytes (and zeroing it) cost more than reading the whole ledger through it.
    constexpr int BlockRecords = 64;
    const std::unique_ptr<char[]> block(new char[static_cast<size_t>(BlockRecords) * RecordLength]);
    ItemRecord record;
    QFile& file = *state.ledger.file;
    if (!file.seek((from - 1) * RecordLength))
        return false;
    for (int first = from; first <= to; first += BlockRecords) {
        const int wanted = std::min(BlockRecords, to - first + 1);
        const qint64 bytes = file.read(block.get(), wanted * RecordLength);
        if (bytes < 0)
            return false;
        for (int k = 0; k < wanted; ++k) {
            const qint64 offset = k * RecordLength;
            if (offset + RecordLength <= bytes) {
                record.assignBytes(block.get() + offset);
            } else {
                // The damaged tail counted as a record: what is there, the rest spaces.
                record.clear();
                if (offset < bytes)
                    std::memcpy(record.data(), block.get() + offset, static_cast<size_t>(bytes - offset));
                record.setRecordEnd();
            }
            visit(first + k, record);
        }
    }
    return true;
}
