#pragma once
// The filter of the ledger screen: opening it from a list cell, filling conditions from list
// clicks, "絞込開始", "再絞込" and leaving it. The scans are core code; "再計算" over the result
// belongs to the edit frame's controller, "Excel出力" to the screen's workbook output.
#include "core/ledger/filter_conditions.h"

#include <QObject>

struct AppState;
class Dialogs;
class FilterPanel;
class LedgerScreen;
class QString;

class FilterController : public QObject {
    Q_OBJECT
public:
    FilterController(LedgerScreen& screen, Dialogs& dialogs, AppState& state, FilterPanel& panel);

    // "絞　込": after its explanation, the filter panel with the selected list cell's column and
    // word in its first row.
    void open();
    // "絞込解除" and "閉じる" alike: the whole ledger again, with its total.
    void leave();

private:
    void listCellTaken(int row, int col);
    void storeWord(const QString& text);
    bool normalise(const QString& incompleteMessage);
    void start();
    void refilter();
    void showFirstHitPage();
    void giveUpResult(const QString& emptyMessage);

    LedgerScreen& m_screen;
    Dialogs& m_dialogs;
    AppState& m_state;
    FilterPanel& m_panel;
    FilterConditions m_conditions;
};
