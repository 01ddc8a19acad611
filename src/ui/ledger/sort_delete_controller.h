#pragma once
// "Sort" and "削　除" of the ledger screen with their panel: the sorted copy, the deletion list,
// "行削除", "閉じる" and "登　録", which makes the result the ledger through the safe commit.
#include <QObject>

struct AppState;
class Dialogs;
class LedgerScreen;
class QPushButton;
class SortDeletePanel;

class SortDeleteController : public QObject {
    Q_OBJECT
public:
    // `status` is the command bar's button that names the step running ("Sort中").
    SortDeleteController(LedgerScreen& screen, Dialogs& dialogs, AppState& state, SortDeletePanel& panel,
                         QPushButton& status);

    void openSort();
    void openDeletion();
    void runSort();
    void removeRow();
    void registerResult();
    // "閉じる" (and Esc): the panel goes; after a sort the list shows the ledger again.
    void close();

private:
    void openPanel(bool sortMode);
    void showStatus(const QString& caption);

    LedgerScreen& m_screen;
    Dialogs& m_dialogs;
    AppState& m_state;
    SortDeletePanel& m_panel;
    QPushButton& m_status;
};
