#include "core/storage/ledger_image.h"

#include "core/storage/file_replacement.h"
#include "core/storage/ledger_damage.h"
#include "core/storage/platform_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

constexpr qsizetype RecordLength = ItemRecord::Length;
constexpr int BlockRecords = 4096;

int errnoOr(int fallback)
{
    return errno ? errno : fallback;
}

// Asks for the buffer of a whole ledger (46 MB at its capacity) to be given in large pages where
// the system offers them: filling it then costs a few dozen page faults instead of thousands,
// which under a virtual machine cost more than the reading itself. Only advice: nothing changes
// where it is not followed.
void PreferLargePages(char* data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr Large = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(data) + Large - 1) & ~(Large - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace

namespace {

// Reads the ledger into `image` block by block, into a buffer of the file's size; with `checked`,
// every record is checked for damage as soon as its block is in, while it is still in the
// processor's cache, instead of in a second pass over 46 MB.
IoResult readLedger(const QString& path, LedgerImage& image, bool checked)
{
    image = LedgerImage{};
    // Only the open decides that there is no ledger yet (ENOENT): a look at the file that fails
    // for a moment on a file server (while another client replaces it) must not make an empty
    // ledger that a commit then writes over every item.
    QFile file;
    if (const IoResult opened = OpenFileNoFollow(file, path, QIODevice::ReadOnly); !opened)
        return opened.errorCode == ENOENT ? IoResult::success() : opened;
    const qint64 size = file.size();
    // A length that is not a whole number of records is told before any record.
    if (checked && size % RecordLength != 0)
        return CheckLedgerBytes(path, nullptr, size);
    constexpr qint64 BlockBytes = 64 * RecordLength;
    QByteArray bytes(size, Qt::Uninitialized);
    PreferLargePages(bytes.data(), size);
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 got = file.read(bytes.data() + done, std::min(BlockBytes, size - done));
        if (got < 0 || file.error() != QFileDevice::NoError)
            return IoResult::failure(path, errnoOr(EIO), file.errorString());
        if (got == 0)
            break;
        if (checked) {
            // The records this block completed.
            const qint64 first = done / RecordLength;
            const qint64 end = (done + got) / RecordLength;
            if (end > first) {
                if (const IoResult sound = CheckLedgerBytes(path, bytes.constData() + first * RecordLength,
                                                            (end - first) * RecordLength, int(first) + 1);
                    !sound)
                    return sound;
            }
        }
        done += got;
    }
    // Shorter than its length said, or longer by now: not the whole file as it is.
    char more = 0;
    if (done != size || file.read(&more, 1) != 0)
        return IoResult::failure(path, EIO, QStringLiteral("the ledger was not read whole"));
    image.bytes = std::move(bytes);
    image.count = int(size / RecordLength);
    return IoResult::success();
}

} // namespace

IoResult ReadLedgerImage(const QString& path, LedgerImage& image)
{
    return readLedger(path, image, false);
}

IoResult ReadCheckedLedgerImage(const QString& path, LedgerImage& image)
{
    return readLedger(path, image, true);
}

IoResult ReplaceLedgerFile(const QString& path, const std::vector<const char*>& records,
                           const LedgerWriteProgress& progress)
{
    const int total = int(records.size());
    FileReplacement out(path);
    if (const IoResult opened = out.open(); !opened)
        return opened;
    const auto cancelled = [&path] { return IoResult::failure(path, ECANCELED, QStringLiteral("cancelled")); };
    if (progress && !progress(0, total))
        return cancelled();
    QByteArray block;
    block.reserve(BlockRecords * RecordLength);
    qint64 offset = 0;
    for (int k = 0; k < total; ++k) {
        block.append(records[size_t(k)], RecordLength - 2);
        block.append("\r\n", 2);
        if ((k + 1) % BlockRecords == 0 || k + 1 == total) {
            if (const IoResult written = out.write(offset, block.constData(), block.size()); !written)
                return written;
            offset += block.size();
            block.clear();
            if (progress && !progress(k + 1, total))
                return cancelled();
        }
    }
    // The temporary file is synced to the disk before it is renamed over the ledger.
    return out.commit();
}

void RemoveLeftoverLedgerTemporaries(const QString& path)
{
    const QFileInfo ledger(path);
    // A replacement names its temporary file after the target with six characters appended.
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir folder = ledger.absoluteDir();
    const QString prefix = ledger.fileName();
    for (const QFileInfo& entry : folder.entryInfoList({prefix + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !suffix.match(entry.fileName().mid(prefix.size())).hasMatch())
            continue;
        QFile::remove(entry.absoluteFilePath());
    }
}
