#pragma once
// The ledger screen's monthly in/out import: "月毎入出庫処理" opens its panel; "入出庫記載" hands
// the daily in/out workbook to the user's spreadsheet program, "入出庫転記" imports its monthly
// totals into the ledger. The first click of each asks, once per opening of the screen.
#include <QObject>

struct AppState;
class Dialogs;
class LedgerScreen;
class MonthlyImportPanel;
class QLabel;
class QString;

class MonthlyImportController : public QObject {
    Q_OBJECT
public:
    // `busy` is the screen's busy caption, shared with the workbook outputs.
    MonthlyImportController(LedgerScreen& screen, Dialogs& dialogs, AppState& state, MonthlyImportPanel& panel,
                            QLabel& busy);

    void openPanel();
    void editDailyWorkbook();
    void importDailyWorkbook();

private:
    bool confirmClick(bool& asked, const QString& question);

    LedgerScreen& m_screen;
    Dialogs& m_dialogs;
    AppState& m_state;
    MonthlyImportPanel& m_panel;
    QLabel& m_busy;
    bool m_editAsked = false;
    bool m_importAsked = false;
};
