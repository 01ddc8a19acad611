#include "ui/ledger/sort_delete_controller.h"

#include "core/ledger/ledger_commit.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_file.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/commit_progress_dialog.h"
#include "ui/common/flex_grid.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/paging_controller.h"
#include "ui/ledger/sort_delete_panel.h"

#include <QLabel>
#include <QPushButton>
#include <cerrno>

namespace {

const QString ErrorTitle = QStringLiteral("異常確認");
// A commit of fewer records finishes before a progress dialog would be worth showing.
constexpr int ProgressDialogRecords = 5000;

} // namespace

// `status` is shown with a caption at the start of each step and hidden on every way out of that
// step.
SortDeleteController::SortDeleteController(LedgerScreen& screen, Dialogs& dialogs, AppState& state,
                                           SortDeletePanel& panel, QPushButton& status)
    : QObject(&screen), m_screen(screen), m_dialogs(dialogs), m_state(state), m_panel(panel), m_status(status)
{
    connect(screen.mainButtons()->sortButton(), &QPushButton::clicked, this, &SortDeleteController::openSort);
    connect(screen.mainButtons()->deleteButton(), &QPushButton::clicked, this, &SortDeleteController::openDeletion);
    connect(panel.sortStartButton(), &QPushButton::clicked, this, &SortDeleteController::runSort);
    connect(panel.deleteRowButton(), &QPushButton::clicked, this, &SortDeleteController::removeRow);
    connect(panel.registerButton(), &QPushButton::clicked, this, &SortDeleteController::registerResult);
    connect(panel.closeButton(), &QPushButton::clicked, this, &SortDeleteController::close);
}

// The status button (Picture8) shows the step that runs.
void SortDeleteController::showStatus(const QString& caption)
{
    m_status.setText(caption);
    m_status.show();
}

void SortDeleteController::openPanel(bool sortMode)
{
    // Every other panel and the edit frame are hidden first, so the sort/delete panel stands alone
    // over the list.
    m_screen.clearTransientPanels();
    m_screen.editFrame()->hide();
    m_screen.filterPanel()->hide();
    BusyCursor busy;
    // enterMode resets the session before the summary is read into it.
    m_panel.enterMode(sortMode);
    SortDeleteSession& session = m_panel.session;
    IoResult read;
    // The read fills the table, its IoResult and workingCount together; the panel is shown even
    // after a failed read, with whatever table came back, and the error follows.
    session.table = ReadItemSummary(m_state, &read, &session.workingCount);
    m_panel.countLabel()->setText(CountLabelText(session.workingCount));
    m_panel.showSummary(session.table);
    m_panel.show();
    m_panel.raise();
    if (!read)
        m_dialogs.inform(ErrorTitle, LedgerOpenFailureMessage(read));
}

void SortDeleteController::openSort()
{
    if (!m_screen.editing()->settleUnsavedEntries())
        return;
    m_dialogs.inform(LedgerText::ExplanationTitle,
                     QStringLiteral("　品名・在庫品Noの順でソートします。　　登録で反映　"));
    openPanel(true);
}

void SortDeleteController::openDeletion()
{
    if (!m_screen.editing()->settleUnsavedEntries())
        return;
    m_dialogs.inform(LedgerText::ExplanationTitle,
                     QStringLiteral("　在庫品一覧表を表示し　対象品クリック⇒削除で実行されます。") + u'\r'
                         + QStringLiteral("　登録で反映　"));
    openPanel(false);
}

void SortDeleteController::runSort()
{
    SortDeleteSession& session = m_panel.session;
    // The caption is shown before the busy preview; both the failure path and the normal end hide
    // it again.
    showStatus(QStringLiteral("Sort中"));
    SortPreview preview;
    {
        BusyCursor busy;
        preview = PreviewSortedLedger(m_state);
    }
    // The count label takes the ledger count even when the preview failed.
    m_panel.countLabel()->setText(CountLabelText(preview.ledgerCount));
    if (!preview.io.ok) {
        m_status.hide();
        m_dialogs.inform(ErrorTitle, LedgerOpenFailureMessage(preview.io));
        return;
    }
    if (preview.ledgerCount > 0) {
        BusyCursor busy;
        session.sorted = true;
        // Removals made before this sort are dropped, so each "Sort開始" starts over from the
        // preview.
        session.removed.clear();
        // workingCount follows the rows shown and ledgerCount the ledger read; both feed
        // CountAfterSortedList at registration.
        session.workingCount = int(preview.rows.size());
        session.ledgerCount = preview.ledgerCount;
        session.table = std::move(preview.rows);
        m_panel.showSummary(session.table);
        m_panel.list()->setCurrentCell(1, 1);
        m_panel.setIndicatorColour(SortDeleteColour::Sorted);
        m_panel.resultLabel()->setText(QStringLiteral("Sort完了"));
        // Rows of the sorted order can be removed once it is shown.
        m_panel.deleteRowButton()->show();
    }
    m_status.hide();
}

void SortDeleteController::removeRow()
{
    SortDeleteSession& session = m_panel.session;
    // The row is taken before anything redraws the list.
    const int row = m_panel.list()->currentRow();
    showStatus(session.sortMode ? QStringLiteral("行削除中") : QStringLiteral("削除中"));
    // The busy cursor lasts to the end of the method, through the redraw.
    BusyCursor busy;
    // Only a row that still holds an item can be removed; a blank row would otherwise lower the
    // count and drop the last item kept.
    const std::optional<ItemSummaryRow> removed = RemoveSummaryRow(session.table, row);
    if (!removed) {
        m_status.hide();
        return;
    }
    // Only deletion mode turns the indicator back to the working colour.
    if (!session.sortMode)
        m_panel.setIndicatorColour(SortDeleteColour::Working);
    session.removed.append(removed->listed());
    --session.workingCount;
    m_panel.countLabel()->setText(CountLabelText(session.workingCount));
    m_panel.showSummary(session.table);
    // The selection stays on the same row number, or the last row if the removed one was last:
    // removing row 5 of 5 leaves 4 rows, and min(5, 4) = 4.
    m_panel.list()->setCurrentCell(std::min(row, int(session.table.size())), 1);
    m_status.hide();
    m_panel.resultLabel()->setText(QStringLiteral("削除完了"));
}

void SortDeleteController::registerResult()
{
    SortDeleteSession& session = m_panel.session;
    // A sort session may register only after a successful "Sort開始" set sorted.
    if (session.sortMode && !session.sorted) {
        m_dialogs.inform(LedgerText::ExplanationTitle, QStringLiteral("　Sort開始で並べ替えてから登録してください。"));
        return;
    }
    int planned = 0;
    {
        BusyCursor busy;
        // The sort counts from the sorted list it shows, not from the ledger read again.
        planned = session.sortMode ? CountAfterSortedList(m_state.setup, session.workingCount, session.ledgerCount,
                                                          int(session.removed.size()))
                                   : CountAfterDeletion(m_state.setup, int(session.removed.size()));
    }
    // For a planned count of 120 the middle line reads "登録後の台帳は 120 件になります。".
    const QString question = (session.sortMode ? QStringLiteral("　並べ替えた順で在庫品台帳を登録します。")
                                               : QStringLiteral("　削除した結果で在庫品台帳を登録します。"))
        + u'\r' + QStringLiteral("　登録後の台帳は ") + QString::number(planned) + QStringLiteral(" 件になります。") + u'\r'
        + QStringLiteral("　よろしいですか？");
    // The question defaults to No, so only an explicit Yes commits.
    if (m_dialogs.askDefaultNo(LedgerText::ExplanationTitle, question) != Dialogs::Answer::Yes)
        return;

    CommitResult result;
    {
        BusyCursor busy;
        CommitProgressDialog progress(&m_screen, QStringLiteral("在庫品台帳を登録しています。"),
                                      CommitProgressDialog::Cancel::Offered, ProgressDialogRecords);
        // Both commits take the removed rows collected in the session; the dialog offers
        // cancelling and appears only for ledgers of at least ProgressDialogRecords records.
        result = session.sortMode ? CommitSort(m_dialogs, m_state, session.removed, progress.reporter())
                                  : CommitDeletion(m_dialogs, m_state, session.removed, progress.reporter());
    }
    if (!result.ok()) {
        m_dialogs.inform(ErrorTitle, CommitFailureMessage(result.io));
        // Only an EBADMSG failure closes the panel and offers a ledger repair; any other failure
        // keeps the panel and its session for another try.
        if (result.io.errorCode == EBADMSG) {
            close();
            m_screen.offerLedgerRepair();
        }
        return;
    }
    m_panel.hide();
    // The session is cleared only after a successful commit.
    m_panel.session = SortDeleteSession{};
    // The edit screen's record number takes RecordCount as it stands after the commit, before
    // showFirstFullPage reopens the ledger.
    m_screen.editing()->session().setRecordNo(m_state.ledger.RecordCount);
    m_screen.paging()->showFirstFullPage();
    m_screen.listPanel()->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
}

void SortDeleteController::close()
{
    // The mode is read before the session reset erases it.
    const bool sortMode = m_panel.session.sortMode;
    m_panel.hide();
    m_panel.session = SortDeleteSession{};
    // Closing a deletion leaves the list as it was drawn.
    if (sortMode)
        m_screen.paging()->showFirstFullPage();
}
