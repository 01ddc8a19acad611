#pragma once
// The state the screens share, as the few objects it holds: this client's setup (folders and
// settings), the open ledger, the tables kept beside it, and ending the running program. One
// instance, created in main() (or by a test on a temporary folder) and passed by reference. What
// only one part uses lives with that part: the menu's flags in MenuSession, the item being edited
// in EditSession. The message service is not part of it: an operation that talks to the user
// takes the Dialogs it talks through.
#include "core/storage/client_setup.h"
#include "core/storage/item_tables.h"
#include "core/storage/ledger_files.h"

#include <QString>
#include <functional>

struct AppState {
    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The name in every window title.
    static inline const QString ProductName = QStringLiteral("TEV在庫管理");

    ClientSetup setup;
    LedgerFiles ledger;
    ItemTables tables;

    // Ends the program at once (the stop-all check, fatal file errors). The application sets it
    // to quit; tests record the call.
    std::function<void()> endProgram;
    bool programEnded = false; // set by requestEnd()
    // Added to every fatal file-error message once a missing path has been reported.
    QString fileErrorSuffix;

    // An entry of the edit frame not yet stored by "登　録".
    bool EditPending = false;
    // Set while the daily in/out workbook is being edited from the ledger screen: a failing read
    // of the shared settings then does not offer the data folder recovery.
    bool suppressRecovery = false;
    // Written after the operation in every line of the change log ("tev-cli move"); empty for
    // the screens. A failed write of the change log has been reported since the last good one.
    QString ChangeOrigin;
    bool ChangeLogFailureShown = false;

    // Closes the ledger.
    void closeAllFiles() { ledger.close(); }

    // Runs endProgram once.
    void requestEnd()
    {
        if (programEnded)
            return;
        programEnded = true;
        if (endProgram)
            endProgram();
    }
};
