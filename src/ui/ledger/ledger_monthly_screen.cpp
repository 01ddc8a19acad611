// The monthly in/out import of the ledger screen: "月毎入出庫処理" opens the monthly panel;
// "入出庫記載" hands the daily in/out workbook to the user's spreadsheet program (made from the
// blank form when the data folder has none yet); "入出庫転記" imports its monthly totals into the
// ledger and shows the list again from its first page. The first click of each asks once per
// opening of the screen.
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

void LedgerScreen::connectMonthly()
{
    connect(m_mainButtons->monthlyButton(), &QPushButton::clicked, this, &LedgerScreen::openMonthlyPanel);
    connect(m_monthly->editButton(), &QPushButton::clicked, this, &LedgerScreen::editDailyWorkbook);
    connect(m_monthly->importButton(), &QPushButton::clicked, this, &LedgerScreen::importDailyWorkbook);
}

void LedgerScreen::openMonthlyPanel()
{
    m_editing->closePad();
    m_monthly->move(twipsRect(MonthlyPanelLeft, MonthlyPanelTop, 0, 0).topLeft());
    m_monthly->show();
    m_monthly->raise();
}

// The first click of a monthly button after the screen opened asks; any answer also keeps the
// data folder recovery from starting while the user works with the daily workbook.
bool LedgerScreen::confirmMonthlyClick(bool& asked, const QString& question)
{
    if (asked)
        return true;
    asked = true;
    m_state.suppressRecovery = true;
    return m_state.dialogs.ask(LedgerText::ExplanationTitle, question) == Dialogs::Answer::Yes;
}

void LedgerScreen::editDailyWorkbook()
{
    if (!confirmMonthlyClick(m_monthlyEditAsked, MonthlyEditQuestion()))
        return;
    m_monthly->hide();
    DailyWorkbookForEditing workbook;
    WorkbookStatus opened;
    {
        BusyCursor busy;
        workbook = PrepareDailyInOutWorkbook(m_state);
        if (workbook.problem.isEmpty())
            opened = OpenForEditing(workbook.path, m_host.desktop());
    }
    if (!workbook.problem.isEmpty())
        m_state.dialogs.inform(ErrorTitle, workbook.problem);
    else if (!opened)
        m_state.dialogs.inform(ErrorTitle, QStringLiteral("　日毎入出庫数量のExcelファイルを開けませんでした。") + u'\r'
                                               + QStringLiteral("　") + workbook.path);
}

void LedgerScreen::importDailyWorkbook()
{
    if (!confirmMonthlyClick(m_monthlyImportAsked, MonthlyImportQuestion()))
        return;
    m_monthly->hide();
    const QString path = DailyInOutWorkbookPath(m_state);
    MonthlyImportResult result;
    {
        BusyCursor busy;
        m_excelBusy->setText(BusyCaption);
        m_excelBusy->resize(twipsToPixels(BusyPanelWidth), m_excelBusy->height());
        m_excelBusy->show();
        m_excelBusy->raise();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        CommitProgressDialog progress(this, QStringLiteral("月毎入出庫数量を登録しています。"),
                                      CommitProgressDialog::Cancel::Offered, ProgressDialogRecords);
        result = ImportMonthlyWorkbook(m_state, path, progress.reporter());
        progress.close();
        m_excelBusy->setText(RestingBusyCaption);
        m_excelBusy->hide();
    }

    if (const QString refusal = MonthlyImportRefusal(result, path); !refusal.isEmpty()) {
        m_state.dialogs.inform(ErrorTitle, refusal);
        return;
    }
    if (!result.commit.ok()) {
        m_state.dialogs.inform(ErrorTitle, CommitFailureMessage(result.commit.io));
    } else {
        // An item open in the edit frame holds the values from before the import; storing it
        // would undo the imported months.
        m_editFrame->hide();
        m_state.dialogs.inform(MonthlyImportDoneTitle(), MonthlyImportDoneMessage());
        if (const QString notes = MonthlyImportNotes(result); !notes.isEmpty())
            m_state.dialogs.inform(MonthlyImportDoneTitle(), notes);
    }

    {
        LedgerCloser closer(m_state);
        OpenLedger(m_state);
    }
    if (m_state.RecordCount > 0)
        showFirstFullPage();
    setCountLabel(m_state.RecordCount);
    m_list->setStockValue(FormatNumber(m_state.TotalStockValue, NumberPattern::TotalValue));
}
