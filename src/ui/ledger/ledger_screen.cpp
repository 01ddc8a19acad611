/*
 * Builds the ledger screen from twips-placed regions on a background frame, creates the
 * controllers for paging, the edit frame, the filter, sort/delete and the monthly import, then
 * runs the opening sequence. The constructor's order matters: the regions must exist before their
 * buttons are connected, and the opening sequence calls the paging and editing controllers made
 * while connecting. Opening resets the view state, applies flags from the shared and client
 * settings, builds the grids, opens the ledger only long enough to read it, shows the first page
 * and ends with any warnings about the ledger file. Keyboard shortcuts, the item-number jump box
 * and Esc work on the panels the opening left.
 */
#include "ui/ledger/ledger_screen.h"

#include "core/ledger/column_captions.h"
#include "core/ledger/ledger_colours.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_file.h"
#include "core/storage/shared_checks.h"
#include "core/storage/vocabulary.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/clickable_label.h"
#include "ui/common/flex_grid.h"
#include "ui/common/screen_host.h"
#include "ui/common/tab_order.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/colour_label_widget.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/filter_controller.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/monthly_import_controller.h"
#include "ui/ledger/monthly_import_panel.h"
#include "ui/ledger/paging_controller.h"
#include "ui/ledger/sort_delete_controller.h"
#include "ui/ledger/sort_delete_panel.h"
#include "ui/ledger/vocabulary_panel.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// The background is inset 40 twips on every side, so at construction it measures 18800 - 80 =
// 18720 by 10300 - 80 = 10220 twips.
constexpr int BackgroundLeft = 40;
constexpr int BackgroundTop = 40;
// The list area starts just under the button rows (80 + 560) and ends 40 above the background's
// bottom edge.
constexpr int ListTop = 680;
// Each opening moves the filter panel back to this preset position, wherever it was dragged last.
constexpr PanelPosition FilterPanelOpening = PanelPreset::FilterPanelHigh;
// The box spans 3760 to 4760 twips, ending 40 twips before the main buttons start at 4800.
constexpr int JumpBoxLeft = 3760;
constexpr int JumpBoxWidth = 1000;
// With the compact buttons the page buttons take the gap: the box goes after the main buttons.
constexpr int CompactJumpBoxLeft = 11640;
// In the compact layout the box spans 11640 to 14040 twips.
constexpr int CompactJumpBoxWidth = 2400;

} // namespace

// Regions are built before the controls are connected, because the controllers take the panels,
// and open() runs last because it needs the paging and editing controllers.
LedgerScreen::LedgerScreen(ScreenHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_dialogs(host.dialogs()), m_state(host.state())
{
    setObjectName(QStringLiteral("Form11"));
    // The widget cannot be resized; its size is the full twips rectangle converted by twipsRect.
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());
    buildRegions();
    connectControls();
    open();
}

// Every region is a child of the background frame, so each left and top given to placed is
// measured from the frame and not from the window.
void LedgerScreen::buildRegions()
{
    auto* background = new QFrame(this);
    background->setFrameShape(QFrame::Panel);
    m_background = placed(background, QStringLiteral("backgroundPicture"), BackgroundLeft, BackgroundTop,
                          WidthTwips - 2 * BackgroundLeft, HeightTwips - 2 * BackgroundTop);
    QWidget* area = m_background;

    m_list = placed(new LedgerListPanel(area), QString::fromLatin1(LedgerControl::List), 120, ListTop, LedgerListPanel::WidthTwips,
                    LedgerListPanel::HeightTwips);
    // Both page-button panels take the same rectangle at 120, 80, so only one of them should be
    // visible; the "hitPage" one starts hidden.
    m_pageButtons = placed(new PageButtonsPanel(QStringLiteral("次 項"), QStringLiteral("前 項"), QStringLiteral("page"), area),
                           QString::fromLatin1(LedgerControl::PageButtons), 120, 80, PageButtonsPanel::WidthTwips, PageButtonsPanel::HeightTwips);
    m_hitPageButtons = placed(new PageButtonsPanel(QStringLiteral("次　項"), QStringLiteral("前項"), QStringLiteral("hitPage"), area),
                              QString::fromLatin1(LedgerControl::HitPageButtons), 120, 80, PageButtonsPanel::WidthTwips, PageButtonsPanel::HeightTwips);
    m_mainButtons = placed(new MainButtonsPanel(area), QString::fromLatin1(LedgerControl::MainButtons), 4800, 80, MainButtonsPanel::WidthTwips,
                           MainButtonsPanel::HeightTwips);
    // The sort status button sits in the command row over the main buttons; showStatus in the
    // sort/delete code shows it and sets its caption while a step runs.
    m_sortStatus = placed(new QPushButton(QStringLiteral("準備中"), area), QString::fromLatin1(LedgerControl::SortStatus), 9000, 80, 1400, 480);
    m_monthly = placed(new MonthlyImportPanel(area), QString::fromLatin1(LedgerControl::Monthly), 8760, 720, MonthlyImportPanel::WidthTwips,
                       MonthlyImportPanel::HeightTwips);
    m_sortDelete = placed(new SortDeletePanel(area), QString::fromLatin1(LedgerControl::SortDelete), 2400, 1320, SortDeletePanel::WidthTwips,
                          SortDeletePanel::HeightTwips);
    m_editFrame = placed(new EditFramePanel(area), QString::fromLatin1(LedgerControl::EditFrame), PanelPreset::EditFrameOpening.left,
                         PanelPreset::EditFrameOpening.top, EditFramePanel::WidthTwips, EditFramePanel::HeightTwips);
    m_vocabulary = placed(new VocabularyPanel(area), QString::fromLatin1(LedgerControl::Vocabulary), 13000, 1320, VocabularyPanel::WidthTwips,
                          VocabularyPanel::HeightTwips);
    m_filter = placed(new FilterPanel(area), QString::fromLatin1(LedgerControl::Filter), FilterPanelOpening.left, FilterPanelOpening.top,
                      FilterPanel::WidthTwips, FilterPanel::HeightTwips);
    // The boxed "Excel出力中" label starts hidden and is handed to the monthly import controller at
    // construction.
    m_excelBusy = placed(new QLabel(QStringLiteral(" Excel出力中　"), area), QString::fromLatin1(LedgerControl::BusyCaption), 6600, 4080, 3000, 600);
    m_excelBusy->setFrameShape(QFrame::Box);
    m_excelBusy->setAlignment(Qt::AlignCenter);
    m_excelBusy->setAutoFillBackground(true);
    // In the command bar's free space between the page buttons and the main buttons; a scanner
    // types the item number and Enter into it.
    m_jumpBox = placed(new QLineEdit(area), QStringLiteral("itemNumberJumpBox"), JumpBoxLeft, 120, JumpBoxWidth, 480);
    m_jumpBox->setPlaceholderText(QStringLiteral("No検索"));
    m_jumpBox->setToolTip(QStringLiteral("在庫品Noを入力（バーコード読取）して Enter で品目を開きます（Ctrl+F / F2）"));

    // Only the list, the normal page buttons, the main buttons and the jump box stay visible after
    // construction; the list's filter bar is hidden as well.
    for (QWidget* hidden : {static_cast<QWidget*>(m_hitPageButtons), static_cast<QWidget*>(m_sortStatus), static_cast<QWidget*>(m_monthly),
                            static_cast<QWidget*>(m_sortDelete), static_cast<QWidget*>(m_editFrame),
                            static_cast<QWidget*>(m_vocabulary), static_cast<QWidget*>(m_filter),
                            static_cast<QWidget*>(m_excelBusy), static_cast<QWidget*>(m_list->filterBar())})
        hidden->hide();
}

// Each controller is created only after the widgets it is given exist.
void LedgerScreen::connectControls()
{
    connect(m_mainButtons->exitButton(), &QPushButton::clicked, this, &LedgerScreen::exitToMenu);
    m_paging = new PagingController(*this, m_dialogs, m_state);
    connect(m_vocabulary->topPicture(), &ClickableLabel::clicked, this, &LedgerScreen::clearTransientPanels);
    // Whenever the edit frame is moved, the word list is placed beside it again; the connection
    // ends with the vocabulary panel.
    connect(m_editFrame, &EditFramePanel::moved, m_vocabulary, [this] { m_vocabulary->placeBeside(*m_editFrame); });
    m_editing = new EditFrameController(*this, m_dialogs, m_state);

    connect(m_list->explainButton(), &QPushButton::clicked, this, &LedgerScreen::explainCalculation);
    connect(m_editFrame->explainButton(), &QPushButton::clicked, this,
            [this] { m_dialogs.inform(LedgerText::ExplanationTitle, EditFrameExplanation()); });
    connect(m_list->backupCaption(), &ClickableLabel::clicked, this,
            [this] { m_dialogs.inform(LedgerText::ExplanationTitle, BackupMarkExplanation()); });
    m_filterControl = new FilterController(*this, m_dialogs, m_state, *m_filter);
    m_sortDeleteControl = new SortDeleteController(*this, m_dialogs, m_state, *m_sortDelete, *m_sortStatus);
    connect(m_mainButtons->ledgerExcelButton(), &QPushButton::clicked, this, &LedgerScreen::exportLedgerWorkbook);
    connect(m_list->labelButton(), &QPushButton::clicked, this, &LedgerScreen::openLabelPanel);
    m_monthlyControl = new MonthlyImportController(*this, m_dialogs, m_state, *m_monthly, *m_excelBusy);
    connectKeyboard();
    // "訂 正", "新 規" and "再計算" are connected by the edit frame's controller, "絞　込" by the
    // filter's, "Sort" and "削　除" by the sort/delete controller, "月毎入出庫処理" by the monthly
    // import's.
}

// The opening sequence, in its order.
void LedgerScreen::open()
{
    const SettingsLines& shared = m_state.setup.SharedSettings;
    const SettingsLines& client = m_state.setup.ClientSettings;

    // Opening never starts with an edit pending, even if the screen is reopened after one.
    m_state.EditPending = false;
    // The daily workbook has not been touched since the screen opened.
    m_state.suppressRecovery = false;
    // Each opening starts with the first word list and no filter conditions.
    m_view.VocabularyListNumber = 1;
    m_view.FilterConditionCount = 0;
    m_view.page = OpeningPage();

    setWindowTitle(LedgerWindowTitle());
    centreWindow(this, RaiseTwips);

    // The monthly import flag comes from the shared settings; it controls the panel's two buttons
    // here and, together with view-only, the main monthly button further down.
    const bool monthly = ReadFlag(shared[SharedLine::MonthlyImport]);
    m_monthly->editButton()->setVisible(monthly);
    m_monthly->importButton()->setVisible(monthly);

    // The grids get their captions and month headings before the ledger is read and the first page
    // is filled into the list.
    setUpGrids();

    m_excelBusy->hide();
    m_editFrame->textEntryBox()->hide();
    // Only the help buttons go; the commands beside them ("登　録", "Excel出力") stay.
    if (ReadFlag(client[ClientLine::HideExplanations])) {
        m_list->explainButton()->hide();
        m_editFrame->explainButton()->hide();
    }
    m_editFrame->startOfUseList()->clear();
    // The start-of-use choices are rebuilt each opening from the current year, replacing the
    // previous entries.
    m_editFrame->startOfUseList()->addItems(StartOfUseChoices(QDate::currentDate().year()));
    // The compact option changes four things at once: the edit frame's buttons, the main button
    // layout, the page buttons' width and the jump box's position and width.
    if (ReadFlag(client[ClientLine::CompactLedgerButtons])) {
        m_editFrame->useCompactButtons();
        m_mainButtons->useCompactLayout();
        m_pageButtons->resize(twipsRect(0, 0, PageButtonsPanel::CompactWidthTwips, PageButtonsPanel::HeightTwips).size());
        m_jumpBox->setGeometry(twipsRect(CompactJumpBoxLeft, 120, CompactJumpBoxWidth, 480));
    }
    {
        // The busy cursor lasts only for the block around reading the word lists.
        BusyCursor busy;
        ReadVocabularyLists(m_state);
    }

    // This also closes the edit frame's pad once the editing controller exists and runs the
    // stop-all check.
    clearTransientPanels();
    m_view.EntryTarget = EntryTargetCode::Nothing;
    m_list->setPageText(QString());

    // The closer limits the ledger to this block; only the open result and the record count read
    // here are used afterwards, and any failure is reported at the end of opening.
    IoResult opened;
    {
        LedgerCloser closer(m_state.ledger);
        opened = OpenLedger(m_state);
    }
    // An empty ledger leaves the page text blank and no page label; with records, the first full
    // page is shown and labelled 1.
    m_view.page.DisplayCursor = 0;
    m_view.page.PageNumber = 0;
    if (m_state.ledger.RecordCount > 0) {
        m_paging->showFullListPage();
        m_paging->setPageLabel(1);
    }
    // The edit session's record number starts at the record count, e.g. 250 for a ledger of 250
    // records.
    m_editing->session().setRecordNo(m_state.ledger.RecordCount);
    m_paging->setCountLabel(m_state.ledger.RecordCount);

    // These are hidden again here, with the start-of-use chooser and the list's status badge, so
    // the opening leaves them closed.
    for (QWidget* hidden : {static_cast<QWidget*>(m_editFrame), static_cast<QWidget*>(m_sortStatus), static_cast<QWidget*>(m_filter),
                            static_cast<QWidget*>(m_hitPageButtons), m_editFrame->startOfUseChooser(),
                            static_cast<QWidget*>(m_list->statusBadge())})
        hidden->hide();
    m_list->filterBar()->hideButtons();
    m_list->filterBar()->placeButtons();
    m_filter->prepareConditionGrid();
    m_filter->moveTo(FilterPanelOpening);

    {
        BusyCursor busy;
        // The item-number table is brought up to date with today's date, and the total stock value
        // shown next is read only after this call.
        BringItemNumberTableUpToDate(m_dialogs, m_state, QDate::currentDate());
    }
    m_list->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));

    m_list->backupMark()->setVisible(ReadFlag(client[ClientLine::Backup]));
    m_monthly->hide();
    // View-only hides sort and delete; the monthly button needs both edit rights and the monthly
    // flag, so view-only with the monthly option on still hides it.
    const bool viewOnly = ReadFlag(client[ClientLine::ViewOnly]);
    m_mainButtons->sortButton()->setVisible(!viewOnly);
    m_mainButtons->deleteButton()->setVisible(!viewOnly);
    m_mainButtons->monthlyButton()->setVisible(!viewOnly && monthly);

    m_list->filterBar()->hide();
    m_list->filterBar()->placeButtons();
    // Any warning about the ledger file comes last, over a screen that is already complete, and
    // focus then goes to the jump box, ready for a scan.
    tellLedgerStateOnOpening(opened);
    m_jumpBox->setFocus();
}

// The column captions are rebuilt first, because the edit frame's item grid and the sort list both
// read them; the settings repair calls this again after new settings are written.
void LedgerScreen::setUpGrids()
{
    const ListOptions options = ListOptionsOf(m_state.setup);
    const SettingsLines& shared = m_state.setup.SharedSettings;
    RebuildColumnCaptions(m_state.setup);
    m_list->setUpGrid(options.startOfUse);
    resetListGrid();
    m_editFrame->setUpItemGrid(m_state.setup.ColumnCaptions, options.startOfUse);
    m_list->setStartMonth(shared[SharedLine::StartMonth]);
    m_editFrame->setItemNumberCaption(shared[SharedLine::FirstCaption]);
    m_editFrame->setUpMonthGrid(MonthHeadings(shared[SharedLine::StartMonth]));
    QStringList sortCaptions;
    // The sort list takes captions 0 to 6 inclusive, seven in all, so ColumnCaptions must hold at
    // least seven entries.
    for (int k = 0; k <= 6; ++k)
        sortCaptions.append(m_state.setup.ColumnCaptions[k]);
    m_sortDelete->prepareList(sortCaptions);
}

// After hiding the transient panels it closes the edit pad, shows the normal page buttons, puts
// the mode caption and backup mark back to their usual colour, and runs the stop-all check last.
void LedgerScreen::clearTransientPanels()
{
    for (QWidget* hidden : {static_cast<QWidget*>(m_excelBusy), static_cast<QWidget*>(m_vocabulary),
                            static_cast<QWidget*>(m_hitPageButtons),
                            static_cast<QWidget*>(m_list->filterBar()->refilterButton()),
                            static_cast<QWidget*>(m_editFrame->textEntryBox()),
                            static_cast<QWidget*>(m_list->statusBadge()), static_cast<QWidget*>(m_monthly)})
        hidden->hide();
    // The check on m_editing lets this run even before the editing controller exists.
    if (m_editing)
        m_editing->closePad();
    m_pageButtons->show();
    m_editFrame->modeCaption()->setColourValue(LedgerColour::ModeCaption);
    m_list->backupMark()->setColourValue(LedgerColour::ModeCaption);
    CheckStopAll(m_dialogs, m_state);
}

void LedgerScreen::resetListGrid()
{
    // The start-of-use option is read from the setup on every call, so the list always follows the
    // current settings.
    const bool startOfUse = ListOptionsOf(m_state.setup).startOfUse;
    m_list->resetGrid(ListCaptionRow(m_state.setup, startOfUse), startOfUse);
}

void LedgerScreen::connectKeyboard()
{
    // Each shortcut fires only while the focus is inside this screen; the action can be a lambda
    // or a member function of LedgerScreen.
    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* made = new QShortcut(keys, this);
        made->setContext(Qt::WidgetWithChildrenShortcut);
        connect(made, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { m_paging->pageDown(); });
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { m_paging->pageUp(); });
    shortcut(QKeySequence(Qt::Key_Escape), &LedgerScreen::closeTopPanel);
    // "登　録" of the edit frame, as a spreadsheet program saves.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        // Ctrl+S does nothing while the edit frame is hidden; otherwise it goes through the
        // register button's own click handling.
        if (!m_editFrame->isHidden())
            m_editFrame->registerButton()->click();
    });
    // Ctrl+F and F2 both focus the jump box and select its text, so the next typing or scan
    // replaces it.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F2)})
        shortcut(keys, [this] {
            m_jumpBox->setFocus(Qt::ShortcutFocusReason);
            m_jumpBox->selectAll();
        });
    connect(m_jumpBox, &QLineEdit::returnPressed, this, &LedgerScreen::jumpToItemNumber);
    // Tab goes from cell to cell only in the edit frame's tables; the list passes it on.
    m_list->grid()->setTabKeyNavigation(false);
    // The ampersands make S and E the Alt mnemonics of these two buttons.
    m_mainButtons->sortButton()->setText(QStringLiteral("&Sort"));
    m_mainButtons->ledgerExcelButton()->setText(QStringLiteral("在庫品&Excel"));
    // Tab moves through the regions in this order, starting at the jump box.
    SetTabOrderOfRegions({m_jumpBox, m_pageButtons, m_hitPageButtons, m_mainButtons, m_list, m_editFrame, m_vocabulary,
                          m_filter, m_sortDelete, m_monthly});
}

void LedgerScreen::jumpToItemNumber()
{
    // The typed text goes through FieldText first; an empty result does nothing.
    const QString number = FieldText(m_jumpBox->text());
    if (number.isEmpty())
        return;
    // If settling the unsaved entries returns false, the jump is abandoned and the current entries
    // stay.
    if (!m_editing->settleUnsavedEntries())
        return;
    std::optional<int> found;
    {
        BusyCursor busy;
        // The ledger is opened only for the search; if it cannot be opened, found stays empty and
        // the unknown-number message appears just as for a number that is not there.
        LedgerCloser closer(m_state.ledger);
        if (OpenLedger(m_state))
            found = FindItemNumber(m_state, number);
    }
    if (!found)
        m_dialogs.inform(LedgerText::ExplanationTitle, UnknownItemNumberMessage(number));
    else
        m_editing->openRecord(*found);
    // Ready for the next scan, which replaces the text.
    m_jumpBox->setFocus();
    m_jumpBox->selectAll();
}

void LedgerScreen::closeTopPanel()
{
    // Esc closes one panel per press, checking in this order: the word list, the start-of-use
    // chooser (only while the frame is shown), the edit frame, sort/delete, the filter, the
    // monthly panel; when none is open it does nothing.
    if (!m_vocabulary->isHidden()) {
        m_vocabulary->hide();
    } else if (!m_editFrame->startOfUseChooser()->isHidden() && !m_editFrame->isHidden()) {
        m_editFrame->startOfUseChooser()->hide();
    } else if (!m_editFrame->isHidden()) {
        // Clicking the frame's close button sends Esc down the same path as a mouse click.
        m_editFrame->frameButton("editFrameCloseButton")->click();
    } else if (!m_sortDelete->isHidden()) {
        m_sortDeleteControl->close();
    } else if (!m_filter->isHidden() || m_view.filterMode) {
        m_filterControl->leave();
    } else if (!m_monthly->isHidden()) {
        m_monthly->hide();
    }
}

void LedgerScreen::explainCalculation()
{
    // The two explanations appear one after the other, the calculation first.
    m_dialogs.inform(LedgerText::ExplanationTitle, CalculationExplanation());
    m_dialogs.inform(LedgerText::ExplanationTitle, ColourExplanation());
}

void LedgerScreen::exitToMenu()
{
    // Unsettled entries keep the screen open; the edit pad is closed before the host closes the
    // screen.
    if (!mayClose())
        return;
    m_editing->closePad();
    m_host.closeScreen();
}

bool LedgerScreen::mayClose()
{
    // The screen may close exactly when the editing controller manages to settle any unsaved
    // entries.
    return m_editing->settleUnsavedEntries();
}
