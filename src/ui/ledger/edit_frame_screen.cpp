/*
 * Drives the item edit frame for the ledger screen. It connects the main buttons and the frame's
 * buttons, grids and text box, the vocabulary panel and the entry pad to an edit session. Each
 * change goes to m_session first, then draw() copies the session's cells, mode caption and record
 * number back to the frame. New, correct, open-selected and close first call settleUnsavedEntries,
 * so pending entries are stored or dropped before the frame changes item. openPad closes any
 * earlier pad before making a new one.
 */
#include "ui/ledger/edit_frame_screen.h"

#include "core/ledger/ledger_backup.h"
#include "core/ledger/ledger_colours.h"
#include "core/ledger/ledger_paging.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/item_number_file.h"
#include "core/storage/shared_checks.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/flex_grid.h"
#include "ui/common/screen_host.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/colour_label_widget.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/entry_pad.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/item_history_panel.h"
#include "ui/ledger/label_panel.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/paging_controller.h"
#include "ui/ledger/stock_chart_panel.h"
#include "ui/ledger/vocabulary_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Captions of the vocabulary lists, indexed from VocabularyTable::FirstUsedList; showVocabulary
// picks one by list number.
const char16_t* const VocabularyCaptions[] = {u"品　名", u"仕　様", u"メーカー名", u"保管場所", u"単位"};

} // namespace

EditFrameController::EditFrameController(LedgerScreen& screen, Dialogs& dialogs, AppState& state)
    : QObject(&screen), m_screen(screen), m_dialogs(dialogs), m_state(state), m_session(dialogs, state, screen.view())
{
    m_vocabulary = screen.vocabularyPanel();
    EditFramePanel* frame = screen.editFrame();
    MainButtonsPanel* main = screen.mainButtons();
    connect(main->newButton(), &QPushButton::clicked, this, &EditFrameController::newItem);
    connect(main->correctButton(), &QPushButton::clicked, this, &EditFrameController::correctItem);
    connect(frame->frameButton("copyButton"), &QPushButton::clicked, this, &EditFrameController::copyItem);
    connect(frame->registerButton(), &QPushButton::clicked, this, &EditFrameController::storeItem);
    connect(frame->frameButton("itemSpecificationButton"), &QPushButton::clicked, &m_screen,
            &LedgerScreen::exportItemSpecWorkbook);
    connect(frame->frameButton("clearInOutButton"), &QPushButton::clicked, this, [this] {
        closePad();
        m_session.clearInOut();
        draw();
    });
    connect(frame->frameButton("clearAllButton"), &QPushButton::clicked, this, [this] {
        closePad();
        // Before clearing everything, the list's current cell moves to row 1, keeping its column,
        // or column 0 when currentColumn is below 0.
        m_screen.listPanel()->grid()->setCurrentCell(1, std::max(m_screen.listPanel()->grid()->currentColumn(), 0));
        m_session.clearAll();
        draw();
    });
    connect(frame->frameButton("historyButton"), &QPushButton::clicked, this,
            [this] { ShowItemHistory(&m_screen, m_dialogs, m_state, m_session.item().text(ItemField::Number)); });
    connect(frame->frameButton("chartButton"), &QPushButton::clicked, this,
            [this] { ShowStockChart(&m_screen, m_dialogs, m_state, m_session.item()); });
    connect(frame->frameButton("frameLabelButton"), &QPushButton::clicked, this, [this] {
        // The item as the frame shows it, entries not stored yet included.
        const LabelItem item = LabelItemOf(m_session.item());
        if (item.number.isEmpty()) {
            m_dialogs.inform(QStringLiteral("確認"), QStringLiteral("　在庫品Noが入力されていません。"));
            return;
        }
        // The label panel gets a single choice whose loader returns this item, captured by value,
        // together with a success result.
        ShowLabelPanel(&m_screen, m_dialogs, m_state, m_screen.host().desktop(),
                       {{QStringLiteral("frameItemChoice"), QStringLiteral("この品目（%1　%2）").arg(item.number, item.name),
                         [item] { return LabelItemsResult{IoResult::success(), {item}, {}}; }}});
    });
    // If the user cancels the unsaved-entries question, or storing fails, the frame stays open.
    connect(frame->frameButton("editFrameCloseButton"), &QPushButton::clicked, this, [this] {
        if (!settleUnsavedEntries())
            return;
        m_vocabulary->hide();
        closePad();
        m_screen.editFrame()->hide();
    });
    // A record read for correction replaces the session's item, and the frame then shows it.
    connect(frame, &EditFramePanel::loadedRecordShown, this, [this](int recordNo, const ItemRecord& record) {
        m_session.takeLoadedRecord(recordNo, record);
        draw();
    });
    connect(frame, &EditFramePanel::itemCellClicked, this, &EditFrameController::itemCellClicked);
    // The keyboard: Enter starts entry on the current cell as a click does, a character typed
    // on it starts entry with that character; arrows and Tab move between the cells.
    connect(frame->itemGrid(), &FlexGrid::keyActivated, this, [this](int row, int column) {
        // Only data row 1 reacts, as with mouse clicks on the item grid.
        if (row == 1)
            itemCellClicked(column);
    });
    connect(frame->itemGrid(), &FlexGrid::textTyped, this, [this](int row, int column, const QString& text) {
        if (row == 1)
            itemCellTyped(column, text);
    });
    connect(frame->monthGrid(), &FlexGrid::keyActivated, this, &EditFrameController::monthCellClicked);
    connect(frame->monthGrid(), &FlexGrid::textTyped, this, &EditFrameController::monthCellTyped);
    // The row is made current first, because showSelectedItem reads the list's current row.
    connect(screen.listPanel()->grid(), &FlexGrid::keyActivated, this, [this](int row, int column) {
        m_screen.listPanel()->grid()->setCurrentCell(row, column);
        openSelectedItem();
    });
    connect(frame, &EditFramePanel::monthCellClicked, this, &EditFrameController::monthCellClicked);
    connect(frame, &EditFramePanel::itemNumberClicked, this, [this] {
        m_vocabulary->hide();
        m_session.selectItemNumber();
        draw();
        openPad();
    });
    // Typing on the item number acts like a click. The click's handler runs at once and opens a
    // pad, and the typed text then goes into that pad.
    connect(frame, &EditFramePanel::itemNumberTyped, this, [this, frame](const QString& text) {
        emit frame->itemNumberClicked();
        if (m_pad)
            m_pad->typeText(text);
    });
    connect(frame, &EditFramePanel::textEntered, this, &EditFrameController::textEntered);
    // Any user edit in the text box hides the vocabulary list.
    connect(frame, &EditFramePanel::textKeyPressed, m_vocabulary, &QWidget::hide);
    connect(frame, &EditFramePanel::yearMonthPicked, this, [this](const QString& yearMonth) {
        m_session.pickStartOfUse(yearMonth);
        draw();
        m_screen.editFrame()->startOfUseChooser()->hide();
    });
    // Picking a word ends the text entry, so both the list and the text box are hidden.
    connect(m_vocabulary, &VocabularyPanel::wordPicked, this, [this](int number) {
        m_session.pickWord(number);
        draw();
        m_vocabulary->hide();
        m_screen.editFrame()->textEntryBox()->hide();
    });
    // After the word is added, showVocabulary refills the list and shows it again.
    connect(m_vocabulary, &VocabularyPanel::addWordClicked, this, [this] {
        {
            BusyCursor busy;
            m_session.addWordToList();
        }
        showVocabulary();
    });
    connect(screen.listPanel()->recalculateButton(), &QPushButton::clicked, this, &EditFrameController::recalculateTotal);
}

// The single place where the frame is refreshed from the session; each handler that changes the
// session calls it.
void EditFrameController::draw()
{
    EditFramePanel* frame = m_screen.editFrame();
    frame->showCells(m_session.cells());
    frame->modeCaption()->setText(m_session.modeCaption());
    frame->setRecordNoText(RecordNoLabelText(m_session.recordNo()));
}

// What "新 規" and "訂 正" share: the frame at its upper place, the filter's controls away.
void EditFrameController::openFrame()
{
    closePad();
    LedgerViewState& view = m_screen.view();
    // Opening the frame leaves filter mode, so refreshAfterStore later redraws the full list.
    view.filterMode = false;
    m_screen.editFrame()->moveTo(PanelPreset::EditFrameHigh);
    for (QWidget* widget : {static_cast<QWidget*>(m_screen.hitPageButtons()), static_cast<QWidget*>(m_screen.sortStatus()),
                            static_cast<QWidget*>(m_screen.filterPanel())})
        widget->hide();
    m_screen.listPanel()->filterBar()->hideButtons();
    m_screen.listPanel()->filterBar()->hide();
    m_screen.listPanel()->statusBadge()->hide();
    MainButtonsPanel* main = m_screen.mainButtons();
    // View-only clients get no sort, delete or monthly buttons. Monthly also needs the shared
    // MonthlyImport setting.
    const bool viewOnly = ReadFlag(m_state.setup.ClientSettings[ClientLine::ViewOnly]);
    main->filterButton()->show();
    main->sortButton()->setVisible(!viewOnly);
    main->deleteButton()->setVisible(!viewOnly);
    main->monthlyButton()->setVisible(!viewOnly && ReadFlag(m_state.setup.SharedSettings[SharedLine::MonthlyImport]));
    main->ledgerExcelButton()->show();
    m_screen.clearTransientPanels();
    m_screen.editFrame()->show();
    m_screen.editFrame()->raise();
}

void EditFrameController::newItem()
{
    if (!settleUnsavedEntries())
        return;
    openFrame();
    // Only a new item shows the next-item button here; openRecord leaves that button as it was.
    m_screen.editFrame()->nextItemButton()->show();
    m_session.startNew();
    draw();
    m_screen.editFrame()->modeCaption()->setColourValue(LedgerColour::ModeCaption);
    CheckStopAll(m_dialogs, m_state);
}

void EditFrameController::correctItem()
{
    if (!settleUnsavedEntries())
        return;
    m_dialogs.inform(QStringLiteral("登録確認"),
                     joinLines({QStringLiteral("　在庫品リストの対象品行をクリックし訂正釦で個別枠が表示されるので"),
                                QStringLiteral("　その枠表内で入出庫のデータ登録・訂正を行います。"),
                                QStringLiteral("　対象品目検索は次項、前項釦か絞り込み機能を使用し探します。")}));
    showSelectedItem();
}

void EditFrameController::openSelectedItem()
{
    if (!settleUnsavedEntries())
        return;
    showSelectedItem();
}

void EditFrameController::showSelectedItem()
{
    FlexGrid* list = m_screen.listPanel()->grid();
    // The list's current row is mapped to an item row, and a negative current row counts as 0. A
    // row above 0 becomes current again, with its column at least 1.
    const int row = ItemRowOfListRow(std::max(list->currentRow(), 0));
    if (row > 0)
        list->setCurrentCell(row, std::max(list->currentColumn(), 1));
    // The record number is read from column 0 of that row.
    openRecord(int(ReadNumber(list->textMatrix(row, 0))));
}

void EditFrameController::openRecord(int recordNo)
{
    m_screen.view().LedgerMode = 1;
    openFrame();
    m_session.startCorrect(recordNo);
    draw();
    m_screen.editFrame()->modeCaption()->setColourValue(LedgerColour::ModeCaption);
    CheckStopAll(m_dialogs, m_state);
}

void EditFrameController::copyItem()
{
    m_vocabulary->hide();
    closePad();
    // Copying is refused when CheckStopAll returns false; by then the vocabulary and pad are
    // already closed.
    if (!CheckStopAll(m_dialogs, m_state))
        return;
    m_session.copy();
    draw();
    m_screen.editFrame()->modeCaption()->setColourValue(LedgerColour::ModeCaption);
}

// Returns true only when the session stored the item; settleUnsavedEntries passes this on as its
// own answer.
bool EditFrameController::storeItem()
{
    closePad();
    if (!CheckStopAll(m_dialogs, m_state))
        return false;
    StoreOutcome outcome;
    {
        BusyCursor busy;
        outcome = m_session.store();
    }
    // The frame is redrawn whatever the outcome, and a damaged ledger is offered for repair before
    // the stored check can return.
    draw();
    if (outcome.ledgerDamaged)
        m_screen.offerLedgerRepair();
    if (!outcome.stored())
        return false;
    // The backup mark takes BackupDoneColour only when this store also made a backup.
    if (outcome.backedUp)
        m_screen.listPanel()->backupMark()->setColourValue(BackupDoneColour);
    refreshAfterStore();
    return true;
}

// Returns true when the caller may go on: nothing is pending, the frame is hidden, or the entries
// were stored (Yes) or discarded (No). Cancel, or a failed store, returns false.
bool EditFrameController::settleUnsavedEntries()
{
    if (!m_state.EditPending || m_screen.editFrame()->isHidden())
        return true;
    closePad();
    switch (m_dialogs.askYesNoCancel(LedgerText::ExplanationTitle, UnsavedEntriesQuestion())) {
    case Dialogs::Choice::Yes:
        return storeItem();
    case Dialogs::Choice::No:
        // No only clears the pending flag; nothing is stored.
        m_state.EditPending = false;
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

// The list page, the count and the total show the ledger as it is now; the frame stays open.
void EditFrameController::refreshAfterStore()
{
    LedgerViewState& view = m_screen.view();
    // Example: page 3 sets DisplayCursor to 2 × ItemsPerPage, and a page of 0 or below is treated
    // as page 1.
    const int page = std::max(view.page.PageNumber, 1);
    view.page.DisplayCursor = (page - 1) * ItemsPerPage;
    // In filter mode only the hit-list page is redrawn; the count and total labels are left as
    // they were.
    if (view.filterMode) {
        m_screen.paging()->showHitListPage();
    } else {
        m_screen.listPanel()->clearGrid();
        m_screen.resetListGrid();
        m_screen.paging()->showFullListPage();
        m_screen.paging()->setCountLabel(m_state.ledger.RecordCount);
        m_screen.listPanel()->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
    }
}

void EditFrameController::recalculateTotal()
{
    BusyCursor busy;
    // A visible status badge marks a filtered list, so only the hits are summed and
    // TotalStockValue is not changed.
    if (m_screen.listPanel()->statusBadge()->isVisible()) {
        // Before the first hits the filter's total is that of no items, not the last filter's.
        const double filtered =
            m_screen.view().hitCount() > 0 ? SumFilteredStockValue(m_state, m_screen.view().HitList) : 0.0;
        m_screen.listPanel()->setStockValue(FormatNumber(filtered, NumberPattern::TotalValue));
    } else {
        // Outside a filter the whole ledger is summed and stored back as the new total.
        m_state.tables.TotalStockValue = SumStockValue(m_state);
        m_screen.listPanel()->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
    }
}

void EditFrameController::closePad()
{
    if (m_pad)
        m_pad->close();
}

void EditFrameController::openPad()
{
    closePad();
    // The pad starts from the session's value for the selected place and is parented to the
    // screen.
    m_pad = new EntryPad(m_dialogs, m_state.setup, m_session.padStartValue(), &m_screen);
    // The pad is closed whenever its place changes; a confirmation that still reaches another
    // item or cell is refused rather than written there.
    connect(m_pad, &EntryPad::confirmed, this, [this, place = m_session.entryPlace()](const QString& value) {
        if (m_session.entryPlace() != place) {
            m_dialogs.inform(LedgerText::ExplanationTitle, EntryPlaceChangedMessage());
            return;
        }
        m_session.commitEntry(value);
        draw();
    });
    // The pad is placed in global coordinates: the screen's origin plus a twips offset, with one
    // offset for the item number and another for every other target.
    const QPoint origin = m_screen.mapToGlobal(QPoint(0, 0));
    const QRect place = m_screen.view().EntryTarget == EntryTargetCode::ItemNumber ? twipsRect(12000, 2400, 0, 0)
                                                                                   : twipsRect(9000, 1200, 0, 0);
    m_pad->move(origin + place.topLeft());
    m_pad->show();
    m_pad->raise();
    m_pad->activateWindow();
    m_pad->setFocus(Qt::PopupFocusReason);
}

void EditFrameController::itemCellClicked(int column)
{
    EditFramePanel* frame = m_screen.editFrame();
    m_vocabulary->hide();
    frame->startOfUseChooser()->hide();
    // The vocabulary panel is placed beside the frame's current position, and the text box is
    // moved back to its home place, before the session chooses an entry.
    m_vocabulary->placeBeside(*frame);
    moveTwips(frame->textEntryBox(), 8040, 2700);
    frame->textEntryBox()->hide();
    closePad();
    // The session decides how the cell is entered. The frame is redrawn before that entry opens,
    // so it shows the selected cell.
    const CellAction action = m_session.selectItemCell(column);
    draw();
    switch (action) {
    case CellAction::TextEntry: {
        QLineEdit* box = frame->textEntryBox();
        box->setText(m_session.cells().item[column]);
        box->show();
        box->setFocus();
        // The cursor goes to the end, so typing continues the current text.
        box->setCursorPosition(int(box->text().size()));
        showVocabulary();
        break;
    }
    case CellAction::EntryPad:
        openPad();
        break;
    case CellAction::YearMonthChooser:
        frame->startOfUseChooser()->show();
        break;
    case CellAction::None:
        break;
    }
}

// Starts entry as a click does, then sends the typed text to whichever entry opened: the pad if
// there is one, otherwise the text box if it is visible. With the chooser or no action, the text
// is dropped.
void EditFrameController::itemCellTyped(int column, const QString& text)
{
    itemCellClicked(column);
    if (m_pad) {
        m_pad->typeText(text);
        return;
    }
    QLineEdit* box = m_screen.editFrame()->textEntryBox();
    if (!box->isHidden())
        box->insert(text);
}

// Typed text reaches a month cell only through a pad; when the session opens none, the text is
// dropped.
void EditFrameController::monthCellTyped(int row, int column, const QString& text)
{
    monthCellClicked(row, column);
    if (m_pad)
        m_pad->typeText(text);
}

void EditFrameController::showVocabulary()
{
    const int list = m_screen.view().VocabularyListNumber;
    // List numbers outside the used range show no list. Inside it, the caption index is the list
    // number minus FirstUsedList, so FirstUsedList itself gets the first caption.
    if (list < VocabularyTable::FirstUsedList || list > VocabularyTable::LastUsedList)
        return;
    // The number of words to show is read from the shared settings line for that list.
    m_vocabulary->fill(QString::fromUtf16(VocabularyCaptions[list - VocabularyTable::FirstUsedList]), m_state.tables.Vocabulary,
                       list, int(ReadNumber(m_state.setup.SharedSettings[ListCountLine(list)])));
    m_vocabulary->show();
    m_vocabulary->raise();
}

void EditFrameController::monthCellClicked(int row, int column)
{
    m_vocabulary->hide();
    closePad();
    m_screen.editFrame()->startOfUseChooser()->hide();
    // The pad opens only when the session accepts the month cell.
    if (m_session.selectMonthCell(row, column))
        openPad();
}

void EditFrameController::textEntered(const QString& text)
{
    // A negative result leaves the frame as it is. Otherwise it is the item column to go to next,
    // which becomes current and whose text fills the box.
    const int next = m_session.enterText(text);
    if (next < 0)
        return;
    draw();
    m_screen.editFrame()->itemGrid()->setCurrentCell(1, next);
    m_screen.editFrame()->textEntryBox()->setText(m_session.cells().item[next]);
}
