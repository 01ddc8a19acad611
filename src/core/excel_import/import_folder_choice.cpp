/*
 * Serves the import's folder panel: it normalises a picked path, lists the workbooks in a folder,
 * offers the home folder and mounted volumes as drives, and stores the chosen folder in the shared
 * settings. The overload of ImportDriveRoots that takes volumes does the choosing, so it can be
 * given any list; the one without arguments only gathers the system's volumes and home folder for
 * it.
 */
#include "core/excel_import/import_folder_choice.h"

#include "core/storage/client_setup.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"

#include <QDir>
#include <QSet>
#include <QStorageInfo>

namespace {

// File systems of the kernel and of the system's own bookkeeping: nothing a user keeps
// workbooks in.
bool isSystemFileSystem(const QString& type)
{
    // Built once on first use; types are compared exactly, so any type not listed counts as one
    // that holds user files.
    static const QSet<QString> system = {
        QStringLiteral("proc"),      QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),   QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),   QStringLiteral("mqueue"),    QStringLiteral("hugetlbfs"),
        QStringLiteral("configfs"),  QStringLiteral("fusectl"),   QStringLiteral("bpf"),
        QStringLiteral("autofs"),    QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),      QStringLiteral("squashfs"),
    };
    return system.contains(type);
}

} // namespace

QString ChosenImportFolder(const QString& path)
{
    // An empty path stays empty instead of going through NormaliseFolder.
    if (path.isEmpty())
        return {};
    return NormaliseFolder(QDir::toNativeSeparators(path));
}

QStringList ImportWorkbookNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    // Only readable files match, and the name sort ignores case, so "b.xlsx" follows "A.xls".
    return dir.entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}, QDir::Files | QDir::Readable,
                         QDir::Name | QDir::IgnoreCase);
}

QStringList ImportDriveRoots(const QList<MountedVolume>& volumes, const QString& homeFolder)
{
    QStringList roots;
    auto add = [&roots](const QString& path) {
        const QString folder = ChosenImportFolder(path);
        // Compared after normalising, so "/mnt/x" and "/mnt/x/" are offered once; the home folder
        // stays first even when a volume root equals it.
        if (!folder.isEmpty() && !roots.contains(folder))
            roots.append(folder);
    };
    add(homeFolder);
    for (const MountedVolume& volume : volumes)
        if (volume.ready && !isSystemFileSystem(volume.fileSystemType))
            add(volume.rootPath);
    return roots;
}

QStringList ImportDriveRoots()
{
    QList<MountedVolume> volumes;
    // Invalid entries are dropped here; volumes not ready are passed on with ready false and left
    // out by the other overload.
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        if (storage.isValid())
            volumes.append({storage.rootPath(), QString::fromUtf8(storage.fileSystemType()), storage.isReady()});
    return ImportDriveRoots(volumes, QDir::homePath());
}

StoreFolderResult StoreImportFolder(Dialogs& dialogs, ClientSetup& setup, const QString& labelText)
{
    StoreFolderResult result;
    // A label of only spaces counts as empty: NotSet, and nothing is written.
    const QString folder = labelText.trimmed();
    if (folder.isEmpty()) {
        result.outcome = StoreFolderOutcome::NotSet;
        return result;
    }
    result.io = ChangeSharedSettings(dialogs, setup, {{SharedLine::ImportFolder, folder}});
    // The outcome stays Stored unless the settings write fails; io holds why.
    if (!result.io)
        result.outcome = StoreFolderOutcome::WriteFailed;
    return result;
}
