/*
 * Shows drives, folders and workbooks for picking the import folder. A QFileSystemModel of
 * directories feeds the folder tree. Picking a tree item goes through chooseFolder, which
 * normalises the path with ChosenImportFolder, fills the label and workbook list, and emits
 * folderChosen. showFolder only positions the drive list and tree and lists workbooks; it neither
 * sets the label nor emits. The register and close buttons are exposed for the owner to connect.
 */
#include "ui/excel_import/import_folder_panel.h"

#include "core/excel_import/import_folder_choice.h"
#include "ui/common/widget_geometry.h"
#include "ui/excel_import/import_control_names.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

ImportFolderPanel::ImportFolderPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    placed(new QLabel(QStringLiteral("インポートExceLデータディスク位置"), this), QStringLiteral("diskCaption"), 120, 120,
           4800, 330);
    m_drives = placed(new QComboBox(this), QStringLiteral("Drive1"), 120, 480, 4800, 360);
    m_model = new QFileSystemModel(this);
    // Only directories and drives, without "." and "..", so files never appear in the tree.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path lets the model serve the whole file system, so any drive can become the
    // tree's root.
    m_model->setRootPath(QString());
    m_folders = placed(new QTreeView(this), QStringLiteral("Dir1"), 120, 960, 4800, 4560);
    m_folders->setModel(m_model);
    // Only the name column is kept visible.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->header()->hide();

    placed(new QLabel(QStringLiteral("Ｅｘｃｅｌﾌｧｲﾙ参照"), this), QStringLiteral("workbookCaption"), 5160, 120, 4320, 330);
    m_folderLabel = placed(new QLabel(this), QStringLiteral("chosenFolderLabel"), 5160, 480, 4320, 360);
    m_folderLabel->setFrameShape(QFrame::Box);
    m_workbooks = placed(new QListWidget(this), QStringLiteral("File1"), 5160, 960, 4320, 3840);
    m_register = placed(new QPushButton(QStringLiteral("登　録"), this), QString::fromLatin1(ImportControl::FolderRegister), 5160, 4920, 2040, 600);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QString::fromLatin1(ImportControl::FolderClose), 7440, 4920, 2040, 600);

    connect(m_drives, &QComboBox::activated, this, &ImportFolderPanel::driveChosen);
    // Each change of the current tree item chooses that folder; an invalid index, as when the
    // selection is cleared, is ignored.
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    chooseFolder(m_model->filePath(current));
            });
    connect(m_workbooks, &QListWidget::itemClicked, this, &ImportFolderPanel::workbookClicked);
}

void ImportFolderPanel::showFolder(const QString& folder)
{
    // A path that is not an existing directory falls back to the home folder.
    const QString shown = QFileInfo(folder).isDir() ? QDir(folder).absolutePath() : QDir::homePath();
    fillDrives(shown);
    const QString drive = m_drives->currentData().toString();
    // The tree's root is the selected drive entry, or the storage root of the shown folder when
    // the drive list has no current entry.
    m_folders->setRootIndex(modelIndex(drive.isEmpty() ? QStorageInfo(shown).rootPath() : drive));
    const QModelIndex index = modelIndex(shown);
    m_folders->scrollTo(index);
    m_folders->expand(index);
    // Lists the workbooks of the shown folder without naming it as the import folder.
    listWorkbooks(ChosenImportFolder(shown));
}

void ImportFolderPanel::chooseFolder(const QString& path)
{
    const QString folder = ChosenImportFolder(path);
    // An empty result means the path gave no usable folder, so label, list and signal stay
    // untouched.
    if (folder.isEmpty())
        return;
    m_folderLabel->setText(folder);
    listWorkbooks(folder);
    // The signal comes after the label and list already show the folder.
    emit folderChosen(folder);
}

// The drive list offers the home folder and the mounted volumes; the one holding `folder` is shown.
void ImportFolderPanel::fillDrives(const QString& folder)
{
    m_drives->clear();
    const QString home = ChosenImportFolder(QDir::homePath());
    // The volume root holding the folder, in the same normalised form as the drive entries are
    // looked up by.
    const QString containing = ChosenImportFolder(QStorageInfo(folder).rootPath());
    for (const QString& root : ImportDriveRoots())
        m_drives->addItem(root, root);
    // A folder under the home folder selects the home entry, any other its volume root; when
    // neither is listed, findData gives −1 and the first added entry stays current.
    const int shown = m_drives->findData(ChosenImportFolder(folder).startsWith(home) ? home : containing);
    if (shown >= 0)
        m_drives->setCurrentIndex(shown);
}

// A drive that is not ready leaves the folder list as it was.
void ImportFolderPanel::driveChosen(int index)
{
    const QString root = m_drives->itemData(index).toString();
    // An empty entry or a root that is not a directory is ignored.
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    m_folders->setRootIndex(modelIndex(root));
}

QModelIndex ImportFolderPanel::modelIndex(const QString& path) const
{
    // The model is looked up with forward slashes and a cleaned path, so a trailing separator or
    // ".." still finds the item.
    return m_model->index(QDir::cleanPath(QDir::fromNativeSeparators(path)));
}

void ImportFolderPanel::listWorkbooks(const QString& folder)
{
    m_workbooks->clear();
    // Any names the folder already listed are replaced, not appended to.
    m_workbooks->addItems(ImportWorkbookNames(folder));
}
