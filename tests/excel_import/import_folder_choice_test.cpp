// The import folder of the folder panel: one trailing separator, the workbooks listed, the
// places of the drive list, and "登　録".
#include "core/excel_import/import_folder_choice.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <gtest/gtest.h>

// Trailing separators are cut to exactly one, and a missing one is added. For example,
// "/srv/import///" and "/srv/import" both give "/srv/import/" in native separators. A root of one
// or two separators stays a single separator, and an empty string stays empty.
TEST(ImportFolderChoice, FolderEndsInExactlyOneSeparator)
{
    // The native separator is used so that the root cases hold on any platform.
    const QString sep = QDir::separator();
    EXPECT_EQ(ChosenImportFolder(QStringLiteral("/srv/import///")), QDir::toNativeSeparators(QStringLiteral("/srv/import/")));
    EXPECT_EQ(ChosenImportFolder(QStringLiteral("/srv/import")), QDir::toNativeSeparators(QStringLiteral("/srv/import/")));
    EXPECT_EQ(ChosenImportFolder(sep), sep); // a root stays a root
    EXPECT_EQ(ChosenImportFolder(sep + sep), sep);
    EXPECT_EQ(ChosenImportFolder(QString()), QString());
}

// Only .xls and .xlsx files are listed, whatever the case of the extension, so notes.txt and
// x.xlsm are left out. The expected order a, b, Mb shows a sort that ignores case, since a
// case-sensitive sort would put "Mb…" first.
TEST(ImportFolderChoice, ListsTheWorkbooksOfTheFolder)
{
    TempClient client;
    const QString folder = client.root() + QStringLiteral("/in/");
    // This creates a directory named sub.xls. It must not be listed, because it is not a workbook
    // file.
    QDir().mkpath(folder + QStringLiteral("sub.xls"));
    for (const QString& name : {QStringLiteral("Mb在庫品INP.xls"), QStringLiteral("b.XLSX"), QStringLiteral("a.xlsx"),
                                QStringLiteral("notes.txt"), QStringLiteral("x.xlsm")})
        TempClient::writeBytes(folder + name, "x");
    EXPECT_EQ(ImportWorkbookNames(folder),
              (QStringList{QStringLiteral("a.xlsx"), QStringLiteral("b.XLSX"), QStringLiteral("Mb在庫品INP.xls")}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(ImportWorkbookNames(client.root() + QStringLiteral("/missing/")).isEmpty());
}

// The home folder comes first, then the ready volumes in their given order, each with one trailing
// separator. The proc volume and the unready vfat volume are dropped, and /home/u, which is also a
// volume, appears only once.
TEST(ImportFolderChoice, DriveListOffersHomeAndRealVolumesOnce)
{
    const QList<MountedVolume> volumes = {
        {QStringLiteral("/"), QStringLiteral("ext4"), true},
        {QStringLiteral("/proc"), QStringLiteral("proc"), true},
        {QStringLiteral("/media/usb"), QStringLiteral("vfat"), false}, // not ready
        {QStringLiteral("/srv/share"), QStringLiteral("cifs"), true},
        {QStringLiteral("/home/u"), QStringLiteral("ext4"), true},
    };
    const auto native = [](const char16_t* path) { return QDir::toNativeSeparators(QString::fromUtf16(path)); };
    EXPECT_EQ(ImportDriveRoots(volumes, QStringLiteral("/home/u")),
              (QStringList{native(u"/home/u/"), native(u"/"), native(u"/srv/share/")}));
}

TEST(ImportFolderChoice, RegisterStoresTheTrimmedFolderOrRefusesAnEmptyOne)
{
    TempClient client;
    // StartMonth is set so the test can later check that storing the folder keeps the other shared
    // lines.
    client.state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2026/04");
    // A folder of only spaces counts as empty, so it gives NotSet and no shared settings file is
    // written.
    const StoreFolderResult empty = StoreImportFolder(client.dialogs, client.state.setup, QStringLiteral("   "));
    EXPECT_EQ(empty.outcome, StoreFolderOutcome::NotSet);
    EXPECT_FALSE(QFile::exists(SharedSettingsPath(client.state.setup)));

    const StoreFolderResult stored =
        StoreImportFolder(client.dialogs, client.state.setup, QStringLiteral(" /srv/in/ "));
    EXPECT_EQ(stored.outcome, StoreFolderOutcome::Stored);
    SettingsLines file;
    ASSERT_TRUE(ReadSettingsFile(SharedSettingsPath(client.state.setup), file));
    EXPECT_EQ(file[SharedLine::ImportFolder], QStringLiteral("/srv/in/"));
    EXPECT_EQ(file[SharedLine::StartMonth], QStringLiteral("2026/04"));
}
