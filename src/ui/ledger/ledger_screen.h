#pragma once
// The ledger screen (Form11, "在庫台帳登録"): the paged item list, the item edit frame and the
// panels of the filter, the sort/delete functions and the monthly in/out import. It builds its
// regions and runs the opening sequence; the paging, the edit frame, the filter, sort/delete and
// the monthly import each have their controller.
#include "core/ledger/ledger_view_state.h"
#include "core/storage/io_result.h"

#include <QWidget>

struct AppState;
class Dialogs;
class EditFrameController;
class FilterController;
class EditFramePanel;
class FilterPanel;
class LedgerListPanel;
class MainButtonsPanel;
class MonthlyImportController;
class MonthlyImportPanel;
class PageButtonsPanel;
class PagingController;
class QLabel;
class QLineEdit;
class QPushButton;
class ScreenHost;
class SortDeleteController;
class SortDeletePanel;
class VocabularyPanel;

class LedgerScreen : public QWidget {
    Q_OBJECT
public:
    explicit LedgerScreen(ScreenHost& host, QWidget* parent = nullptr);

    // 1253 × 687 logical pixels: with its title bar the window fits a 1366 × 768 desktop above a
    // task bar of up to 48 pixels.
    static constexpr int WidthTwips = 18800;
    static constexpr int HeightTwips = 10300;
    static constexpr int RaiseTwips = 200;

    LedgerViewState& view() { return m_view; }
    LedgerListPanel* listPanel() const { return m_list; }
    EditFramePanel* editFrame() const { return m_editFrame; }
    FilterPanel* filterPanel() const { return m_filter; }
    SortDeletePanel* sortDeletePanel() const { return m_sortDelete; }
    MonthlyImportPanel* monthlyPanel() const { return m_monthly; }
    PageButtonsPanel* pageButtons() const { return m_pageButtons; }
    PageButtonsPanel* hitPageButtons() const { return m_hitPageButtons; }
    QPushButton* sortStatus() const { return m_sortStatus; }
    VocabularyPanel* vocabularyPanel() const { return m_vocabulary; }
    MainButtonsPanel* mainButtons() const { return m_mainButtons; }
    EditFrameController* editing() const { return m_editing; }
    FilterController* filter() const { return m_filterControl; }
    SortDeleteController* sortDelete() const { return m_sortDeleteControl; }
    MonthlyImportController* monthlyImport() const { return m_monthlyControl; }
    PagingController* paging() const { return m_paging; }
    QLineEdit* jumpBox() const { return m_jumpBox; }
    ScreenHost& host() const { return m_host; }

    // Clears the screen's transient panels before its content changes, then runs the stop-all check.
    void clearTransientPanels();
    // Captions, shading and month headings of the list.
    void resetListGrid();

    // Asks whether to repair the damaged ledger (after a write it refused) and does it on Yes:
    // the report is shown and the list shows the repaired ledger from page 1.
    void offerLedgerRepair(const QString& why = QString());
    // Asks whether to repair the damaged shared settings and does it on Yes: the report is shown and
    // the list follows the settings written.
    void offerSettingsRepair(const IoResult& damage);

    // The item-number jump box: the item with the typed (or scanned) number into the frame.
    void jumpToItemNumber();
    // Esc: closes the panel on top (the word list, the year-month chooser, the edit frame, the
    // filter, the sort/delete panel, the monthly panel).
    void closeTopPanel();
    // "終 了": back to the menu, after asking about entries not stored.
    void exitToMenu();
    // "ラベル": the label window for the items selected in the list (the current one when no
    // row is selected) and, with a filter result, for its hits.
    void openLabelPanel();
    // Asked by the screen host before the window closes: false keeps the screen open.
    Q_INVOKABLE bool mayClose();

private:
    void buildRegions();
    void connectControls();
    void connectKeyboard();
    void open();
    // Once per opening: a ledger that cannot be opened, one at or past its capacity, a damaged end.
    void tellLedgerStateOnOpening(const IoResult& opened);
    void setUpGrids();
    void applyClientOptions();
    void showItemTableOptions();
    void explainCalculation();

public:
    // The ledger workbook (ledger_excel_screen.cpp): "在庫品Excel" asks and writes the whole
    // ledger; the filter bar's "Excel出力" writes the items of the HitList without asking. Both
    // then offer the purchase mail of the written workbook.
    void exportLedgerWorkbook();
    void exportHitListWorkbook();
    // "個別仕様Excel" of the edit frame: the specification workbook of the item shown.
    void exportItemSpecWorkbook();
private:
    void writeLedgerWorkbook(const QList<int>* records);

    ScreenHost& m_host;
    Dialogs& m_dialogs;
    AppState& m_state;
    LedgerViewState m_view;

    QWidget* m_background = nullptr;
    LedgerListPanel* m_list = nullptr;
    MainButtonsPanel* m_mainButtons = nullptr;
    PageButtonsPanel* m_pageButtons = nullptr;
    PageButtonsPanel* m_hitPageButtons = nullptr;
    EditFramePanel* m_editFrame = nullptr;
    VocabularyPanel* m_vocabulary = nullptr;
    FilterPanel* m_filter = nullptr;
    SortDeletePanel* m_sortDelete = nullptr;
    QPushButton* m_sortStatus = nullptr;
    MonthlyImportPanel* m_monthly = nullptr;
    QLabel* m_excelBusy = nullptr;
    QLineEdit* m_jumpBox = nullptr;
    EditFrameController* m_editing = nullptr;
    FilterController* m_filterControl = nullptr;
    SortDeleteController* m_sortDeleteControl = nullptr;
    MonthlyImportController* m_monthlyControl = nullptr;
    PagingController* m_paging = nullptr;
};
