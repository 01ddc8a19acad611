/*
 * Takes the ledger's file lock and then, while holding it, refuses a data folder that has moved
 * and settles a half-done rollover. Either failure releases the lock again before returning, so a
 * failing take() never leaves it held.
 */
#include "core/storage/ledger_lock.h"

#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/moved_folder.h"
#include "core/storage/paths.h"
#include "core/storage/rollover_mark.h"

#include <cerrno>

LedgerLock::LedgerLock(Dialogs& dialogs, AppState& state, const QString& activity)
    : m_dialogs(dialogs), m_state(state),
      m_lock(state.setup.DataFolder + DataFileName::LedgerLock, QStringLiteral("the ledger lock"), activity)
{
}

IoResult LedgerLock::take()
{
    if (const IoResult taken = m_lock.take(); !taken)
        return taken;
    // A non-empty takenOverFrom means the lock was taken over from an earlier holder; the user is
    // told, and taking goes on.
    if (!m_lock.takenOverFrom().isEmpty())
        m_dialogs.notify(QStringLiteral("確認"), LockTakenOverNotice(QStringLiteral("台帳"), m_lock.takenOverFrom()));
    // Checked before settling, so no rollover is settled in a folder the data have left.
    if (const IoResult moved = RefuseWhenMoved(m_state.setup.DataFolder); !moved) {
        m_lock.release();
        return moved;
    }
    m_settlement = SettleHalfDoneRollover(m_dialogs, m_state);
    if (!m_settlement.io) {
        m_lock.release();
        return m_settlement.io;
    }
    return IoResult::success();
}

RolloverSettlement SettleHalfDoneRolloverNow(Dialogs& dialogs, AppState& state)
{
    IoResult unreadable;
    // Returns early only when no mark was read and `unreadable` reports success; a failed read
    // still goes on to take the lock.
    if (!ReadRolloverMark(state.setup.DataFolder, &unreadable) && unreadable)
        return {};
    LedgerLock lock(dialogs, state);
    const IoResult taken = lock.take();
    RolloverSettlement settlement = lock.settlement();
    // A failing take with a sound settlement failed at the lock or the moved check; EBUSY means
    // another client holds the lock.
    if (!taken && settlement.io) {
        // The lock itself could not be taken. A client that holds it settles the mark itself.
        if (taken.errorCode == EBUSY)
            return {};
        settlement.io = taken;
    }
    return settlement;
}
