#include "ui/ledger/filter_controller.h"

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
#include "ui/ledger/paging_controller.h"
#include "ui/ledger/sort_delete_panel.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr quint32 FilterBadgeWheat = 11788021; // RGB 245, 222, 179
const QString ResultTitle = QStringLiteral("在庫品台帳確認");

// The explanation is shown on every open, before the selected column is checked.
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

// Without setAutoFillBackground the Button palette colour would not be painted behind the badge.
void paintBadge(QPushButton* badge, const QString& caption, quint32 colour)
{
    badge->setText(caption);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Button, colourFromWindows(colour, palette));
    badge->setPalette(palette);
    badge->setAutoFillBackground(true);
}

} // namespace

FilterController::FilterController(LedgerScreen& screen, Dialogs& dialogs, AppState& state, FilterPanel& panel)
    : QObject(&screen), m_screen(screen), m_dialogs(dialogs), m_state(state), m_panel(panel)
{
    FilterBarPanel* bar = screen.listPanel()->filterBar();
    connect(screen.mainButtons()->filterButton(), &QPushButton::clicked, this, &FilterController::open);
    connect(&panel, &FilterPanel::listCellTaken, this, &FilterController::listCellTaken);
    connect(&panel, &FilterPanel::wordEntered, this, &FilterController::storeWord);
    connect(bar->startButton(), &QPushButton::clicked, this, &FilterController::start);
    connect(bar->refilterButton(), &QPushButton::clicked, this, &FilterController::refilter);
    connect(bar->clearButton(), &QPushButton::clicked, this, &FilterController::leave);
    // "Excel出力" goes straight to the screen's hit-list workbook output; this controller takes no
    // part in it.
    connect(bar->excelButton(), &QPushButton::clicked, &screen, &LedgerScreen::exportHitListWorkbook);
    connect(panel.closeButton(), &QPushButton::clicked, this, &FilterController::leave);
}

void FilterController::open()
{
    // On Cancel, or when storing fails, the filter does not open and nothing on the screen
    // changes.
    if (!m_screen.editing()->settleUnsavedEntries())
        return;
    m_dialogs.inform(LedgerText::ExplanationTitle, filterExplanation());
    FlexGrid* grid = m_screen.listPanel()->grid();
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    // A column that cannot be filtered stops here, before any panel or view state is touched.
    if (!IsFilterableColumn(col)) {
        m_dialogs.inform(LedgerText::ExplanationTitle, QStringLiteral("  絞り込み枠ではありません。　"));
        return;
    }
    m_screen.clearTransientPanels();
    FilterBarPanel* bar = m_screen.listPanel()->filterBar();
    m_panel.show();
    m_panel.hideWordEditor();
    bar->show();
    paintBadge(m_screen.listPanel()->statusBadge(), QStringLiteral("絞込中"), FilterBadgeWheat);
    m_screen.listPanel()->statusBadge()->show();
    bar->startButton()->show();
    bar->clearButton()->show();
    const MainButtonsPanel* main = m_screen.mainButtons();
    const MonthlyImportPanel* monthly = m_screen.monthlyPanel();
    // Each pointer is cast to QWidget* so the braced list has a single element type.
    for (QWidget* hidden : {static_cast<QWidget*>(main->filterButton()), static_cast<QWidget*>(main->sortButton()),
                            static_cast<QWidget*>(main->deleteButton()), static_cast<QWidget*>(main->ledgerExcelButton()),
                            static_cast<QWidget*>(monthly->importButton()), static_cast<QWidget*>(monthly->editButton()),
                            static_cast<QWidget*>(m_screen.editFrame()), static_cast<QWidget*>(m_screen.sortDeletePanel())})
        hidden->hide();

    // The conditions are reset, the hits are cleared, the page goes back to 1 and filter mode is
    // set before the first row is filled.
    m_panel.clearConditions();
    m_conditions = FilterConditions{};
    m_screen.view().HitList.clear();
    m_screen.view().page.DisplayCursor = 0;
    m_screen.view().page.PageNumber = 1;
    m_screen.view().filterMode = true;

    // Row 0 of the list grid is its header, so it gives the caption; a data row gives the word,
    // and the header row gives an empty word. fillCurrentRow then moves to the next condition row.
    m_panel.fillCurrentRow(col, grid->textMatrix(0, col), row >= 1 ? grid->textMatrix(row, col) : QString());
}

void FilterController::listCellTaken(int row, int col)
{
    // This is the same column check as in open, so list clicks outside the filterable columns fill
    // nothing.
    if (!IsFilterableColumn(col)) {
        m_dialogs.inform(QStringLiteral("在庫品リスト"), QStringLiteral("絞り込み位置が枠外です。　　　　"));
        return;
    }
    FlexGrid* grid = m_screen.listPanel()->grid();
    m_panel.fillCurrentRow(col, grid->textMatrix(0, col), row >= 1 ? grid->textMatrix(row, col) : QString());
}

void FilterController::storeWord(const QString& text)
{
    FilterConditionRows rows = m_panel.rows();
    // FilterPanel::currentRow indexes the three-row copy; the edited copy is written back whole
    // with setRows.
    FilterConditionRow& row = rows[size_t(m_panel.currentRow())];
    // A row whose column number reads as 0 has no search column, so the word is not stored and the
    // row stays current.
    if (ReadNumber(row.columnText) == 0) {
        m_dialogs.inform(LedgerText::ExplanationTitle, QStringLiteral("検索列枠が設定されていません。　"));
        return;
    }
    row.word = FieldText(text);
    m_panel.setRows(rows);
    m_panel.hideWordEditor();
    m_panel.advanceRow();
}

// Step common to both scans: the table normalised in place, the editor closed, the page reset.
bool FilterController::normalise(const QString& incompleteMessage)
{
    FilterConditionRows rows = m_panel.rows();
    // NormaliseFilterConditions rewrites the rows, and the rewritten rows go back into the panel
    // grid so the user sees the normalised table.
    m_conditions = NormaliseFilterConditions(rows);
    m_panel.setRows(rows);
    m_panel.hideWordEditor();
    m_screen.view().page.DisplayCursor = 0;
    m_screen.view().page.PageNumber = 0;
    if (m_conditions.hasComplete())
        return true;
    m_dialogs.inform(LedgerText::ExplanationTitle, incompleteMessage);
    return false;
}

void FilterController::showFirstHitPage()
{
    // FirstPage replaces the whole page state; the page label is set to 1, the count label to the
    // hit total, and the cursor to row 1, column 1.
    m_screen.view().page = FirstPage();
    m_screen.paging()->showHitListPage();
    m_screen.paging()->setPageLabel(1);
    m_screen.paging()->setCountLabel(m_screen.view().hitCount());
    m_screen.listPanel()->grid()->setCurrentCell(1, 1);
}

void FilterController::giveUpResult(const QString& emptyMessage)
{
    // The words of the conditions come first, then a carriage return, then the message.
    m_dialogs.inform(ResultTitle, m_conditions.wordsText() + u'\r' + emptyMessage);
    m_screen.sortDeletePanel()->hide();
    m_screen.view().page = FirstPage();
    m_screen.view().HitList.clear();
}

void FilterController::start()
{
    if (normalise(QStringLiteral("絞込の条件が設定されてません。　"))) {
        FilterScanResult result;
        {
            // The block scope limits the busy cursor to the scan itself.
            BusyCursor busy;
            result = ScanForHits(m_state, m_conditions);
        }
        m_screen.view().HitList = result.hits;
        FilterBarPanel* bar = m_screen.listPanel()->filterBar();
        bar->clearButton()->show();
        bar->excelButton()->show();
        // With more than 12 hits, "再絞込" is shown and placed first. For 13 hits the bar reads 再絞込
        // at 0, 絞込解除 at 1720, Excel出力 at 3440 and 絞込開始 at 5160 twips.
        if (m_screen.view().hitCount() > 12) {
            bar->refilterButton()->show();
            bar->placeButtonsFirst({bar->refilterButton(), bar->clearButton()});
        }
        if (m_screen.view().hitCount() > 0) {
            showFirstHitPage();
            m_screen.pageButtons()->hide();
            m_screen.hitPageButtons()->show();
            bar->startButton()->hide();
            m_screen.mainButtons()->filterButton()->hide();
        } else {
            giveUpResult(QStringLiteral("　のデータ絞込みで対象データが見つかりません。"));
        }
    }
    // This runs on every path, including when normalise refused, and puts the panel back on row 0,
    // cell 1.
    m_panel.setCurrentRow(0, 1);
}

void FilterController::refilter()
{
    if (!normalise(QStringLiteral("再絞込の条件が設定されてません。　")))
        return;
    {
        BusyCursor busy;
        // The scan narrows the existing HitList rather than the whole ledger.
        RefilterHits(m_state, m_screen.view().HitList, m_conditions);
    }
    FilterBarPanel* bar = m_screen.listPanel()->filterBar();
    // "再絞込" is hidden whatever the outcome; only a later start with more than 12 hits shows it
    // again.
    bar->refilterButton()->hide();
    if (m_screen.view().hitCount() > 0) {
        showFirstHitPage();
        bar->excelButton()->show();
        // Here "絞込解除" goes first at 0, followed by Excel出力, 再絞込 and 絞込開始.
        bar->placeButtonsFirst({bar->clearButton()});
        bar->maxPageLabel()->setText(QStringLiteral("Max P") + QString::number(MaxPageOf(m_screen.view().hitCount())));
        bar->maxPageLabel()->show();
    } else {
        // With no hits left, "絞込解除" stays available as the way back to the full ledger.
        bar->clearButton()->show();
        giveUpResult(QStringLiteral("　のデータ再絞り込みで対象データが見つかりません。"));
    }
}

// "絞込解除" and "閉じる" alike; both show the ledger's total again, which "再計算" may have
// replaced by the result's total.
void FilterController::leave()
{
    FilterBarPanel* bar = m_screen.listPanel()->filterBar();
    m_panel.hide();
    m_panel.hideWordEditor();
    bar->hideButtons();
    bar->hide();
    // placeButtons restores the default order that start and refilter may have changed.
    bar->placeButtons();
    paintBadge(m_screen.listPanel()->statusBadge(), QStringLiteral("準備中"), WindowsColour::ButtonFace);
    m_screen.listPanel()->statusBadge()->hide();
    m_screen.mainButtons()->filterButton()->show();
    m_screen.pageButtons()->show();
    m_screen.hitPageButtons()->hide();
    m_screen.mainButtons()->ledgerExcelButton()->show();
    // View-only hides sort, delete and monthly. The main monthly button needs both not view-only
    // and the monthly setting, while the monthly panel's buttons follow the monthly setting alone.
    const bool viewOnly = ReadFlag(m_state.setup.ClientSettings[ClientLine::ViewOnly]);
    const bool monthly = ReadFlag(m_state.setup.SharedSettings[SharedLine::MonthlyImport]);
    m_screen.mainButtons()->sortButton()->setVisible(!viewOnly);
    m_screen.mainButtons()->deleteButton()->setVisible(!viewOnly);
    m_screen.mainButtons()->monthlyButton()->setVisible(!viewOnly && monthly);
    m_screen.monthlyPanel()->importButton()->setVisible(monthly);
    m_screen.monthlyPanel()->editButton()->setVisible(monthly);

    // The hits are cleared and filter mode is turned off before the paging controller shows the
    // first full page.
    m_screen.view().HitList.clear();
    m_screen.view().filterMode = false;
    m_screen.paging()->showFirstFullPage();
    m_screen.listPanel()->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
}
