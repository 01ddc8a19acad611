/*
 * Decides which folder a client runs from, finds the shipped resources, and fills a new or
 * incomplete client folder on first run. SeedClientFolder works in a fixed order: it creates the
 * folder, notes whether the shared settings already existed, copies whatever is missing, sets the
 * start month only on a shared settings file that the copy has just added, and then writes a
 * client settings file if there is none. Files that already exist are never overwritten.
 */
#include "core/storage/client_folder.h"

#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/settings_lines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace {

// Copies every folder and file below `from` to the same place below `to` where it does not exist yet.
IoResult copyMissing(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(entry));
        // Anything already present is left as it is, so seeding again keeps the user's edited
        // files.
        if (QFileInfo::exists(target))
            continue;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return IoResult::failure(target, errno ? errno : EACCES, QStringLiteral("cannot create folder"));
            continue;
        }
        // The parent folder is created in case the iterator reaches a file before its folder. If
        // this fails, the copy below reports the error.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(entry, target))
            return IoResult::failure(target, errno ? errno : EIO, QStringLiteral("copy failed"));
        // Owner write permission is added so that settings copied from a read-only install can be
        // written later.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return IoResult::success();
}

} // namespace

QString ResolveClientFolder(const QString& override, const QString& executableFolder)
{
    QString folder;
    // The choice follows a fixed order: the override, then a portable install beside the
    // executable, then the per-user data location.
    if (!override.isEmpty())
        folder = override;
    else if (QFileInfo::exists(QDir(executableFolder).filePath(SettingsFileName::Client)))
        folder = executableFolder;
    else
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return NormaliseFolder(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

QString FindResourcesFolder(const QString& executableFolder)
{
    const QStringList candidates = {
        QDir(executableFolder).filePath(QStringLiteral("resources")),
        QDir(executableFolder).filePath(QStringLiteral("../share/tev-inventory/resources")),
    };
    // The first existing folder wins, so a build tree's resources are preferred over an installed
    // copy.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).absolutePath();
    return {};
}

QString FiscalYearStartMonth(const QDate& today)
{
    // A day from January to March belongs to the fiscal year that started in the previous calendar
    // year's April. The year is zero-padded to four digits.
    const int year = today.month() >= 4 ? today.year() : today.year() - 1;
    return QStringLiteral("%1/04").arg(year, 4, 10, QChar(u'0'));
}

IoResult SeedClientFolder(const QString& clientFolder, const QString& resourcesFolder, const QDate& today)
{
    if (!QDir().mkpath(clientFolder))
        return IoResult::failure(clientFolder, errno ? errno : EACCES, QStringLiteral("cannot create folder"));

    const QString sharedPath = clientFolder + SettingsFileName::Shared;
    // This is checked before the copy, so only a shared settings file that the seeding itself
    // added gets a start month. An existing file is never changed here.
    const bool sharedExisted = QFileInfo::exists(sharedPath);
    if (!resourcesFolder.isEmpty()) {
        if (IoResult copied = copyMissing(resourcesFolder, clientFolder); !copied)
            return copied;
    }
    if (!sharedExisted && QFileInfo::exists(sharedPath)) {
        SettingsLines shared;
        ReadSettingsFile(sharedPath, shared);
        // A start month that the shipped file already holds is kept.
        if (shared[SharedLine::StartMonth].isEmpty()) {
            shared[SharedLine::StartMonth] = FiscalYearStartMonth(today);
            if (IoResult written = WriteSettingsFile(sharedPath, shared); !written)
                return written;
        }
    }

    const QString clientPath = clientFolder + SettingsFileName::Client;
    if (!QFileInfo::exists(clientPath)) {
        SettingsLines client;
        // A new client points both its data folder and its previous data folder at its own folder.
        // The lines not set here keep their default values.
        client[ClientLine::DataFolder] = clientFolder;
        client[ClientLine::PreviousDataFolder] = clientFolder;
        client[ClientLine::TransferPending] = QStringLiteral("0");
        client[ClientLine::LogoOffset] = QStringLiteral("20");
        client[ClientLine::TemplatePlacement] = QStringLiteral("1");
        return WriteSettingsFile(clientPath, client);
    }
    return IoResult::success();
}
