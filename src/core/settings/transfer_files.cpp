/*
 * Lists the files a data-folder transfer carries and copies each one with a check. CopyChecked
 * opens the source and a new target through the no-follow open, copies in blocks or through a
 * caller's CopyBytes, syncs the target, then rereads both and compares them block by block.
 * TransferTargetNames adds the shared settings file to the carried names, and RemoveTransferCopies
 * uses that list to delete the temporary copies a transfer left, plus the incomplete dated copies
 * in the output folder.
 */
#include "core/settings/transfer_files.h"

#include "core/excel_import/import_workbook_path.h"
#include "core/settings/data_folder_transfer.h"
#include "core/settings/mail_address_file.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"
#include "core/storage/settings_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// 1 MiB, the read size for both the copy and the read-back comparison.
constexpr qint64 CopyBlock = 1 << 20;

int errnoOr(int fallback)
{
    // Callers clear errno before the operation they report on, so a nonzero value comes from that
    // operation; otherwise the given code is used.
    return errno != 0 ? errno : fallback;
}

QString dailyWorkbookName()
{
    return DataFileName::DocumentsFolder + PathSeparator + ImportWorkbookName::DailyInOut;
}

} // namespace

QList<CarriedFile> CarriedFiles()
{
    QList<CarriedFile> files;
    for (const QString& name : TransferredFileNames())
        files.append({name, name != DataFileName::Ledger});
    // The daily workbook name is listed with and without a trailing x, so either form in the
    // documents folder is carried.
    for (const QString& name : {DataFileName::ChangeLog, MailAddressFile::Name, DataFileName::LoginPassword,
                                dailyWorkbookName() + u'x', dailyWorkbookName()})
        files.append({name, false});
    return files;
}

QStringList TransferTargetNames()
{
    QStringList names;
    for (const CarriedFile& file : CarriedFiles())
        names.append(file.name);
    // The shared settings file can be written in the target but is not among the carried files.
    names.append(SettingsFileName::Shared);
    return names;
}

QString TransferCopyPath(const QString& folder, const QString& name)
{
    return folder + name + DataFileName::TransferCopySuffix;
}

bool IsFileOrLink(const QString& path)
{
#ifndef Q_OS_WIN
    // Only "no such file" makes a file absent: a look that fails for a moment on a file server
    // counts it as there, so that its copy fails with the real reason instead of the transfer
    // leaving the file behind.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    // lstat does not follow links, so a link is counted as present and the no-follow open of the
    // copy then handles it.
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
#else
    const QFileInfo info(path);
    // Here QFileInfo decides, and a path it cannot see counts as absent.
    return info.isFile() || info.isSymLink();
#endif
}

IoResult CopyChecked(const QString& from, const QString& to, const CopyBytes& copyBytes,
                     const std::function<void()>& tick, bool& differs)
{
    // Cleared first so that true always comes from a mismatch found by this call.
    differs = false;
    QFile source;
    if (const IoResult opened = OpenFileNoFollow(source, from, QIODevice::ReadOnly); !opened)
        return opened;
    {
        QFile target;
        if (const IoResult opened = OpenFileNoFollow(target, to, QIODevice::WriteOnly | QIODevice::Truncate, true);
            !opened)
            return opened;
        // Cleared so that errnoOr reports only an error raised during the copy.
        errno = 0;
        if (copyBytes) {
            if (!copyBytes(source, target))
                return IoResult::failure(to, errnoOr(EIO), QStringLiteral("the copy stopped"));
        } else {
            qint64 offset = 0;
            for (;;) {
                const QByteArray block = source.read(CopyBlock);
                // An empty read means either the end of the file or an error; the device error
                // tells them apart.
                if (block.isEmpty()) {
                    if (source.error() != QFileDevice::NoError)
                        return IoResult::failure(from, errnoOr(EIO), source.errorString());
                    break;
                }
                // Each block is written at an explicit offset that then advances by the block's
                // size.
                if (const IoResult written = WriteBytesAt(target, offset, block.constData(), block.size(), false);
                    !written)
                    return written;
                offset += block.size();
                if (tick)
                    tick();
            }
        }
        errno = 0;
        // Syncing before the read-back makes the comparison run against what was written to the
        // disk.
        if (!SyncFileToDisk(target))
            return IoResult::failure(to, errnoOr(EIO), QStringLiteral("the copy cannot be synced"));
    }
    QFile written;
    if (const IoResult opened = OpenFileNoFollow(written, to, QIODevice::ReadOnly); !opened)
        return opened;
    // The source is still open from the copy and must be rewound to compare from byte 0.
    if (!source.seek(0))
        return IoResult::failure(from, errnoOr(EIO), source.errorString());
    for (;;) {
        const QByteArray original = source.read(CopyBlock);
        const QByteArray copy = written.read(CopyBlock);
        if (source.error() != QFileDevice::NoError)
            return IoResult::failure(from, errnoOr(EIO), source.errorString());
        if (written.error() != QFileDevice::NoError)
            return IoResult::failure(to, errnoOr(EIO), written.errorString());
        // A copy shorter or longer than its source also shows as an unequal block; differs is set
        // only here, never for a read error.
        if (original != copy) {
            differs = true;
            return IoResult::failure(to, EIO, QStringLiteral("the copy differs from its source"));
        }
        // Both reads empty at once means both files ended together with equal content.
        if (original.isEmpty())
            return IoResult::success();
        if (tick)
            tick();
    }
}

void RemoveTransferCopies(const QString& target)
{
    // The result of each removal is not checked, so a copy that is not there does not stop the
    // loop.
    for (const QString& name : TransferTargetNames())
        QFile::remove(TransferCopyPath(target, name));
    const QDir kept(target + DataFileName::OutputFolder);
    // Matches names containing the mark and ending in the transfer suffix, hidden files included;
    // dated copies without the suffix stay.
    for (const QString& name : kept.entryList({QLatin1Char('*') + ReplacedFileMark + QLatin1Char('*') + DataFileName::TransferCopySuffix},
                                              QDir::Files | QDir::Hidden))
        QFile::remove(kept.filePath(name));
}

