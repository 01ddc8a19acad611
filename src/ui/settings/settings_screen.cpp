/*
 * Builds the settings screen in twips: a main panel on the left, a six-button command bar on the
 * right, and the vocabulary editor and pop-up panels stacked at one position, of which one is
 * shown at a time. Each pop-up is recorded in m_popups, and closeAllPanels, lighterReset and the
 * close question walk that list. The editor is handled alongside the list, not in it. Construction
 * order matters: later steps use buttons, areas and panels that earlier steps create, and open()
 * runs last. A start-month choice re-reads the shared file before it decides between a year
 * rollover and a relabel.
 */
#include "ui/settings/settings_screen.h"

#include "core/excel_output/vocabulary_workbook.h"
#include "core/excel_output/workbook_output_notice.h"
#include "core/ledger/column_captions.h"
#include "core/settings/mail_address_file.h"
#include "core/settings/settings_texts.h"
#include "core/settings/start_month.h"
#include "core/settings/year_rollover.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "core/storage/shared_settings_change.h"
#include "core/storage/vocabulary.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/commit_progress_dialog.h"
#include "ui/common/screen_host.h"
#include "ui/common/switch_label.h"
#include "ui/common/tab_order.h"
#include "ui/common/widget_geometry.h"
#include "ui/settings/column_names_panel.h"
#include "ui/settings/data_folder_panel.h"
#include "ui/settings/mail_panel.h"
#include "ui/settings/placement_boxes_widget.h"
#include "ui/settings/settings_control_names.h"
#include "ui/settings/vocabulary_editor_panel.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

// Right of the widest pop-up panel (the data folder panel, 8055 twips from PopupLeft).
constexpr int CommandLeft = 14700;
// The bottom slot (5) sits at 240 + 5 × 720 = 3840 and ends at 4440; the bar's right edge is 14700
// + 2160 = 16860, inside WidthTwips 17100.
constexpr int CommandTop = 240;
constexpr int CommandStep = 720;
constexpr int CommandWidth = 2160;
constexpr int CommandHeight = 600;

// List k is offered by the list button with ColumnCaptions[caption].
struct ListButton {
    int list;
    int caption;
};
// The array index is also the button's slot. Entry i becomes m_listButtons[i] at top 600 + i ×
// 540, so list 6 (index 4) sits at 2760.
constexpr std::array<ListButton, 5> ListButtons{{
    {2, CaptionIndex::Name},
    {3, CaptionIndex::Name + 1},
    {4, CaptionIndex::Name + 2},
    {5, CaptionIndex::Place},
    {6, CaptionIndex::Unit},
}};

// Returns the label it was given, so it can wrap a placed(...) call in one expression.
QLabel* boxLabel(QLabel* label)
{
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

SettingsScreen::SettingsScreen(ScreenHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_dialogs(host.dialogs()), m_state(host.state())
{
    setObjectName(QString::fromLatin1(SettingsControl::Screen));
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());
    // The main panel comes first because it creates m_placementArea, which addDataFolderPanels
    // fills. The command bar comes next because addPopupPanel connects the opener buttons it
    // creates.
    buildMainPanel();
    buildCommandBar();
    m_editor = placed(new VocabularyEditorPanel(m_dialogs, m_state, this),
                      QString::fromLatin1(SettingsControl::VocabularyEditor), PopupLeft, PopupTop,
                      VocabularyEditorPanel::WidthTwips, VocabularyEditorPanel::HeightTwips);
    // The editor gets a callback to this screen's lighterReset, which resets every pop-up's lamp
    // as well as the editor's own.
    m_editor->setLighterReset([this] { lighterReset(); });
    addNamesAndMailPanels();
    addDataFolderPanels();
    // The notice is parented to the screen, not to a panel. closeAllPanels hides it, and only
    // exportVocabularyWorkbook shows it.
    m_excelBusy = boxLabel(placed(new QLabel(QStringLiteral(" Excel出力中　"), this), QString::fromLatin1(SettingsControl::ExcelBusy),
                                  7440, 4080, 3000, 600));
    // This runs last because its closeAllPanels touches m_editor, m_excelBusy and every registered
    // pop-up, so all of them must already exist.
    open();
    SetTabOrderOfScreen(this);
}

void SettingsScreen::buildMainPanel()
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    // Controls added below use coordinates relative to this panel, not to the screen.
    m_mainPanel = placed(panel, QString::fromLatin1(SettingsControl::Main), 120, 120, 6120, 9480);

    auto* heading = placed(new QLabel(QStringLiteral("リスト項目情報"), panel), QStringLiteral("listHeading"), 240, 120, 3600, 420);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);
    for (size_t i = 0; i < ListButtons.size(); ++i) {
        const int list = ListButtons[i].list;
        // The object name uses the list number, not the index: the first entry becomes
        // "listButton2". Its bottom, at 3240 for the last one, stays above the start-month row at
        // 3480.
        m_listButtons[i] = placed(new QPushButton(panel), QStringLiteral("listButton%1").arg(list), 480,
                                  600 + int(i) * 540, 3600, 480);
        // The list number is captured by value; listButtonClicked maps it back to the button.
        connect(m_listButtons[i], &QPushButton::clicked, this, [this, list] { listButtonClicked(list); });
    }

    placed(new QLabel(QStringLiteral("在庫管理開始年月"), panel), QStringLiteral("startMonthCaption"), 240, 3480, 2160, 360);
    m_startMonth = boxLabel(placed(new QLabel(panel), QStringLiteral("startMonthLabel"), 2520, 3480, 1200, 360));
    m_startMonthChooser = placed(new QComboBox(panel), QStringLiteral("startMonthChooser"), 3840, 3480, 1560, 360);
    // activated fires only on a user choice, so the setCurrentIndex calls in showStartMonth do not
    // re-enter startMonthChosen.
    connect(m_startMonthChooser, &QComboBox::activated, this, &SettingsScreen::startMonthChosen);

    placed(new QLabel(QStringLiteral("データバックアップ"), panel), QStringLiteral("backupCaption"), 240, 4080, 2160, 360);
    m_backupOn = placed(new SwitchLabel(panel), QStringLiteral("backupOnBox"), 2520, 4080, 720, 360);
    m_backupOff = placed(new SwitchLabel(panel), QStringLiteral("backupOffBox"), 3360, 4080, 720, 360);
    m_backupOn->setText(QStringLiteral("有"));
    m_backupOff->setText(QStringLiteral("無"));
    m_backupOn->setAlignment(Qt::AlignCenter);
    m_backupOff->setAlignment(Qt::AlignCenter);
    // Neither box changes anything by itself: setBackup asks first and may leave the setting as it
    // was.
    connect(m_backupOn, &SwitchLabel::clicked, this, [this] { setBackup(true); });
    connect(m_backupOff, &SwitchLabel::clicked, this, [this] { setBackup(false); });

    // The area stays empty until placePlacementBoxes reparents the boxes into it.
    m_placementArea = placed(new QWidget(panel), QStringLiteral("placementArea"), 120, 4680, PlacementAreaWidth,
                             PlacementAreaHeight);
}

void SettingsScreen::buildCommandBar()
{
    // Slot k is placed at top CommandTop + k × CommandStep.
    const auto command = [this](const QString& name, const QString& caption, int slot) {
        return placed(new QPushButton(caption, this), name, CommandLeft, CommandTop + slot * CommandStep, CommandWidth,
                      CommandHeight);
    };
    m_namesButton = command(QStringLiteral("namesButton"), QStringLiteral("項目名及び項目数設定"), 0);
    m_mailButton = command(QStringLiteral("mailButton"), QStringLiteral("メールアドレス設定"), 1);
    m_excelButton = command(QStringLiteral("vocabularyExcelButton"), QStringLiteral("項目Ｅｘｃｅｌ出力"), 2);
    m_exitButton = command(QStringLiteral("exitButton"), QStringLiteral("終      了"), 3);
    m_dataFolderButton = command(QStringLiteral("dataFolderButton"), QStringLiteral("データフォルダー設定"), 4);
    m_explainButton = command(QStringLiteral("explainButton"), QStringLiteral("説明"), 5);

    // The panels' own open() follows through addPopupPanel, after all panels are closed.
    for (QPushButton* opener : {m_namesButton, m_mailButton, m_dataFolderButton})
        connect(opener, &QPushButton::clicked, this, &SettingsScreen::closeAllPanels);
    connect(m_excelButton, &QPushButton::clicked, this, &SettingsScreen::exportVocabularyWorkbook);
    connect(m_exitButton, &QPushButton::clicked, this, &SettingsScreen::exitToMenu);
    connect(m_explainButton, &QPushButton::clicked, this,
            [this] { m_dialogs.inform(SettingsText::ConfirmTitle, SettingsExplanation()); });
}

// The opening sequence, in its order.
void SettingsScreen::open()
{
    // EditPending is cleared before anything is read.
    centreWindow(this, RaiseTwips);
    m_state.EditPending = false;
    setWindowTitle(SettingsWindowTitle());

    // The settings read here are what the captions, lists, start month, backup boxes and explain
    // button below show.
    ReadSharedSettingsOrRecover(m_dialogs, m_state);
    RebuildColumnCaptions(m_state.setup);
    ReadVocabularyLists(m_state);

    // The choices are derived from today's date. open() runs only from the constructor, so the
    // items are added once.
    m_startMonthChooser->addItems(StartMonthChoices(QDate::currentDate()));
    showStartMonth();
    showBackupBoxes();

    // The explain button is hidden when this client's HideExplanations line is set.
    m_explainButton->setVisible(!ReadFlag(m_state.setup.ClientSettings[ClientLine::HideExplanations]));
    closeAllPanels();
    showListCaptions();
}

void SettingsScreen::addNamesAndMailPanels()
{
    auto* names =
        placed(new ColumnNamesPanel(m_dialogs, m_state, this), QString::fromLatin1(SettingsControl::ColumnNames),
                 PopupLeft, PopupTop, ColumnNamesPanel::WidthTwips, ColumnNamesPanel::HeightTwips);
    // The command-bar button passed as opener closes all panels and then opens this one.
    addPopupPanel(names, m_namesButton);
    m_mail = placed(new MailPanel(m_dialogs, m_state, this), QString::fromLatin1(SettingsControl::Mail), PopupLeft,
                    PopupTop, MailPanel::WidthTwips, MailPanel::HeightTwips);
    addPopupPanel(m_mail, m_mailButton);
    // This records which data folder the mail panel's recipients came from; followDataFolder
    // compares against it.
    m_mailFolder = m_state.setup.DataFolder;
}

// The recipients and the word lists belong to the data folder: another data folder brings its
// own, and the changes made to those of the folder left are gone with it.
void SettingsScreen::followDataFolder()
{
    // If the folder is unchanged, nothing is reloaded, so unregistered editor changes survive a
    // settings change that kept the folder.
    if (m_state.setup.DataFolder == m_mailFolder)
        return;
    m_mailFolder = m_state.setup.DataFolder;
    // The recipients are re-read for the new folder before the grids refill, and the editor's
    // unregistered changes are dropped.
    ReadMailAddressTable(m_state.setup);
    m_mail->fillGrids();
    m_editor->discardChanges();
}

// The data folder panel and the placement boxes of the main panel; a return to the program folder
// made through the boxes is shown by the panel as well.
void SettingsScreen::addDataFolderPanels()
{
    auto* folder =
        placed(new DataFolderPanel(m_dialogs, m_state, this), QString::fromLatin1(SettingsControl::DataFolder),
                 PopupLeft, PopupTop, DataFolderPanel::WidthTwips, DataFolderPanel::HeightTwips);
    addPopupPanel(folder, m_dataFolderButton);
    // The boxes are created without a parent; setPlacementBoxes reparents them into the placement
    // area.
    auto* boxes = new PlacementBoxesWidget(m_dialogs, m_state);
    setPlacementBoxes(boxes);
    connect(boxes, &PlacementBoxesWidget::returnedToProgramFolder, folder, &DataFolderPanel::showReturnToProgramFolder);
    // Qt calls slots in connection order. addPopupPanel and setPlacementBoxes have already
    // connected refreshFromSettings, so the screen refreshes first and then follows the folder.
    connect(folder, &DataFolderPanel::settingsChanged, this, &SettingsScreen::followDataFolder);
    connect(boxes, &PlacementBoxesWidget::settingsChanged, this, &SettingsScreen::followDataFolder);
}

void SettingsScreen::registerPopup(Popup popup, std::function<void()> open, QPushButton* opener)
{
    QWidget* panel = popup.panel;
    // Panels made with placed(..., this) are already children and keep their geometry; only
    // foreign ones are moved to the default spot.
    if (panel->parentWidget() != this) {
        panel->setParent(this);
        moveTwips(panel, PopupLeft, PopupTop);
    }
    panel->hide();
    m_popups.push_back(std::move(popup));
    // Using panel as the context means the connection is dropped when the panel is destroyed.
    // Raising it puts it above the other panels stacked at the same position.
    if (opener)
        connect(opener, &QPushButton::clicked, panel, [panel, open = std::move(open)] {
            if (open)
                open();
            else
                panel->show();
            panel->raise();
        });
}

void SettingsScreen::placePlacementBoxes(QWidget* boxes, std::function<void()> refresh)
{
    // Reparenting hides a widget, so show() is needed after setParent.
    boxes->setParent(m_placementArea);
    boxes->move(0, 0);
    boxes->show();
    m_refreshPlacement = std::move(refresh);
    // The boxes are coloured once as soon as they are placed.
    if (m_refreshPlacement)
        m_refreshPlacement();
}

void SettingsScreen::hidePopups()
{
    // Unlike closeAllPanels, this resets no lamps and leaves the editor alone, because
    // listButtonClicked shows the editor next.
    for (const Popup& popup : m_popups)
        if (popup.panel)
            popup.panel->hide();
}

void SettingsScreen::closeAllPanels()
{
    for (const Popup& popup : m_popups) {
        // Popup::panel is a QPointer, which becomes null once its panel is destroyed.
        if (!popup.panel)
            continue;
        if (popup.resetLight)
            popup.resetLight();
        popup.panel->hide();
    }
    // The editor is not in m_popups, so it is reset and hidden separately.
    m_editor->resetLight();
    m_editor->hide();
    m_excelBusy->hide();
}

void SettingsScreen::lighterReset()
{
    for (const Popup& popup : m_popups)
        if (popup.panel && popup.resetLight)
            popup.resetLight();
    m_editor->resetLight();
}

void SettingsScreen::refreshFromSettings()
{
    // The captions are rebuilt before showListCaptions reads them.
    RebuildColumnCaptions(m_state.setup);
    showListCaptions();
    showStartMonth();
    if (m_refreshPlacement)
        m_refreshPlacement();
}

void SettingsScreen::showListCaptions()
{
    // For example, button 3 shows ColumnCaptions[CaptionIndex::Place].
    for (size_t i = 0; i < ListButtons.size(); ++i)
        m_listButtons[i]->setText(m_state.setup.ColumnCaptions[size_t(ListButtons[i].caption)]);
}

// The label and the chooser show shared settings line 9; a month outside the choices shows in
// the chooser without being selected.
void SettingsScreen::showStartMonth()
{
    const QString month = m_state.setup.SharedSettings[SharedLine::StartMonth];
    m_startMonth->setText(month);
    // findText returns -1 for a month outside the choices. setCurrentIndex(-1) clears the
    // selection, so the placeholder shows the month. The month goes through FieldText, as it does
    // in startMonthChosen.
    m_startMonthChooser->setCurrentIndex(m_startMonthChooser->findText(FieldText(month)));
    m_startMonthChooser->setPlaceholderText(month);
}

void SettingsScreen::showBackupBoxes()
{
    // This reads the "1" or "0" that setBackup writes.
    const bool on = ReadFlag(m_state.setup.ClientSettings[ClientLine::Backup]);
    m_backupOn->setOn(on);
    m_backupOff->setOn(!on);
}

void SettingsScreen::listButtonClicked(int list)
{
    hidePopups();
    // The editor gets the list number and the caption currently on that list's button.
    for (size_t i = 0; i < ListButtons.size(); ++i)
        if (ListButtons[i].list == list)
            m_editor->showList(list, m_listButtons[i]->text());
}

void SettingsScreen::startMonthChosen(int index)
{
    const QString chosen = m_startMonthChooser->itemText(index);
    const QString shown = FieldText(m_state.setup.SharedSettings[SharedLine::StartMonth]);
    // An empty item or the month already shown is ignored.
    if (chosen.isEmpty() || chosen == shown)
        return;
    // Refusing restores the chooser to the stored month.
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings)) {
        showStartMonth();
        return;
    }
    // The decision compares with the month in the file now: another PC may have changed it (or
    // rolled the year over) since this screen opened.
    ReadSharedSettingsOrRecover(m_dialogs, m_state);
    const QString current = FieldText(m_state.setup.SharedSettings[SharedLine::StartMonth]);
    if (current != shown) {
        m_dialogs.inform(SettingsText::ConfirmTitle, StartMonthChangedElsewhereMessage(shown, current));
        showStartMonth();
        return;
    }

    if (IsNextLedgerYear(current, chosen)) {
        // Its No keeps the quantities and changes only the month, as the question says.
        if (m_dialogs.askDefaultNo(SettingsText::ConfirmTitle, RolloverQuestion(current, chosen))
            == Dialogs::Answer::Yes) {
            // rollOver does its own writing and reporting, so it returns before the plain write
            // below.
            rollOver(current, chosen);
            return;
        }
    } else if (m_dialogs.askDefaultNo(SettingsText::ConfirmTitle, StartMonthRelabelQuestion(current, chosen))
               != Dialogs::Answer::Yes) {
        // Every client would show the entered months under other months: only on a clear Yes.
        showStartMonth();
        return;
    }

    // Only the StartMonth line is written. The display is refreshed from memory whether or not the
    // write succeeded.
    if (const IoResult written = ChangeSharedSettings(m_dialogs, m_state.setup, {{SharedLine::StartMonth, chosen}});
        !written)
        m_dialogs.inform(SettingsText::ErrorTitle, StartMonthNotSavedMessage(written));
    showStartMonth();
}

void SettingsScreen::rollOver(const QString& current, const QString& chosen)
{
    // The result is declared outside the block so the busy cursor and the progress dialog end
    // before the message box appears.
    RolloverResult result;
    {
        BusyCursor busy;
        CommitProgressDialog progress(this, QStringLiteral("新しい年度の台帳を作成しています。"),
                                      CommitProgressDialog::Cancel::NotOffered);
        result = RollOverLedgerYear(m_dialogs, m_state, current, chosen, QDateTime::currentDateTime(),
                                    progress.reporter());
    }
    // Reading again after a failure makes the chooser show the month that the file holds.
    if (!result.ok())
        ReadSharedSettingsOrRecover(m_dialogs, m_state); // show what the file holds now
    m_dialogs.inform(result.ok() ? SettingsText::ConfirmTitle : SettingsText::ErrorTitle,
                     RolloverMessage(result, chosen));
    showStartMonth();
}

std::vector<SettingsScreen::PanelEdits> SettingsScreen::panelsWithEdits() const
{
    // The editor comes first and the pop-ups follow in registration order; mayClose stores them in
    // that order.
    std::vector<PanelEdits> panels{{m_editor,
                                    {[this] { return m_editor->hasUnregisteredChanges(); },
                                     [this] { return m_editor->registerChanges(); },
                                     [this] { m_editor->discardChanges(); }}}};
    for (const Popup& popup : m_popups)
        if (popup.panel && popup.edits)
            panels.push_back({popup.panel, *popup.edits});
    return panels;
}

QList<QWidget*> SettingsScreen::unregisteredPanels() const
{
    QList<QWidget*> panels;
    for (const PanelEdits& panel : panelsWithEdits())
        if (panel.edits.pending())
            panels.append(panel.panel);
    return panels;
}

bool SettingsScreen::mayClose()
{
    // The pending panels are collected first, so the question is asked only when at least one
    // exists.
    std::vector<PanelEdits> pending;
    for (PanelEdits& panel : panelsWithEdits())
        if (panel.edits.pending())
            pending.push_back(std::move(panel));
    if (pending.empty())
        return true;
    switch (m_dialogs.askYesNoCancel(SettingsText::ConfirmTitle, UnregisteredChangesQuestion())) {
    case Dialogs::Choice::Yes:
        // Registration stops at the first failure: earlier panels stay registered and later ones
        // keep their edits.
        for (const PanelEdits& panel : pending)
            if (!panel.edits.store())
                return false; // its message has been shown; the rest waits on the screen too
        return true;
    case Dialogs::Choice::No:
        for (const PanelEdits& panel : pending)
            panel.edits.discard();
        return true;
    case Dialogs::Choice::Cancel:
        return false;
    }
    // This is reached only for a value outside the three cases handled above, and it keeps the
    // screen open.
    return false;
}

// "終      了": back to the menu, once the changes not registered are settled.
void SettingsScreen::exitToMenu()
{
    // The screen is closed only when mayClose allows it; otherwise it stays as it is.
    if (mayClose())
        m_host.closeScreen();
}

// "有" / "無": the backup switch of this client, stored at once.
void SettingsScreen::setBackup(bool on)
{
    // Panels close before the question, so no pop-up covers it.
    closeAllPanels();
    if (m_dialogs.ask(SettingsText::ConfirmTitle, on ? BackupOnQuestion() : BackupOffQuestion())
        != Dialogs::Answer::Yes)
        return;
    // Memory and the boxes change before the write. On failure the new value stays in memory and
    // an error is shown.
    m_state.setup.ClientSettings[ClientLine::Backup] = on ? QStringLiteral("1") : QStringLiteral("0");
    showBackupBoxes();
    if (const IoResult written = WriteClientSettings(m_state.setup); !written)
        m_dialogs.inform(SettingsText::ErrorTitle, ClientSettingsFailureMessage(written));
    m_state.EditPending = false;
}

// "項目Ｅｘｃｅｌ出力": the word lists in memory as a workbook, handed to the desktop.
void SettingsScreen::exportVocabularyWorkbook()
{
    closeAllPanels();
    // The notice is raised above any panel before the export, which may take time; it is hidden
    // once the busy cursor's scope ends.
    m_excelBusy->show();
    m_excelBusy->raise();
    VocabularyWorkbookResult result;
    {
        BusyCursor busy;
        result = ExportVocabularyWorkbook(m_state, &m_host.desktop());
    }
    m_excelBusy->hide();
    ReportWorkbookOutput(m_dialogs, result.status, result.path);
}
