/*
 * Builds the import screen from twips coordinates, wires each button to a mode or run method, and
 * runs the opening sequence before setting the Tab order once every control exists. The mode
 * methods only show, hide and re-slot buttons in one right-hand column. A start button shares its
 * mode button's slot, since only one of them is visible at a time. Import runs hand the core a
 * view of callbacks that write the path and count labels and switch a busy cursor, then use the
 * outcome to paint the lamp or hide the status picture. A chosen folder goes into the in-memory
 * setup at once and is written out only by the panel's register button.
 */
#include "ui/excel_import/import_screen.h"

#include "core/excel_import/import_folder_choice.h"
#include "core/excel_import/import_run.h"
#include "core/excel_import/import_texts.h"
#include "core/excel_import/import_workbook_path.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "core/storage/shared_checks.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/clickable_label.h"
#include "ui/common/colours.h"
#include "ui/common/commit_progress_dialog.h"
#include "ui/common/screen_host.h"
#include "ui/common/tab_order.h"
#include "ui/common/widget_geometry.h"
#include "ui/excel_import/import_control_names.h"
#include "ui/excel_import/import_folder_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Slot n of the button column has its top at 1080 + n × 720 twips: slot 6 is at 5400 twips, or 360
// px.
constexpr int ButtonLeft = 12600;
constexpr int ButtonTop = 1080;
constexpr int ButtonStep = 720;
constexpr int ButtonWidth = 2400;
constexpr int ButtonHeight = 600;

// Returns the same label, so it can wrap a placed() call.
QLabel* boxLabel(QLabel* label)
{
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    return label;
}

void paintBackground(QWidget* widget, quint32 colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colourFromWindows(colour, palette));
    widget->setPalette(palette);
    // Keeps the raw colour value readable as a property, since the palette holds only the
    // converted colour.
    widget->setProperty("colourValue", colour);
}

} // namespace

ImportScreen::ImportScreen(ScreenHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_dialogs(host.dialogs()), m_state(host.state())
{
    // The fixed object name lets tests find the screen.
    setObjectName(QString::fromLatin1(ImportControl::Screen));
    // 16800 × 9000 twips make a fixed 1120 × 600 px screen.
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());
    buildControls();
    buildTimedControls();
    // Connections are made only after every control they name exists.
    connectControls();
    open();
    // Last, so the Tab order covers every control built above, including the timed ones.
    SetTabOrderOfScreen(this);
}

ImportScreen::~ImportScreen() = default;

QPushButton* ImportScreen::button(const QString& objectName, const QString& caption, int slot)
{
    auto* created = new QPushButton(caption, this);
    created->setObjectName(objectName);
    moveToSlot(created, slot);
    return created;
}

// The button column: slot 0 at the top.
void ImportScreen::moveToSlot(QPushButton* button, int slot)
{
    setGeometryTwips(button, ButtonLeft, ButtonTop + slot * ButtonStep, ButtonWidth, ButtonHeight);
}

void ImportScreen::buildControls()
{
    auto* heading = placed(new QLabel(QStringLiteral("在庫品データインポート"), this), QStringLiteral("headingLabel"),
                           360, 240, 7000, 600);
    QFont headingFont = heading->font();
    // The heading is 1.6 times the default size and bold.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.6);
    headingFont.setBold(true);
    heading->setFont(headingFont);

    placed(new QLabel(QStringLiteral("在庫管理データ位置"), this), QStringLiteral("dataFolderCaption"), 360, 1080, 2400, 360);
    m_dataFolder = boxLabel(placed(new QLabel(this), QStringLiteral("dataFolderLabel"), 2880, 1080, 7080, 360));
    placed(new QLabel(QStringLiteral("取り込みデータ位置"), this), QStringLiteral("importFolderCaption"), 360, 1560, 2400, 360);
    m_importFolder = placed(new ClickableLabel(this), QStringLiteral("importFolderLabel"), 2880, 1560, 7080, 360);
    boxLabel(m_importFolder)->setCursor(Qt::PointingHandCursor);
    m_importPath = placed(new QLabel(this), QStringLiteral("importPathLabel"), 2880, 2040, 7080, 360);
    m_kind = placed(new QLabel(QStringLiteral("在庫品件数"), this), QStringLiteral("kindLabel"), 360, 2520, 2400, 360);
    m_count = boxLabel(placed(new QLabel(this), QStringLiteral("countLabel"), 2880, 2520, 1800, 360));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The lamp starts in the button face colour until an import paints it.
    m_lamp = boxLabel(placed(new QLabel(this), QString::fromLatin1(ImportControl::StatusLamp), 4920, 2520, 480, 360));
    paintBackground(m_lamp, WindowsColour::ButtonFace);

    m_folderPanel = placed(new ImportFolderPanel(this), QString::fromLatin1(ImportControl::FolderPanel), 360, 3000,
                           ImportFolderPanel::WidthTwips, ImportFolderPanel::HeightTwips);

    // Slots repeat on purpose: each start button sits where its mode button is, and cancel where
    // the vocabulary mode button is, because the mode methods never show both at once.
    m_itemMode = button(QString::fromLatin1(ImportControl::ItemMode), QStringLiteral("在庫品データインポート"), 0);
    m_itemStart = button(QString::fromLatin1(ImportControl::ItemStart), QStringLiteral("在庫品インポート開始"), 0);
    m_vocabularyMode = button(QString::fromLatin1(ImportControl::VocabularyMode), QStringLiteral("在庫品項目インポート"), 1);
    m_vocabularyStart = button(QString::fromLatin1(ImportControl::VocabularyStart), QStringLiteral("在庫品項目INP開始"), 0);
    m_cancel = button(QString::fromLatin1(ImportControl::Cancel), QStringLiteral("中　　止"), 1);
    m_timedOffer = button(QString::fromLatin1(ImportControl::TimedOffer), QStringLiteral("自動取込"), 2);
    m_timedStart = button(QString::fromLatin1(ImportControl::TimedStart), QStringLiteral("自動取り込開始"), 3);
    m_timeSetting = button(QString::fromLatin1(ImportControl::TimeSetting), QStringLiteral("取り込時刻設定"), 4);
    m_exit = button(QString::fromLatin1(ImportControl::Exit), QStringLiteral("終　了"), 6);
    m_help = button(QString::fromLatin1(ImportControl::Help), QStringLiteral("説明"), 7);
}

void ImportScreen::connectControls()
{
    connect(m_itemMode, &QPushButton::clicked, this, &ImportScreen::enterItemMode);
    connect(m_itemStart, &QPushButton::clicked, this, &ImportScreen::runItemImport);
    connect(m_vocabularyMode, &QPushButton::clicked, this, &ImportScreen::enterVocabularyMode);
    connect(m_vocabularyStart, &QPushButton::clicked, this, &ImportScreen::runVocabularyImport);
    connect(m_cancel, &QPushButton::clicked, this, &ImportScreen::leaveMode);
    connect(m_exit, &QPushButton::clicked, this, &ImportScreen::exitScreen);
    connect(m_help, &QPushButton::clicked, this, &ImportScreen::explain);
    connect(m_timedOffer, &QPushButton::clicked, this, &ImportScreen::offerTimedImport);
    connect(m_timedStart, &QPushButton::clicked, this, &ImportScreen::startTimedImport);
    connect(m_timeSetting, &QPushButton::clicked, this, &ImportScreen::setImportTime);

    connect(m_importFolder, &ClickableLabel::clicked, this, &ImportScreen::showFolderPanel);
    connect(m_folderPanel, &ImportFolderPanel::folderChosen, this, &ImportScreen::folderChosen);
    connect(m_folderPanel->registerButton(), &QPushButton::clicked, this, &ImportScreen::registerFolder);
    // Closing only hides the panel; a folder picked in it has already been applied.
    connect(m_folderPanel->closeButton(), &QPushButton::clicked, m_folderPanel, &QWidget::hide);
    connect(m_folderPanel, &ImportFolderPanel::workbookClicked, this,
            [this] { m_dialogs.inform(ImportText::ConfirmTitle, WorkbookListExplanation()); });
}

// The opening sequence, in its order.
void ImportScreen::open()
{
    // Title and centring come before the labels are filled and the run buttons hidden.
    setWindowTitle(ImportWindowTitle());
    centreWindow(this);
    m_dataFolder->setText(m_state.setup.DataFolder);
    m_importFolder->setText(ImportFolderPath(m_state.setup));
    for (QWidget* hidden : {m_itemStart, m_cancel, m_vocabularyStart, m_timeSetting, m_timedStart})
        hidden->hide();
    m_folderPanel->hide();
    m_count->clear();
    m_kind->clear();
    // The help button is hidden when the client setting asks to hide explanations.
    m_help->setVisible(!ReadFlag(m_state.setup.ClientSettings[ClientLine::HideExplanations]));
    {
        LedgerCloser closer(m_state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one,
        // and the import itself meets the failure and tells it.
        (void)OpenLedger(m_state);
    }
    // Checked only after the ledger has been opened and released.
    CheckStopAll(m_dialogs, m_state);
    m_mode = Mode::Interactive;
}

// "在庫品データインポート": the folder panel and the start button of the item import.
void ImportScreen::enterItemMode()
{
    // The status picture is hidden in interactive modes, whatever the timed controls left showing.
    m_statusPicture->hide();
    showFolderPanel();
    // Leaves only the item start and cancel buttons in the column.
    for (QWidget* hidden : {m_timeSetting, m_timedStart, m_itemMode, m_exit, m_vocabularyMode, m_vocabularyStart,
                            m_timedOffer})
        hidden->hide();
    // Re-slotted each time, since other modes can have moved these buttons.
    moveToSlot(m_itemStart, 0);
    moveToSlot(m_cancel, 1);
    m_itemStart->show();
    m_cancel->show();
    m_mode = Mode::Interactive;
    {
        LedgerCloser closer(m_state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one,
        // and the import itself meets the failure and tells it.
        (void)OpenLedger(m_state);
    }
    // Shows the record count just refreshed from the ledger.
    setCount(m_state.ledger.RecordCount);
    m_kind->setText(ImportText::ItemModeKind);
}

// "在庫品項目インポート": the folder panel and the start button of the vocabulary import.
void ImportScreen::enterVocabularyMode()
{
    // The vocabulary mode shows no ledger count, so the old one is cleared.
    m_count->clear();
    m_kind->setText(ImportText::VocabularyKind);
    m_statusPicture->hide();
    showFolderPanel();
    for (QWidget* hidden : {m_itemMode, m_itemStart, m_exit, m_vocabularyMode, m_timedOffer, m_timedStart,
                            m_timeSetting})
        hidden->hide();
    moveToSlot(m_vocabularyStart, 0);
    moveToSlot(m_cancel, 1);
    m_vocabularyStart->show();
    m_cancel->show();
}

// "中　　止": back to the opening choice of buttons.
void ImportScreen::leaveMode()
{
    // Only the opening buttons come back; m_mode and the timed buttons' visibility are not touched
    // here.
    m_folderPanel->hide();
    for (QWidget* shown : {m_itemMode, m_exit, m_vocabularyMode, m_timedOffer})
        shown->show();
    for (QWidget* hidden : {m_itemStart, m_cancel, m_vocabularyStart})
        hidden->hide();
    m_count->clear();
    m_kind->clear();
}

// "終　了": back to the menu; a screen waiting for its import time ends the program instead.
void ImportScreen::exitScreen()
{
    // In timed mode the timer is stopped first so no check fires while files close and the end is
    // requested.
    if (m_mode == Mode::Timed) {
        m_timer->stop();
        m_state.closeAllFiles();
        m_state.requestEnd();
        return;
    }
    // In interactive mode the host closes the screen and the program goes on.
    m_host.closeScreen();
}

void ImportScreen::explain()
{
    m_dialogs.inform(ImportText::ConfirmTitle, ImportHelpText());
}

void ImportScreen::showFolderPanel()
{
    // An empty import folder label falls back to the data folder.
    const QString folder = m_importFolder->text().trimmed();
    m_folderPanel->showFolder(folder.isEmpty() ? m_state.setup.DataFolder : folder);
    m_folderPanel->show();
    // Raised because the panel overlaps the labels and buttons built before it.
    m_folderPanel->raise();
}

// A folder picked in the panel is the import folder from now on; "登　録" keeps it.
void ImportScreen::folderChosen(const QString& folder)
{
    m_importFolder->setText(folder);
    paintBackground(m_importFolder, ChosenFolderColour);
    // Only the setup in memory changes here; registerFolder writes it out.
    m_state.setup.SharedSettings[SharedLine::ImportFolder] = folder;
}

void ImportScreen::registerFolder()
{
    // Stores the folder now on the label; an empty one is reported as not set, and a failed write
    // with its I/O detail. Any other outcome is silent.
    const StoreFolderResult stored = StoreImportFolder(m_dialogs, m_state.setup, m_importFolder->text());
    if (stored.outcome == StoreFolderOutcome::NotSet)
        m_dialogs.inform(ImportText::ConfirmTitle, NoImportFolderMessage());
    else if (stored.outcome == StoreFolderOutcome::WriteFailed)
        m_dialogs.inform(ImportText::ErrorTitle, SaveFailureMessage(stored.io));
}

// The busy pointer of a run: on while it reads or writes, off while it asks or tells.
std::function<void(bool)> ImportScreen::busySwitch(std::optional<BusyCursor>& cursor)
{
    // The lambda keeps a reference to the caller's optional, so it must not be used after that
    // optional is gone; each run keeps its optional alive until the run returns.
    return [&cursor](bool on) {
        // Turning on when already busy keeps the existing cursor instead of making a second one.
        if (on && !cursor)
            cursor.emplace();
        else if (!on)
            cursor.reset();
    };
}

ImportRunView ImportScreen::runView()
{
    ImportRunView view;
    // The callbacks capture this screen, so the view is only valid while the screen lives.
    view.showPath = [this](const QString& path) { m_importPath->setText(path); };
    view.showCount = [this](int count) { setCount(count); };
    return view;
}

void ImportScreen::setCount(int count)
{
    m_count->setText(QString::number(count));
    // Repainted at once so the count shows while the run keeps the event loop from painting.
    m_count->repaint();
}

void ImportScreen::setLamp(quint32 colour)
{
    paintBackground(m_lamp, colour);
}

// "在庫品インポート開始".
void ImportScreen::runItemImport()
{
    m_folderPanel->hide();
    m_kind->setText(ImportText::ItemListKind);
    // Declared before the run so the busy callback can fill it; the progress dialog is made after
    // it.
    std::optional<BusyCursor> busy;
    CommitProgressDialog progress(this, QStringLiteral("在庫品データを取り込んでいます。"));
    ImportRunView view = runView();
    view.busy = busySwitch(busy);
    view.progress = progress.reporter();
    const ImportRunResult result = RunItemImport(m_dialogs, m_state, ImportRunMode::Interactive, view);
    // The progress dialog closes before the busy cursor goes, so the pointer stays busy until the
    // dialog is gone.
    progress.close();
    busy.reset();
    // A finished run turns the lamp to the done colour; an unreadable workbook hides the status
    // picture; other outcomes leave the screen as the run left it.
    if (result.outcome == ImportOutcome::Done)
        setLamp(LampDone);
    else if (result.outcome == ImportOutcome::Unreadable)
        m_statusPicture->hide();
}

// "在庫品項目INP開始".
void ImportScreen::runVocabularyImport()
{
    m_folderPanel->hide();
    // The vocabulary run shows its own count through the view, so the item count is cleared first.
    m_count->clear();
    m_kind->setText(ImportText::VocabularyKind);
    std::optional<BusyCursor> busy;
    ImportRunView view = runView();
    view.busy = busySwitch(busy);
    // Unlike the item import, this run has no progress dialog and no run mode.
    const ImportRunResult result = RunVocabularyImport(m_dialogs, m_state, view);
    busy.reset();
    if (result.outcome == ImportOutcome::Unreadable)
        m_statusPicture->hide();
}
