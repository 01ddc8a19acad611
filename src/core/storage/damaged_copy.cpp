/*
 * Writes the dated copy of a damaged data file into the output folder under the data folder. It
 * creates that folder when needed, picks a name no existing file or link uses, and stores the
 * bytes through WriteFileAtomically.
 */
#include "core/storage/damaged_copy.h"

#include "core/storage/client_setup.h"
#include "core/storage/paths.h"
#include "core/storage/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

QString DamagedCopyName(const QString& stem, const QDateTime& when)
{
    return stem + QStringLiteral("_破損_") + when.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".dat");
}

IoResult WriteDamagedCopy(const ClientSetup& setup, const QString& stem, const QByteArray& bytes,
                          const QDateTime& when, QString& copyPath)
{
    const QString folder = setup.DataFolder + DataFileName::OutputFolder + PathSeparator;
    // errno is cleared first, so that a failed mkpath that sets no code is reported as ENOENT
    // rather than as a code left from an earlier call.
    errno = 0;
    if (!QDir().mkpath(folder))
        return IoResult::failure(folder, errno ? errno : ENOENT, QStringLiteral("cannot create the output folder"));
    QString path = folder + DamagedCopyName(stem, when);
    // The loop also skips a dangling symbolic link, which QFile::exists reports as absent; for
    // example, a second copy within the same second gets the "_2" name and a third the "_3" name.
    for (int n = 2; QFile::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder + stem + QStringLiteral("_破損_%1_%2.dat").arg(when.toString(QStringLiteral("yyyyMMdd_hhmmss"))).arg(n);
    const IoResult written = WriteFileAtomically(path, bytes);
    // On failure copyPath is left as the caller passed it.
    if (written)
        copyPath = path;
    return written;
}
