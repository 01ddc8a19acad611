#pragma once
// The list side of the ledger screen: showing pages of the whole ledger or of a filter result,
// the page and count labels, the page buttons, list clicks and "次　項" of the edit frame. The
// core decides every page and every cell (list_page.h, ledger_paging.h); this only calls and
// draws.
#include "core/ledger/list_page.h"

#include <QObject>

struct AppState;
class Dialogs;
class LedgerScreen;

class PagingController : public QObject {
    Q_OBJECT
public:
    // Connects the page buttons, the list's clicks and the edit frame's "次　項".
    PagingController(LedgerScreen& screen, Dialogs& dialogs, AppState& state);

    // Every list page reads its records through `reader` from now on.
    void setRecordReader(RecordReader reader) { m_read = std::move(reader); }

    // The page of the whole ledger or of the HitList that starts after view().page.DisplayCursor.
    void showFullListPage();
    void showHitListPage();
    // The ledger read again and shown from its first page, with its count.
    void showFirstFullPage();
    void setPageLabel(int pageNumber);
    void setCountLabel(int count);

    // "次 項" / "前 項" of the whole ledger and "次　項" / "前項" of a filter result; PageDown and
    // PageUp turn the pages of the buttons shown.
    void nextPage();
    void previousPage();
    void nextHitPage();
    void previousHitPage();
    void pageDown();
    void pageUp();
    // "次　項" of the edit frame: the next item of the page into the frame.
    void nextItemOfPage();

private:
    void listCellClicked(int row, int col);
    // Before the list leaves its page: entries not stored are settled (false: stay).
    bool mayTurnPage();

    LedgerScreen& m_screen;
    Dialogs& m_dialogs;
    AppState& m_state;
    RecordReader m_read;
};
