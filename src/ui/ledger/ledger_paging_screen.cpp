// The list side of the ledger screen: showing pages, paging, list clicks and "次　項" of the
// edit frame. The core decides every page and every cell; this only calls and draws.
#include "core/ledger/ledger_colours.h"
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
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/monthly_import_panel.h"
#include "ui/ledger/sort_delete_panel.h"
#include "ui/ledger/vocabulary_panel.h"

void LedgerScreen::showFullListPage()
{
    // The busy cursor covers both the read of the page and the drawing.
    BusyCursor busy;
    m_list->drawPage(ReadFullListPage(m_state, m_view, m_read));
}

void LedgerScreen::showFirstFullPage()
{
    {
        LedgerCloser closer(m_state);
        OpenLedger(m_state);
    }
    m_view.page = FirstPage();
    // The grid is emptied and its captions and shading are rewritten before the page is drawn.
    m_list->clearGrid();
    resetListGrid();
    showFullListPage();
    setCountLabel(m_state.ledger.RecordCount);
    setPageLabel(1);
}

void LedgerScreen::showHitListPage()
{
    {
        BusyCursor busy;
        m_list->drawPage(ReadHitListPage(m_state, m_view, m_read));
    }
    setPageLabel(m_view.page.PageNumber);
}

void LedgerScreen::setPageLabel(int pageNumber)
{
    m_list->setPageText(PageLabelText(pageNumber));
}

void LedgerScreen::setCountLabel(int count)
{
    m_list->setCountText(CountLabelText(count));
}

void LedgerScreen::nextPage()
{
    // Paging is refused while unsaved entries of the edit frame are not settled.
    if (!m_editing->settleUnsavedEntries())
        return;
    clearTransientPanels();
    m_list->clearGrid();
    resetListGrid();
    // NextPage is given the record count to bound the page. The label is set before drawing, and
    // CheckStopAll runs after the new page is shown.
    m_view.page = NextPage(m_view.page, m_state.ledger.RecordCount);
    setPageLabel(m_view.page.PageNumber);
    showFullListPage();
    CheckStopAll(m_state);
}

void LedgerScreen::previousPage()
{
    if (!m_editing->settleUnsavedEntries())
        return;
    clearTransientPanels();
    m_list->clearGrid();
    resetListGrid();
    m_view.page = PreviousPage(m_view.page, m_state.ledger.RecordCount);
    setPageLabel(m_view.page.PageNumber);
    showFullListPage();
    CheckStopAll(m_state);
}

// In filter mode the page buttons of the result stay as they are: no clearing of the screen,
// and the rows of the new page overwrite or blank the old ones.
void LedgerScreen::nextHitPage()
{
    if (!m_editing->settleUnsavedEntries())
        return;
    // Hit pages are bounded by the number of hits instead of the record count.
    m_view.page = NextHitPage(m_view.page, m_view.hitCount());
    showHitListPage();
    CheckStopAll(m_state);
}

void LedgerScreen::previousHitPage()
{
    if (!m_editing->settleUnsavedEntries())
        return;
    m_view.page = PreviousHitPage(m_view.page, m_view.hitCount());
    showHitListPage();
    CheckStopAll(m_state);
}

void LedgerScreen::listCellClicked(int row, int col)
{
    // The clicked cell becomes current in both modes; only in filter mode does the filter panel
    // also take the cell.
    m_list->grid()->setCurrentCell(row, col);
    if (m_view.filterMode)
        m_filter->takeListCell(row, col);
}

void LedgerScreen::nextItemOfPage()
{
    if (!m_editing->settleUnsavedEntries())
        return;
    m_vocabulary->hide();
    m_editing->closePad();
    // When CheckStopAll fails, the cursor stays where it is.
    if (!CheckStopAll(m_state))
        return;
    FlexGrid* grid = m_list->grid();
    // NextItemOfPage reads record numbers from column 0 of each row through the lambda.
    const NextItemStep step = NextItemOfPage(
        grid->currentRow(), [grid](int row) { return grid->textMatrix(row, 0); }, m_state.ledger.RecordCount);
    // The column is kept at 1 or more, so the cursor never lands on the fixed record-number
    // column.
    grid->setCurrentCell(step.currentRow, std::max(grid->currentColumn(), 1));
    // A step with record number 0 only moves the cursor; nothing is loaded.
    if (step.recordNo == 0)
        return;
    std::optional<ItemRecord> record;
    {
        LedgerCloser closer(m_state);
        OpenLedger(m_state);
        record = ReadRecord(m_state.ledger, step.recordNo);
    }
    if (!record)
        return;
    m_editFrame->showLoadedRecord(step.recordNo, *record);
    // The loaded record is shown in correction mode: LedgerMode 1 with the caption "訂 正" and its
    // colour.
    m_view.LedgerMode = 1;
    m_editFrame->modeCaption()->setText(QStringLiteral("訂 正"));
    m_editFrame->setRecordNoText(RecordNoLabelText(step.recordNo));
    m_editFrame->modeCaption()->setColourValue(LedgerColour::ModeCaption);
}
