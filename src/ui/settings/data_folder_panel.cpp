#include "ui/settings/data_folder_panel.h"

#include "core/excel_import/import_folder_choice.h"
#include "core/settings/data_folder_registration.h"
#include "core/settings/data_folder_texts.h"
#include "core/settings/data_folder_transfer.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_lines.h"
#include "core/storage/shared_checks.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/clickable_label.h"
#include "ui/common/colours.h"
#include "ui/common/switch_label.h"
#include "ui/common/widget_geometry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// The path label and the path editor share this one rectangle, so the editor covers the label
// while it is shown; open and openPathEditor put the editor back on it.
constexpr int PathTop = 1320;
constexpr int PathLeft = 240;
constexpr int PathWidth = 7575;
constexpr int PathHeight = 375;
// Top, width and height shared by the four command buttons along the bottom row.
constexpr int ButtonTop = 6360;
constexpr int ButtonWidth = 1815;
constexpr int ButtonHeight = 600;

// QFileSystemModel::index is looked up with forward slashes and no redundant parts, so a native
// path such as "C:\data\" becomes "C:/data" before it reaches the model.
QString treePath(const QString& folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

} // namespace

DataFolderPanel::DataFolderPanel(Dialogs& dialogs, AppState& state, QWidget* parent)
    : QFrame(parent), m_dialogs(dialogs), m_state(state)
{
    setObjectName(QStringLiteral("dataFolderPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    resize(twipsRect(0, 0, WidthTwips, HeightTwips).size());

    placed(new QLabel(QStringLiteral("データフォルダー位置"), this), QStringLiteral("dataFolderCaption"), 240, 240, 4800, 420);
    m_lamp = placed(new SwitchLabel(this), QStringLiteral("dataFolderLamp"), 7560, 300, 255, 255);
    m_lamp->setCursor(Qt::ArrowCursor);
    m_oldFolderPicture = placed(new QLabel(QStringLiteral("旧 ⇒"), this), QStringLiteral("oldFolderPicture"), 240, 840, 840, 375);
    m_oldFolderLabel = placed(new QLabel(this), QStringLiteral("oldFolderLabel"), 1140, 840, 6675, 375);
    m_oldFolderLabel->setFrameShape(QFrame::Box);

    m_pathLabel = placed(new ClickableLabel(this), QStringLiteral("dataFolderPathLabel"), PathLeft, PathTop, PathWidth,
                         PathHeight);
    m_pathLabel->setFrameShape(QFrame::Box);
    m_pathLabel->setAutoFillBackground(true);
    m_pathLabel->setBackgroundRole(QPalette::Base);
    m_pathLabel->setCursor(Qt::IBeamCursor);
    m_pathEditor = placed(new QLineEdit(this), QStringLiteral("dataFolderPathEditor"), PathLeft, PathTop, PathWidth,
                          PathHeight);
    QPalette editorColours = m_pathEditor->palette();
    editorColours.setColor(QPalette::Base, colourFromWindows(EditorBackground));
    m_pathEditor->setPalette(editorColours);

    m_drives = placed(new QComboBox(this), QStringLiteral("driveChooser"), 240, 1860, 3600, 360);
    // Only folders and drives are listed, so the tree never shows files; the files of the browsed
    // folder go to m_files instead.
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());
    m_folders = placed(new QTreeView(this), QStringLiteral("folderChooser"), 240, 2340, 3600, 3840);
    m_folders->setModel(m_model);
    // Every column after the name column is hidden, so the tree shows folder names only.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->header()->hide();
    placed(new QLabel(QStringLiteral("ﾌｧｲﾙ参照"), this), QStringLiteral("fileListCaption"), 4080, 1860, 3735, 360);
    m_files = placed(new QListWidget(this), QStringLiteral("fileList"), 4080, 2340, 3735, 3840);

    m_transfer = placed(new QPushButton(QStringLiteral("データ転送"), this), QStringLiteral("transferButton"), 240,
                        ButtonTop, ButtonWidth, ButtonHeight);
    m_register = placed(new QPushButton(QStringLiteral("登　録"), this), QStringLiteral("registerButton"), 2160,
                        ButtonTop, ButtonWidth, ButtonHeight);
    m_explanation = placed(new QPushButton(QStringLiteral("説明"), this), QStringLiteral("explanationButton"), 4080,
                           ButtonTop, ButtonWidth, ButtonHeight);
    m_close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("closeButton"), 6000, ButtonTop,
                     ButtonWidth, ButtonHeight);

    connect(m_pathLabel, &ClickableLabel::clicked, this, &DataFolderPanel::openPathEditor);
    // Enter in the editor registers exactly what was typed, even if it differs from the label.
    connect(m_pathEditor, &QLineEdit::returnPressed, this, [this] { registerLocation(m_pathEditor->text()); });
    // While the editor is open its text is registered; otherwise the label's text is used, which
    // may be a folder reached by browsing rather than by typing.
    connect(m_register, &QPushButton::clicked, this, [this] {
        registerLocation(m_pathEditor->isVisible() ? m_pathEditor->text() : m_pathLabel->text());
    });
    connect(m_transfer, &QPushButton::clicked, this, &DataFolderPanel::transfer);
    connect(m_explanation, &QPushButton::clicked, this,
            [this] { m_dialogs.inform(DataFolderText::ConfirmTitle, DataFolderPanelExplanation()); });
    // Closing drops an open editor without registering anything typed in it.
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_pathEditor->hide();
        hide();
    });
    // activated is emitted only for a choice made by the user, so the index that fillDrives sets
    // does not call driveChosen.
    connect(m_drives, &QComboBox::activated, this, &DataFolderPanel::driveChosen);
    // currentChanged also fires when the program sets the current index in pointChoosersAt or
    // driveChosen; m_pointing keeps those moves from browsing.
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_pointing && current.isValid())
                    browseTo(m_model->filePath(current));
            });

    // The panel starts with no transfer offered, the editor closed, the old folder hidden and the
    // lamp idle.
    m_transfer->hide();
    m_pathEditor->hide();
    showOldFolder(false);
    setLamp(LampIdle);
}

DataFolderPanel::~DataFolderPanel() = default;

void DataFolderPanel::open()
{
    show();
    raise();
    showOldFolder(false);
    m_pathEditor->hide();
    // Puts the editor back on the path rectangle each time the panel is opened.
    setGeometryTwips(m_pathEditor, PathLeft, PathTop, PathWidth, PathHeight);
    // The explanation button is hidden when the client settings set the HideExplanations flag;
    // this is read again on every opening.
    m_explanation->setVisible(!ReadFlag(m_state.setup.ClientSettings[ClientLine::HideExplanations]));

    // PrepareDataFolderPanel may ask about and repair an unusable data folder; only the Recovered
    // outcome lights the lamp and reports a settings change.
    if (PrepareDataFolderPanel(m_dialogs, m_state, copyHooks()) == PanelOpening::Recovered) {
        setLamp(LampChanged);
        emit settingsChanged();
    }
    m_pathLabel->setText(m_state.setup.DataFolder);
    m_pathEditor->setText(m_state.setup.DataFolder);
    // Only an existing folder moves the choosers. Otherwise the unusable path becomes the
    // candidate, and the file list is emptied rather than kept from an earlier browse.
    if (QFileInfo(m_state.setup.DataFolder).isDir()) {
        pointChoosersAt(m_state.setup.DataFolder);
        browseTo(m_state.setup.DataFolder);
    } else {
        m_candidate = m_state.setup.DataFolder;
        m_files->clear();
    }
    // Opening the panel clears the shared pending-edit flag.
    m_state.EditPending = false;
}

void DataFolderPanel::resetLight()
{
    setLamp(LampIdle);
    m_transfer->hide();
    m_pathEditor->hide();
    showOldFolder(false);
}

void DataFolderPanel::showReturnToProgramFolder()
{
    m_pathLabel->setText(m_state.setup.DataFolder);
    m_pathEditor->setText(m_state.setup.DataFolder);
    pointChoosersAt(m_state.setup.DataFolder);
    browseTo(m_state.setup.DataFolder);
    setLamp(LampChanged);
}

void DataFolderPanel::openPathEditor()
{
    const QString text = m_pathLabel->text();
    setGeometryTwips(m_pathEditor, PathLeft, PathTop, PathWidth, PathHeight);
    m_pathEditor->setText(text);
    // The caret is put before any trailing spaces: for "D:\data   " (10 characters) it stops at 7,
    // just after "data".
    qsizetype caret = text.size();
    while (caret > 0 && text[caret - 1].isSpace())
        --caret;
    m_pathEditor->setCursorPosition(int(caret));
    m_pathEditor->show();
    m_pathEditor->raise();
    m_pathEditor->setFocus();
}

void DataFolderPanel::registerLocation(const QString& typed)
{
    // The candidate and the old folder are shown before RegisterDataFolder runs, so any question
    // it asks is seen beside the normalised new path and the current one.
    m_pathEditor->hide();
    showOldFolder(true);
    m_candidate = NormaliseCandidate(FieldText(typed));
    m_pathLabel->setText(m_candidate);
    m_oldFolderLabel->setText(m_state.setup.ClientSettings[ClientLine::DataFolder]);

    const RegisterResult result = RegisterDataFolder(m_dialogs, m_state, typed);
    // Whatever the outcome, the label shows the path that RegisterDataFolder returns.
    m_pathLabel->setText(result.pathLabel);
    // Any outcome other than Registered hides the old folder again and offers no transfer.
    if (result.outcome != RegisterOutcome::Registered) {
        showOldFolder(false);
        return;
    }
    // After registration the file list shows the files of the folder returned as oldFolder, while
    // the choosers move to the new data folder.
    fillFileList(result.oldFolder);
    pointChoosersAt(m_state.setup.DataFolder);
    m_transfer->show();
    setLamp(LampChanged);
    emit settingsChanged();
}

// The hooks capture this panel, so they must not outlive it. busy(true) sets the busy cursor and
// busy(false) removes both the cursor and the progress dialog.
TransferHooks DataFolderPanel::copyHooks()
{
    TransferHooks hooks;
    hooks.busy = [this](bool on) {
        if (on)
            m_busy = std::make_unique<BusyCursor>();
        else
            endCopies();
    };
    hooks.progress = [this](int step, int steps, const QString& name) {
        if (!m_progress) {
            // The dialog is made on the first progress report, with range 0..steps and a null
            // cancel text, so no cancel button is shown.
            m_progress = std::make_unique<QProgressDialog>(QString(), QString(), 0, steps, this);
            m_progress->setObjectName(QStringLiteral("transferProgress"));
            m_progress->setWindowTitle(DataFolderText::ConfirmTitle);
            m_progress->setWindowModality(Qt::WindowModal);
            // A copy that ends within 500 ms never shows the dialog.
            m_progress->setMinimumDuration(500);
        }
        m_progress->setLabelText(name);
        // The bar shows the steps finished before the named file: step 3 of 5 sets the value to 2.
        m_progress->setValue(step - 1);
    };
    return hooks;
}

// A message box opened while the progress dialog stands could open beneath it and leave the
// program looking stuck: the dialog is gone before anything is said.
void DataFolderPanel::endCopies()
{
    m_progress.reset();
    m_busy.reset();
}

void DataFolderPanel::transfer()
{
    // A view-only client is refused before anything is copied.
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return;
    const TransferResult result = TransferDataFolder(m_dialogs, m_state, m_pathLabel->text(), copyHooks());
    // The progress dialog and cursor are removed even if the hooks did not end them, before any
    // later message from this panel.
    endCopies();
    switch (result.outcome) {
    case TransferOutcome::Transferred:
    case TransferOutcome::RegisteredWithoutCopy:
        showDataFolderChange();
        break;
    case TransferOutcome::NotTransferred:
        // The client works in the source again; the target stays in the path label and the
        // button stays, so that the transfer can be made again once its cause is removed.
        setLamp(LampChanged);
        emit settingsChanged();
        break;
    // The other outcomes leave the panel as it stands.
    default:
        break;
    }
}

// After a transfer or a registration without copies the client works in the target: the
// choosers and the file list show it.
void DataFolderPanel::showDataFolderChange()
{
    setLamp(LampChanged);
    pointChoosersAt(m_state.setup.DataFolder);
    browseTo(m_state.setup.DataFolder);
    emit settingsChanged();
}

// A folder chosen in the tree (or shown by the program): the candidate, the path label and the
// file list follow it; no setting changes.
void DataFolderPanel::browseTo(const QString& folder)
{
    m_pathEditor->hide();
    // The tree gives forward slashes; they become native separators before normalising, so the
    // label shows the same form as a typed path.
    m_candidate = NormaliseCandidate(QDir::toNativeSeparators(folder));
    m_pathLabel->setText(m_candidate);
    // While browsing, the old-folder label holds the client's PreviousDataFolder setting.
    // registerLocation sets it to the DataFolder setting instead.
    m_oldFolderLabel->setText(m_state.setup.ClientSettings[ClientLine::PreviousDataFolder]);
    fillFileList(m_candidate);
}

// A drive that is not ready leaves the folder tree as it was.
void DataFolderPanel::driveChosen(int index)
{
    m_pathEditor->hide();
    // The drive root is taken from the item's data, not from its visible text.
    const QString root = m_drives->itemData(index).toString();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    // The root is set under m_pointing so the tree's current-index change does not browse;
    // browseTo then runs once, explicitly.
    m_pointing = true;
    m_folders->setRootIndex(m_model->index(treePath(root)));
    m_pointing = false;
    browseTo(root);
}

// Moves the drive list and the folder tree to `folder` without browsing.
void DataFolderPanel::pointChoosersAt(const QString& folder)
{
    // A path that is not an existing folder leaves both choosers untouched.
    if (!QFileInfo(folder).isDir())
        return;
    fillDrives(folder);
    m_pointing = true;
    const QString drive = m_drives->currentData().toString();
    // The tree's root is the drive that fillDrives chose. Only when no drive is listed does it
    // fall back to the volume root that QStorageInfo reports for the folder.
    m_folders->setRootIndex(m_model->index(treePath(drive.isEmpty() ? QStorageInfo(folder).rootPath() : drive)));
    const QModelIndex index = m_model->index(treePath(folder));
    m_folders->setCurrentIndex(index);
    m_folders->scrollTo(index);
    // The folder is selected, scrolled into view and expanded, so its subfolders are visible at
    // once.
    m_folders->expand(index);
    m_pointing = false;
}

// The drive list offers the home folder and the mounted volumes (each ending in a separator);
// the longest one that holds `folder` is shown.
void DataFolderPanel::fillDrives(const QString& folder)
{
    m_drives->clear();
    const QString shown = NormaliseCandidate(QDir::toNativeSeparators(folder));
    int best = -1;
    qsizetype bestLength = -1;
    // Example: with roots "C:\" and "C:\Work\", the folder "C:\Work\data" starts with both, and
    // "C:\Work\" wins by length. The match is a plain prefix test.
    for (const QString& root : ImportDriveRoots()) {
        m_drives->addItem(root, root);
        if (shown.startsWith(root) && root.size() > bestLength) {
            best = m_drives->count() - 1;
            bestLength = root.size();
        }
    }
    // When no root matches, the combo stays on its first item, which adding to an empty combo
    // selects.
    if (best >= 0)
        m_drives->setCurrentIndex(best);
}

// The ordinary files of the folder by name; a folder that cannot be listed leaves the list empty.
void DataFolderPanel::fillFileList(const QString& folder)
{
    m_files->clear();
    if (folder.isEmpty())
        return;
    // Only files are listed, sorted by name. A folder that QDir cannot read yields an empty list.
    m_files->addItems(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name));
}

void DataFolderPanel::showOldFolder(bool shown)
{
    m_oldFolderLabel->setVisible(shown);
    m_oldFolderPicture->setVisible(shown);
}

void DataFolderPanel::setLamp(quint32 colour)
{
    m_lamp->setColourValue(colour);
}
