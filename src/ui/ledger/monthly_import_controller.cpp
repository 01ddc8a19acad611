#include "ui/ledger/monthly_import_controller.h"

#include "core/excel_import/daily_inout_workbook.h"
#include "core/excel_import/import_workbook_path.h"
#include "core/excel_import/monthly_import.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_file.h"
#include "core/workbook/workbook_operations.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/commit_progress_dialog.h"
#include "ui/common/screen_host.h"
#include "ui/common/twips.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/ledger_buttons_panel.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/monthly_import_panel.h"
#include "ui/ledger/paging_controller.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const QString ErrorTitle = QStringLiteral("異常確認");
const QString BusyCaption = QStringLiteral("入出庫取込中");
const QString RestingBusyCaption = QStringLiteral("Excel出力中");
constexpr int BusyPanelWidth = 3315;
constexpr int MonthlyPanelLeft = 8760;
constexpr int MonthlyPanelTop = 720;
// Ledgers from this size show a progress dialog while they are written.
constexpr int ProgressDialogRecords = 5000;

} // namespace

MonthlyImportController::MonthlyImportController(LedgerScreen& screen, Dialogs& dialogs, AppState& state,
                                                 MonthlyImportPanel& panel, QLabel& busy)
    : QObject(&screen), m_screen(screen), m_dialogs(dialogs), m_state(state), m_panel(panel), m_busy(busy)
{
    connect(screen.mainButtons()->monthlyButton(), &QPushButton::clicked, this, &MonthlyImportController::openPanel);
    connect(panel.editButton(), &QPushButton::clicked, this, &MonthlyImportController::editDailyWorkbook);
    connect(panel.importButton(), &QPushButton::clicked, this, &MonthlyImportController::importDailyWorkbook);
}

void MonthlyImportController::openPanel()
{
    m_screen.editing()->closePad();
    m_panel.move(twipsRect(MonthlyPanelLeft, MonthlyPanelTop, 0, 0).topLeft());
    m_panel.show();
    m_panel.raise();
}

// The first click of a monthly button after the screen opened asks; any answer also keeps the
// data folder recovery from starting while the user works with the daily workbook.
bool MonthlyImportController::confirmClick(bool& asked, const QString& question)
{
    if (asked)
        return true;
    asked = true;
    m_state.suppressRecovery = true;
    return m_dialogs.ask(LedgerText::ExplanationTitle, question) == Dialogs::Answer::Yes;
}

// The daily workbook is made from the blank form when the data folder has none yet.
void MonthlyImportController::editDailyWorkbook()
{
    if (!confirmClick(m_editAsked, MonthlyEditQuestion()))
        return;
    m_panel.hide();
    DailyWorkbookForEditing workbook;
    WorkbookStatus opened;
    {
        BusyCursor busy;
        workbook = PrepareDailyInOutWorkbook(m_state.setup);
        if (workbook.problem.isEmpty())
            opened = OpenForEditing(workbook.path, m_screen.host().desktop());
    }
    if (!workbook.problem.isEmpty())
        m_dialogs.inform(ErrorTitle, workbook.problem);
    else if (!opened)
        m_dialogs.inform(ErrorTitle, QStringLiteral("　日毎入出庫数量のExcelファイルを開けませんでした。") + u'\r'
                                         + QStringLiteral("　") + workbook.path);
}

// After the import the list shows the ledger again from its first page.
void MonthlyImportController::importDailyWorkbook()
{
    if (!confirmClick(m_importAsked, MonthlyImportQuestion()))
        return;
    m_panel.hide();
    const QString path = DailyInOutWorkbookPath(m_state.setup);
    MonthlyImportResult result;
    {
        BusyCursor busy;
        m_busy.setText(BusyCaption);
        m_busy.resize(twipsToPixels(BusyPanelWidth), m_busy.height());
        m_busy.show();
        m_busy.raise();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        CommitProgressDialog progress(&m_screen, QStringLiteral("月毎入出庫数量を登録しています。"),
                                      CommitProgressDialog::Cancel::Offered, ProgressDialogRecords);
        result = ImportMonthlyWorkbook(m_dialogs, m_state, path, progress.reporter());
        progress.close();
        m_busy.setText(RestingBusyCaption);
        m_busy.hide();
    }

    if (const QString refusal = MonthlyImportRefusal(result, path); !refusal.isEmpty()) {
        m_dialogs.inform(ErrorTitle, refusal);
        return;
    }
    if (!result.commit.ok()) {
        m_dialogs.inform(ErrorTitle, CommitFailureMessage(result.commit.io));
    } else {
        // An item open in the edit frame holds the values from before the import; storing it
        // would undo the imported months.
        m_screen.editFrame()->hide();
        m_dialogs.inform(MonthlyImportDoneTitle(), MonthlyImportDoneMessage());
        if (const QString notes = MonthlyImportNotes(result); !notes.isEmpty())
            m_dialogs.inform(MonthlyImportDoneTitle(), notes);
    }

    {
        LedgerCloser closer(m_state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one.
        (void)OpenLedger(m_state);
    }
    if (m_state.ledger.RecordCount > 0)
        m_screen.paging()->showFirstFullPage();
    m_screen.paging()->setCountLabel(m_state.ledger.RecordCount);
    m_screen.listPanel()->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
}
