/*
 * Drives the ledger list. Each page turn first settles unsaved entries, then stores the new page
 * that the core paging functions compute in m_screen.view(), then reads and draws that page
 * through m_read. Filter results turn pages without clearing the screen, and every button turn
 * ends with CheckStopAll. showFirstFullPage reopens the ledger to refresh RecordCount before
 * redrawing from page one. nextItemOfPage loads the next listed record into the edit frame.
 */
#include "ui/ledger/paging_controller.h"

#include "core/ledger/ledger_colours.h"
#include "core/ledger/ledger_paging.h"
#include "core/ledger/ledger_texts.h"
#include "core/storage/app_state.h"
#include "core/storage/ledger_file.h"
#include "core/storage/shared_checks.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/flex_grid.h"
#include "ui/ledger/colour_label_widget.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/vocabulary_panel.h"

#include <QPushButton>

// m_read starts as the reader built from `state`; setRecordReader can replace it.
PagingController::PagingController(LedgerScreen& screen, Dialogs& dialogs, AppState& state)
    : QObject(&screen), m_screen(screen), m_dialogs(dialogs), m_state(state), m_read(LedgerRecordReader(state))
{
    connect(screen.pageButtons()->nextButton(), &QPushButton::clicked, this, &PagingController::nextPage);
    connect(screen.pageButtons()->previousButton(), &QPushButton::clicked, this, &PagingController::previousPage);
    connect(screen.hitPageButtons()->nextButton(), &QPushButton::clicked, this, &PagingController::nextHitPage);
    connect(screen.hitPageButtons()->previousButton(), &QPushButton::clicked, this, &PagingController::previousHitPage);
    connect(screen.listPanel(), &LedgerListPanel::cellClicked, this, &PagingController::listCellClicked);
    connect(screen.editFrame()->nextItemButton(), &QPushButton::clicked, this, &PagingController::nextItemOfPage);
}

void PagingController::showFullListPage()
{
    // The busy cursor covers both the record reads and the drawing of the grid.
    BusyCursor busy;
    m_screen.listPanel()->drawPage(ReadFullListPage(m_state, m_screen.view(), m_read));
}

void PagingController::showFirstFullPage()
{
    {
        // The braces bound the closer to the reopen, so the ledger is handled only while
        // RecordCount is read again.
        LedgerCloser closer(m_state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one.
        (void)OpenLedger(m_state);
    }
    // The page goes back to the first before the grid is rebuilt, so showFullListPage reads from
    // the start.
    m_screen.view().page = FirstPage();
    m_screen.listPanel()->clearGrid();
    m_screen.resetListGrid();
    showFullListPage();
    setCountLabel(m_state.ledger.RecordCount);
    // The label is set to 1 directly, matching the FirstPage() stored above.
    setPageLabel(1);
}

void PagingController::showHitListPage()
{
    {
        // The inner scope ends the busy cursor before the page label is updated.
        BusyCursor busy;
        m_screen.listPanel()->drawPage(ReadHitListPage(m_state, m_screen.view(), m_read));
    }
    setPageLabel(m_screen.view().page.PageNumber);
}

void PagingController::setPageLabel(int pageNumber)
{
    m_screen.listPanel()->setPageText(PageLabelText(pageNumber));
}

void PagingController::setCountLabel(int count)
{
    m_screen.listPanel()->setCountText(CountLabelText(count));
}

bool PagingController::mayTurnPage()
{
    // A false answer keeps the list as it is: every caller returns before touching the view or the
    // grid.
    return m_screen.editing()->settleUnsavedEntries();
}

void PagingController::nextPage()
{
    if (!mayTurnPage())
        return;
    m_screen.clearTransientPanels();
    m_screen.listPanel()->clearGrid();
    m_screen.resetListGrid();
    LedgerViewState& view = m_screen.view();
    // NextPage derives the new page from the current one and RecordCount; the label shows the new
    // number before its rows are read.
    view.page = NextPage(view.page, m_state.ledger.RecordCount);
    setPageLabel(view.page.PageNumber);
    showFullListPage();
    // The stop check runs after the page is drawn and its result is ignored, unlike in
    // nextItemOfPage.
    CheckStopAll(m_dialogs, m_state);
}

void PagingController::previousPage()
{
    if (!mayTurnPage())
        return;
    m_screen.clearTransientPanels();
    m_screen.listPanel()->clearGrid();
    m_screen.resetListGrid();
    LedgerViewState& view = m_screen.view();
    view.page = PreviousPage(view.page, m_state.ledger.RecordCount);
    setPageLabel(view.page.PageNumber);
    showFullListPage();
    CheckStopAll(m_dialogs, m_state);
}

// In filter mode the page buttons of the result stay as they are: no clearing of the screen,
// and the rows of the new page overwrite or blank the old ones.
void PagingController::nextHitPage()
{
    if (!mayTurnPage())
        return;
    LedgerViewState& view = m_screen.view();
    // Filter pages are bounded by the hit count of the view, not by the ledger's RecordCount.
    view.page = NextHitPage(view.page, view.hitCount());
    showHitListPage();
    CheckStopAll(m_dialogs, m_state);
}

void PagingController::previousHitPage()
{
    if (!mayTurnPage())
        return;
    LedgerViewState& view = m_screen.view();
    view.page = PreviousHitPage(view.page, view.hitCount());
    showHitListPage();
    CheckStopAll(m_dialogs, m_state);
}

void PagingController::pageDown()
{
    // Visible hit page buttons take precedence over the ledger's page buttons; when both sets are
    // hidden the key does nothing.
    if (!m_screen.hitPageButtons()->isHidden())
        nextHitPage();
    else if (!m_screen.pageButtons()->isHidden())
        nextPage();
}

void PagingController::pageUp()
{
    if (!m_screen.hitPageButtons()->isHidden())
        previousHitPage();
    else if (!m_screen.pageButtons()->isHidden())
        previousPage();
}

void PagingController::listCellClicked(int row, int col)
{
    // The clicked cell becomes current in every mode; only filter mode also hands it to the filter
    // panel.
    m_screen.listPanel()->grid()->setCurrentCell(row, col);
    if (m_screen.view().filterMode)
        m_screen.filterPanel()->takeListCell(row, col);
}

void PagingController::nextItemOfPage()
{
    if (!mayTurnPage())
        return;
    m_screen.vocabularyPanel()->hide();
    m_screen.editing()->closePad();
    // Unlike the page turns, a failing stop check ends this before the grid's current row moves.
    if (!CheckStopAll(m_dialogs, m_state))
        return;
    FlexGrid* grid = m_screen.listPanel()->grid();
    // The row after the current one is chosen from the texts of column 0; a recordNo of 0 means no
    // record follows, yet the current row below still moves to step.currentRow.
    const NextItemStep step = NextItemOfPage(
        grid->currentRow(), [grid](int row) { return grid->textMatrix(row, 0); }, m_state.ledger.RecordCount);
    // The column is kept but raised to at least 1, so the cursor never rests in column 0.
    grid->setCurrentCell(step.currentRow, std::max(grid->currentColumn(), 1));
    if (step.recordNo == 0)
        return;
    std::optional<ItemRecord> record;
    {
        LedgerCloser closer(m_state.ledger);
        // A ledger that cannot be opened gives no record: nothing is shown.
        (void)OpenLedger(m_state);
        // The record is read while the ledger is open inside the closer's scope.
        record = ReadRecord(m_state.ledger, step.recordNo);
    }
    if (!record)
        return;
    EditFramePanel* frame = m_screen.editFrame();
    frame->showLoadedRecord(step.recordNo, *record);
    // Mode 1, the caption, the record number text and the caption colour are set only after the
    // record is in the frame.
    m_screen.view().LedgerMode = 1;
    frame->modeCaption()->setText(QStringLiteral("訂 正"));
    frame->setRecordNoText(RecordNoLabelText(step.recordNo));
    frame->modeCaption()->setColourValue(LedgerColour::ModeCaption);
}
