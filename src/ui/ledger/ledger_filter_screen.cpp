// The filter of the ledger screen: opening it from a list cell, filling conditions from list
// clicks, "絞込開始", "再絞込" and leaving it. The scans are core code; "再計算" over the result
// belongs to the edit table's controller.
#include "core/ledger/filter_scan.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/colours.h"
#include "ui/common/flex_grid.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/monthly_import_panel.h"
#include "ui/ledger/sort_delete_panel.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Colour value in the Windows form that colourFromWindows takes; paintBadge paints the status
// badge with it while a filter is open.
constexpr quint32 FilterBadgeWheat = 11788021; // RGB 245, 222, 179
const QString ResultTitle = QStringLiteral("在庫品台帳確認");

// Text of the information dialog that openFilter shows on every opening, before the column check,
// so it also appears when the current column is then refused.
QString filterExplanation()
{
    return joinLines({QStringLiteral("　絞り込み　在庫品リストから対象品を抽出"),
                      QStringLiteral("　絞り込み対象項目は1項目から3項目設定可能"),
                      QStringLiteral("　例　・品名のみ ・品名 AND 仕様等　・品名 AND 仕様 AND メーカー名 等"),
                      QStringLiteral("　順序はどこに設定しても可能"),
                      QStringLiteral("　項目設定は設定枠が表示されるので、設定枠をクリック"),
                      QStringLiteral("　検索項目はリストの列をクリックで設定されます"),
                      QStringLiteral("　検索項目の名称は手入力でも可能で、語句中文字検索もできます。")});
}

// Writes the caption and the Button colour into a copy of the badge's palette and sets the copy
// back. The same helper marks filtering (wheat, "絞込中") and restores the resting look (button face,
// "準備中") in leaveFilter.
void paintBadge(QPushButton* badge, const QString& caption, quint32 colour)
{
    badge->setText(caption);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Button, colourFromWindows(colour, palette));
    badge->setPalette(palette);
    badge->setAutoFillBackground(true);
}

} // namespace

void LedgerScreen::connectFilter()
{
    FilterBarPanel* bar = m_list->filterBar();
    // Both the bar's clear button and the filter panel's close button lead to leaveFilter, so
    // either way out runs the same reset.
    connect(m_mainButtons->filterButton(), &QPushButton::clicked, this, &LedgerScreen::openFilter);
    connect(m_filter, &FilterPanel::listCellTaken, this, &LedgerScreen::filterListCellClicked);
    connect(m_filter, &FilterPanel::wordEntered, this, &LedgerScreen::storeFilterWord);
    connect(bar->startButton(), &QPushButton::clicked, this, &LedgerScreen::startFilter);
    connect(bar->refilterButton(), &QPushButton::clicked, this, &LedgerScreen::refilter);
    connect(bar->clearButton(), &QPushButton::clicked, this, &LedgerScreen::leaveFilter);
    connect(bar->excelButton(), &QPushButton::clicked, this, &LedgerScreen::exportHitListWorkbook);
    connect(m_filter->closeButton(), &QPushButton::clicked, this, &LedgerScreen::leaveFilter);
}

void LedgerScreen::openFilter()
{
    // When unsaved entries of the edit frame are not settled, nothing about the screen changes.
    if (!m_editing->settleUnsavedEntries())
        return;
    m_state.dialogs.inform(LedgerText::ExplanationTitle, filterExplanation());
    FlexGrid* grid = m_list->grid();
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    // Only a filterable column can seed a condition; the explanation has already been shown by
    // this point.
    if (!IsFilterableColumn(col)) {
        m_state.dialogs.inform(LedgerText::ExplanationTitle, QStringLiteral("  絞り込み枠ではありません。　"));
        return;
    }
    clearTransientPanels();
    FilterBarPanel* bar = m_list->filterBar();
    m_filter->show();
    m_filter->hideWordEditor();
    bar->show();
    paintBadge(m_list->statusBadge(), QStringLiteral("絞込中"), FilterBadgeWheat);
    m_list->statusBadge()->show();
    bar->startButton()->show();
    bar->clearButton()->show();
    // While filtering, the buttons that sort, delete, export or import the ledger are hidden, as
    // are the edit frame and the sort/delete panel. leaveFilter shows them again according to the
    // view-only and monthly settings.
    for (QWidget* hidden : {static_cast<QWidget*>(m_mainButtons->filterButton()), static_cast<QWidget*>(m_mainButtons->sortButton()),
                            static_cast<QWidget*>(m_mainButtons->deleteButton()),
                            static_cast<QWidget*>(m_mainButtons->ledgerExcelButton()),
                            static_cast<QWidget*>(m_monthly->importButton()), static_cast<QWidget*>(m_monthly->editButton()),
                            static_cast<QWidget*>(m_editFrame), static_cast<QWidget*>(m_sortDelete)})
        hidden->hide();

    // A new filter starts with no conditions, no hits and page 1.
    m_filter->clearConditions();
    m_filterConditions = FilterConditions{};
    m_view.HitList.clear();
    m_view.page.DisplayCursor = 0;
    m_view.page.PageNumber = 1;
    // With filterMode set, listCellClicked forwards list clicks to the filter panel.
    m_view.filterMode = true;

    // The current cell seeds the current condition row: the column's caption from row 0 and, on a
    // data row (row 1 or below), that cell's text. With the caption row current, the word is left
    // empty.
    m_filter->fillCurrentRow(col, grid->textMatrix(0, col), row >= 1 ? grid->textMatrix(row, col) : QString());
}

void LedgerScreen::filterListCellClicked(int row, int col)
{
    // Same column check as in openFilter, for the clicks that arrive while the filter is open.
    if (!IsFilterableColumn(col)) {
        m_state.dialogs.inform(QStringLiteral("在庫品リスト"), QStringLiteral("絞り込み位置が枠外です。　　　　"));
        return;
    }
    FlexGrid* grid = m_list->grid();
    m_filter->fillCurrentRow(col, grid->textMatrix(0, col), row >= 1 ? grid->textMatrix(row, col) : QString());
}

void LedgerScreen::storeFilterWord(const QString& text)
{
    // The panel's rows are edited as a copy and written back with setRows.
    FilterConditionRows rows = m_filter->rows();
    FilterConditionRow& row = rows[size_t(m_filter->currentRow())];
    // A row whose column text reads as the number 0 has no search column yet, so the word is
    // refused and the row stays current.
    if (ReadNumber(row.columnText) == 0) {
        m_state.dialogs.inform(LedgerText::ExplanationTitle, QStringLiteral("検索列枠が設定されていません。　"));
        return;
    }
    row.word = FieldText(text);
    m_filter->setRows(rows);
    m_filter->hideWordEditor();
    // Moving on to the next row lets the next list click fill that row.
    m_filter->advanceRow();
}

// Step common to both scans: the table normalised in place, the editor closed, the page reset.
bool LedgerScreen::normaliseFilter(const QString& incompleteMessage)
{
    FilterConditionRows rows = m_filter->rows();
    // The normalised rows go back to the panel, so the panel shows the conditions the scan will
    // use.
    m_filterConditions = NormaliseFilterConditions(rows);
    m_filter->setRows(rows);
    m_filter->hideWordEditor();
    m_view.page.DisplayCursor = 0;
    // Both scans leave the page at zero when false is returned; on success, showFirstHitPage
    // replaces it with FirstPage.
    m_view.page.PageNumber = 0;
    if (m_filterConditions.hasComplete())
        return true;
    m_state.dialogs.inform(LedgerText::ExplanationTitle, incompleteMessage);
    return false;
}

void LedgerScreen::showFirstHitPage()
{
    m_view.page = FirstPage();
    showHitListPage();
    setPageLabel(1);
    setCountLabel(m_view.hitCount());
    // Row 1, column 1 is the first data cell past the fixed caption row and the fixed
    // record-number column.
    m_list->grid()->setCurrentCell(1, 1);
}

void LedgerScreen::giveUpFilterResult(const QString& emptyMessage)
{
    // The message is the condition words, a carriage return, then emptyMessage, which starts with
    // "のデータ…" and so reads on from the words. The hits are cleared, but filterMode stays set.
    m_state.dialogs.inform(ResultTitle, m_filterConditions.wordsText() + u'\r' + emptyMessage);
    m_sortDelete->hide();
    m_view.page = FirstPage();
    m_view.HitList.clear();
}

void LedgerScreen::startFilter()
{
    if (normaliseFilter(QStringLiteral("絞込の条件が設定されてません。　"))) {
        FilterScanResult result;
        {
            // The busy cursor covers only the scan, not the dialogs that may follow.
            BusyCursor busy;
            result = ScanForHits(m_state, m_filterConditions);
        }
        m_view.HitList = result.hits;
        FilterBarPanel* bar = m_list->filterBar();
        bar->clearButton()->show();
        bar->excelButton()->show();
        // Refiltering is offered only above 12 hits: 13 hits show the button, 12 do not.
        if (m_view.hitCount() > 12) {
            bar->refilterButton()->show();
            bar->placeButtonsFirst({bar->refilterButton(), bar->clearButton()});
        }
        // After a hit, the start and filter buttons are hidden, so a new start has to go through
        // leaveFilter first.
        if (m_view.hitCount() > 0) {
            showFirstHitPage();
            m_pageButtons->hide();
            m_hitPageButtons->show();
            bar->startButton()->hide();
            m_mainButtons->filterButton()->hide();
        } else {
            giveUpFilterResult(QStringLiteral("　のデータ絞込みで対象データが見つかりません。"));
        }
    }
    // Runs whether or not the scan ran, returning the panel to its first condition row.
    m_filter->setCurrentRow(0, 1);
}

void LedgerScreen::refilter()
{
    if (!normaliseFilter(QStringLiteral("再絞込の条件が設定されてません。　")))
        return;
    {
        BusyCursor busy;
        // hitCount() is read right after this block with no assignment, so the narrowed result
        // comes back through m_view.HitList.
        RefilterHits(m_state, m_view.HitList, m_filterConditions);
    }
    FilterBarPanel* bar = m_list->filterBar();
    // Hidden after one refilter; only a new startFilter shows it again.
    bar->refilterButton()->hide();
    if (m_view.hitCount() > 0) {
        showFirstHitPage();
        bar->excelButton()->show();
        bar->placeButtonsFirst({bar->clearButton()});
        // The label reads "Max P" followed by MaxPageOf(hitCount()).
        bar->maxPageLabel()->setText(QStringLiteral("Max P") + QString::number(MaxPageOf(m_view.hitCount())));
        bar->maxPageLabel()->show();
    } else {
        bar->clearButton()->show();
        giveUpFilterResult(QStringLiteral("　のデータ再絞り込みで対象データが見つかりません。"));
    }
}

// "絞込解除" and "閉じる" alike; both show the ledger's total again, which "再計算" may have
// replaced by the result's total.
void LedgerScreen::leaveFilter()
{
    FilterBarPanel* bar = m_list->filterBar();
    m_filter->hide();
    m_filter->hideWordEditor();
    bar->hideButtons();
    bar->hide();
    // hideButtons and placeButtons undo the order set by placeButtonsFirst in the scans.
    bar->placeButtons();
    paintBadge(m_list->statusBadge(), QStringLiteral("準備中"), WindowsColour::ButtonFace);
    m_list->statusBadge()->hide();
    m_mainButtons->filterButton()->show();
    m_pageButtons->show();
    m_hitPageButtons->hide();
    m_mainButtons->ledgerExcelButton()->show();
    // View-only hides sort, delete and the monthly button; the shared monthly flag alone decides
    // the import and edit buttons of the monthly panel.
    const bool viewOnly = ReadFlag(m_state.ClientSettings[ClientLine::ViewOnly]);
    const bool monthly = ReadFlag(m_state.SharedSettings[SharedLine::MonthlyImport]);
    m_mainButtons->sortButton()->setVisible(!viewOnly);
    m_mainButtons->deleteButton()->setVisible(!viewOnly);
    m_mainButtons->monthlyButton()->setVisible(!viewOnly && monthly);
    m_monthly->importButton()->setVisible(monthly);
    m_monthly->editButton()->setVisible(monthly);

    m_view.HitList.clear();
    m_view.filterMode = false;
    // The ledger is reopened first, so the total written next comes from the fresh open rather
    // than from a "再計算" over the result.
    showFirstFullPage();
    m_list->setStockValue(FormatNumber(m_state.TotalStockValue, NumberPattern::TotalValue));
}

void LedgerScreen::showFirstFullPage()
{
    {
        // OpenLedger runs inside a LedgerCloser block, and the record count read below comes after
        // that reopening.
        LedgerCloser closer(m_state);
        OpenLedger(m_state);
    }
    m_view.page = FirstPage();
    m_list->clearGrid();
    resetListGrid();
    showFullListPage();
    setCountLabel(m_state.RecordCount);
    setPageLabel(1);
}
