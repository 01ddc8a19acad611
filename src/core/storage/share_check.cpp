/*
 * Probes a data folder's file system by running each check in a scratch folder of its own, created
 * exclusively inside the folder and named by host and process so that concurrent checks do not
 * meet. A Checker builds every path under that folder and turns each probe into a ShareCheckStep,
 * either required (step) or for information only (info). CheckShare runs the probes in a fixed
 * order and then removes the scratch folder. The report is usable only when it holds at least one
 * step and each required step works.
 */
#include "core/storage/share_check.h"

#include "core/storage/file_lock.h"
#include "core/storage/file_replacement.h"
#include "core/storage/platform_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

namespace {

// The text of an errno code as the C library gives it, decoded from the local 8-bit encoding.
QString reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Gives an empty array when the file cannot be opened, so a comparison with the expected content
// then fails.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened truncated, every byte was written and the flush succeeded.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

class Checker {
public:
    explicit Checker(const QString& scratch) : m_scratch(scratch) {}

    // The same folder is created twice: the first creation must work and the second must fail with
    // exactly EEXIST. A second success or any other error code counts as not working. The probe
    // folder is removed before the second result is judged.
    ShareCheckStep folderCreate()
    {
        const QString path = at(QStringLiteral("folder"));
        const IoResult first = MakeFolderExclusively(path);
        if (!first)
            return step(QStringLiteral("exclusive folder creation"), false, QStringLiteral("mkdir failed: %1").arg(reason(first.errorCode)));
        const IoResult second = MakeFolderExclusively(path);
        // The probe folder is the check's own; one left behind changes nothing the check reports.
        (void)RemoveEmptyFolder(path);
        if (second || second.errorCode != EEXIST)
            return step(QStringLiteral("exclusive folder creation"), false, QStringLiteral("a second mkdir of the same folder was not refused"));
        return step(QStringLiteral("exclusive folder creation"), true, QStringLiteral("a second creation is refused (the locks rely on it)"));
    }

    ShareCheckStep lock()
    {
        const QString path = at(QStringLiteral("check.lck"));
        FileLock lock(path, QStringLiteral("the check lock"));
        if (const IoResult taken = lock.take(); !taken)
            return step(QStringLiteral("lock"), false, QStringLiteral("cannot be taken: %1").arg(reason(taken.errorCode)));
        const QString owner = FileLock::ownerFileOf(path);
        // Waiters judge a lock by whether its owner file changes: an old time must be seen to
        // become new when the holder touches it.
        {
            QFile file(owner);
            // The owner file's time is set ten minutes (600 s) back, and the file is closed at the
            // end of this block before keepAlive touches it.
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime))
                return step(QStringLiteral("lock"), false, QStringLiteral("the owner file's time cannot be set"));
        }
        lock.keepAlive();
        // Seconds from the time now seen on the owner file to the present. A touch that took
        // effect gives about 0; one that was not seen leaves about 600, which is above the 60 s
        // bound.
        const qint64 age = QFileInfo(owner).lastModified().secsTo(QDateTime::currentDateTime());
        lock.release();
        if (age > 60)
            return step(QStringLiteral("lock"), false, QStringLiteral("touching the owner file does not change its time as seen"));
        // After the release, the lock path itself must be gone.
        if (QFileInfo::exists(path))
            return step(QStringLiteral("lock"), false, QStringLiteral("the lock stays after its release"));
        return step(QStringLiteral("lock"), true, QStringLiteral("taken, kept fresh and released"));
    }

    ShareCheckStep writeInPlace()
    {
        const QString path = at(QStringLiteral("records.dat"));
        if (!writeWhole(path, "AAAABBBB"))
            return step(QStringLiteral("write in place"), false, QStringLiteral("cannot write a file"));
        QFile file;
        if (const IoResult opened = OpenFileNoFollow(file, path, QIODevice::ReadWrite); !opened)
            return step(QStringLiteral("write in place"), false, reason(opened.errorCode));
        // Writes "CCCC" over bytes 4..7 of "AAAABBBB", so the read-back must give "AAAACCCC": the
        // first four bytes stay and the last four are replaced.
        const IoResult written = WriteBytesAt(file, 4, "CCCC", 4, true);
        file.close();
        if (!written)
            return step(QStringLiteral("write in place"), false, QStringLiteral("write or sync failed: %1").arg(reason(written.errorCode)));
        if (contentOf(path) != "AAAACCCC")
            return step(QStringLiteral("write in place"), false, QStringLiteral("the bytes read back differ"));
        return step(QStringLiteral("write in place"), true, QStringLiteral("written at an offset and synced"));
    }

    ShareCheckStep append()
    {
        const QString path = at(QStringLiteral("log.log"));
        const IoResult first = AppendBlockToFile(path, "one\r\n");
        // The second append runs only if the first succeeded; otherwise the first failure is
        // carried into the check below.
        const IoResult second = first ? AppendBlockToFile(path, "two\r\n") : first;
        if (!second)
            return step(QStringLiteral("append"), false, reason(second.errorCode));
        if (contentOf(path) != "one\r\ntwo\r\n")
            return step(QStringLiteral("append"), false, QStringLiteral("the lines read back differ"));
        return step(QStringLiteral("append"), true, QStringLiteral("at the end offset, without O_APPEND"));
    }

    ShareCheckStep renameOverClosed()
    {
        const QString target = at(QStringLiteral("target.dat"));
        const QString source = at(QStringLiteral("source.dat"));
        if (!writeWhole(target, "old") || !writeWhole(source, "new"))
            return step(QStringLiteral("rename over a closed file"), false, QStringLiteral("cannot write a file"));
        // Zero milliseconds are allowed, so the step sees the rename's own outcome without
        // waiting.
        const IoResult renamed = ReplaceFileByRename(source, target, std::chrono::milliseconds(0));
        if (!renamed)
            return step(QStringLiteral("rename over a closed file"), false, reason(renamed.errorCode));
        if (contentOf(target) != "new")
            return step(QStringLiteral("rename over a closed file"), false, QStringLiteral("the file read back is not the new one"));
        return step(QStringLiteral("rename over a closed file"), true, QStringLiteral("whole-file replacements work"));
    }

    ShareCheckStep renameOverOpen()
    {
        const QString target = at(QStringLiteral("open.dat"));
        const QString source = at(QStringLiteral("next.dat"));
        if (!writeWhole(target, "old") || !writeWhole(source, "new"))
            return info(QStringLiteral("rename over an open file"), false, QStringLiteral("cannot write a file"));
        // The target stays open for reading across the rename. The outcome is information only:
        // the message below states that a replacement copes by waiting for readers.
        QFile reader(target);
        reader.open(QIODevice::ReadOnly);
        const IoResult renamed = ReplaceFileByRename(source, target, std::chrono::milliseconds(0));
        reader.close();
        if (renamed)
            return info(QStringLiteral("rename over an open file"), true, QStringLiteral("readers keep their view"));
        // DefaultPatience is shown in whole seconds, since count()/1000 drops any remainder.
        return info(QStringLiteral("rename over an open file"), false,
                    QStringLiteral("refused while a reader has the file open (%1): a replacement waits up to %2 s for "
                                   "the readers")
                        .arg(reason(renamed.errorCode))
                        .arg(FileReplacement::DefaultPatience.count() / 1000));
    }

    ShareCheckStep removeOpen()
    {
        const QString path = at(QStringLiteral("held.dat"));
        if (!writeWhole(path, "x"))
            return info(QStringLiteral("remove an open file"), false, QStringLiteral("cannot write a file"));
        QFile reader(path);
        reader.open(QIODevice::ReadOnly);
        const bool removed = QFile::remove(path);
        reader.close();
        // The result reported is the first attempt, made while the reader had the file open. A
        // refused removal is tried again after the close so that the file does not stay behind.
        if (!removed)
            QFile::remove(path);
        return info(QStringLiteral("remove an open file"), removed,
                    removed ? QStringLiteral("works") : QStringLiteral("refused while open: a lock is never kept open"));
    }

    ShareCheckStep exclusiveFile()
    {
        const QString path = at(QStringLiteral("excl.dat"));
        QFile first(path);
        // With NewOnly, the first open must create the file and the second must be refused. The
        // file left behind is removed with the scratch folder.
        const bool made = first.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        first.close();
        QFile second(path);
        const bool again = second.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        second.close();
        const bool works = made && !again;
        return info(QStringLiteral("exclusive file creation"), works,
                    works ? QStringLiteral("a second creation is refused on this client (the locks do not rely on it; "
                                           "some SMB clients do not pass it on to the server)")
                          : QStringLiteral("a second creation is not refused (the locks do not rely on it)"));
    }

private:
    // The scratch path and the name, joined with a forward slash, which Qt accepts as a separator
    // on every platform.
    QString at(const QString& name) const { return m_scratch + u'/' + name; }
    // step and info differ only in the required flag: step sets it, info clears it, and usable()
    // considers only steps with the flag set.
    static ShareCheckStep step(const QString& name, bool works, const QString& detail)
    {
        return {name, works, true, detail};
    }
    static ShareCheckStep info(const QString& name, bool works, const QString& detail)
    {
        return {name, works, false, detail};
    }

    QString m_scratch;
};

// Removes the scratch folder and what the steps left in it.
void removeScratch(const QString& scratch)
{
    QDir dir(scratch);
    // A scratch path that is a symbolic link is left alone and not removed recursively.
    if (!QFileInfo(scratch).isSymLink())
        dir.removeRecursively();
}

} // namespace

bool ShareCheckReport::usable() const
{
    for (const ShareCheckStep& step : steps)
        if (step.required && !step.works)
            return false;
    // An empty list of steps gives false, so a report with no checks is never usable.
    return !steps.isEmpty();
}

ShareCheckReport CheckShare(const QString& folder)
{
    ShareCheckReport report;
    // The name joins "tev-check-", the host name and the process id, so two clients, or two
    // processes on one client, get distinct folders.
    report.scratchFolder = QDir(folder).filePath(QStringLiteral("tev-check-%1-%2")
                                                     .arg(QSysInfo::machineHostName())
                                                     .arg(QCoreApplication::applicationPid()));
    // Exclusive creation refuses a folder that already exists. In that case the report holds this
    // single failed required step and no probe runs.
    const IoResult made = MakeFolderExclusively(report.scratchFolder);
    if (!made) {
        report.steps.append({QStringLiteral("scratch folder"), false, true,
                             QStringLiteral("cannot be created in the folder: %1").arg(reason(made.errorCode))});
        return report;
    }
    Checker checker(report.scratchFolder);
    // A braced list evaluates its elements left to right. The probes therefore run in this order,
    // and each finds the scratch folder as the earlier ones left it.
    report.steps = {checker.folderCreate(), checker.lock(),           checker.writeInPlace(),
                    checker.append(),       checker.renameOverClosed(), checker.renameOverOpen(),
                    checker.removeOpen(),   checker.exclusiveFile()};
    // The scratch folder is removed after every probe has run, whatever the probes reported.
    removeScratch(report.scratchFolder);
    return report;
}
