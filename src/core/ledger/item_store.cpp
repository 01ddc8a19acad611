// "登　録": storing the item being edited. New and copied items are appended under the ledger
// lock (another client's new item is never overwritten); a corrected item overwrites its own
// record after checking that no other client has stored it since it was loaded.
#include "core/ledger/edit_session.h"
#include "core/ledger/item_change_names.h"
#include "core/ledger/ledger_backup.h"
#include "core/ledger/ledger_view_state.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/item_number_file.h"
#include "core/storage/ledger_append.h"
#include "core/storage/ledger_damage.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/paths.h"
#include "core/storage/settings_lines.h"
#include "core/storage/shared_checks.h"

#include <cerrno>


namespace {

const QString Title = QStringLiteral("登録確認");

QString busyText(const IoResult& io)
{
    const QString holder = LockHolderText(io);
    return QStringLiteral("他のクライアントが台帳を更新中です。") + u'\r' + (holder.isEmpty() ? QString() : holder + u'\r')
        + QStringLiteral("しばらくしてからもう一度登録してください。");
}

void informBusy(Dialogs& dialogs, const IoResult& io)
{
    dialogs.inform(Title, busyText(io));
}

// The reason is given where the failing call said why (a full disk, a folder without permission,
// a damaged ledger). A damaged ledger is marked in the outcome.
void informWriteFailure(Dialogs& dialogs, const IoResult& io, StoreOutcome& outcome, bool partLeft = false)
{
    dialogs.inform(Title, LedgerWriteFailureMessage(io, partLeft));
    outcome.ledgerDamaged = io.errorCode == EBADMSG;
}

} // namespace

StoreOutcome EditSession::store()
{
    StoreOutcome outcome;
    // A view-only client may look at data and output workbooks, but not register or correct.
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings)) {
        outcome.status = StoreOutcome::Status::Refused;
        return outcome;
    }
    const QString number = m_item.text(ItemField::Number);
    if (number.isEmpty()) {
        m_dialogs.inform(Title, QStringLiteral("在庫品Noが入力されていません。") + u'\r'
                                          + QStringLiteral("在庫品Noを入力してから登録してください。"));
        outcome.status = StoreOutcome::Status::Refused;
        return outcome;
    }
    const bool newItem = mode() != 1;
    if (!duplicateAccepted(number, newItem)) {
        outcome.status = StoreOutcome::Status::Declined;
        return outcome;
    }
    return newItem ? storeNew() : storeCorrection();
}

// A number another record has is asked about, unless the user has accepted it already or a
// correction keeps the number the record had.
bool EditSession::duplicateAccepted(const QString& number, bool newItem)
{
    if (number == m_acceptedDuplicate)
        return true;
    if (!newItem && m_loaded && m_loaded->text(ItemField::Number) == number)
        return true;
    const std::optional<int> found =
        newItem ? FindItemNumber(m_state, number) : FindOtherItemNumber(m_state, number, m_recordNo);
    if (!found)
        return true;
    const QString question = QStringLiteral(" ") + u' ' + QString::number(*found)
        + QStringLiteral(" 項目に同一在庫品Noがあります。") + u'\r' + QStringLiteral("このまま登録しますか？　");
    if (m_dialogs.ask(Title, question) != Dialogs::Answer::Yes)
        return false;
    m_acceptedDuplicate = number;
    return true;
}

StoreOutcome EditSession::storeNew()
{
    StoreOutcome outcome;
    ChangeLog log = ItemChangeLog(m_state, mode() == 2 ? ChangeOperation::CopiedItem : ChangeOperation::NewItem);
    const AppendResult appended = StoreNewItem(m_dialogs, m_state, m_item, &log);
    switch (appended.status) {
    case AppendResult::Status::Stored:
        break;
    case AppendResult::Status::LedgerFull:
        m_dialogs.inform(QStringLiteral("データ容量確認"), CapacityMessage());
        outcome.status = StoreOutcome::Status::Refused;
        return outcome;
    case AppendResult::Status::Busy:
        informBusy(m_dialogs, appended.io);
        return outcome;
    case AppendResult::Status::Failed:
        informWriteFailure(m_dialogs, appended.io, outcome, appended.partLeft);
        return outcome;
    }
    rememberLoaded(m_item);
    // The frame stays on the stored item, now as a correction: a second "登　録" rewrites the
    // record instead of appending the item twice.
    setMode(1, ModeCaption::Correct);
    outcome.status = StoreOutcome::Status::Stored;
    outcome.recordNo = appended.firstRecordNo;
    outcome.appended = true;
    afterStore(outcome, 0);
    return outcome;
}

// What storing a correction found under the lock; told once the lock is released.
struct CorrectionVerdict {
    enum class Kind { Stored, Refused, Failed, ChangedMeanwhile };
    Kind kind = Kind::Failed;
    QString message;           // Refused and Failed: what to tell
    bool ledgerDamaged = false;
    ItemRecord onDisk;         // ChangedMeanwhile: the record as another client stored it
    double oldValue = 0;       // Stored: the stock value the record had
    std::optional<IoResult> logWritten;
};

namespace {

CorrectionVerdict refused(const QString& message)
{
    CorrectionVerdict verdict;
    verdict.kind = CorrectionVerdict::Kind::Refused;
    verdict.message = message;
    return verdict;
}

CorrectionVerdict failed(const IoResult& io, bool partLeft = false)
{
    CorrectionVerdict verdict;
    verdict.message = LedgerWriteFailureMessage(io, partLeft);
    verdict.ledgerDamaged = io.errorCode == EBADMSG;
    return verdict;
}

} // namespace

StoreOutcome EditSession::storeCorrection()
{
    StoreOutcome outcome;
    const int recordNo = m_recordNo;
    std::optional<ItemRecord> expected = m_loaded;
    for (;;) {
        const CorrectionVerdict verdict = correctUnderLock(recordNo, expected);
        // The lock is released: whatever is told now keeps no other client waiting.
        switch (verdict.kind) {
        case CorrectionVerdict::Kind::Refused:
            m_dialogs.inform(Title, verdict.message);
            outcome.status = StoreOutcome::Status::Refused;
            return outcome;
        case CorrectionVerdict::Kind::Failed:
            m_dialogs.inform(Title, verdict.message);
            outcome.ledgerDamaged = verdict.ledgerDamaged;
            return outcome;
        case CorrectionVerdict::Kind::ChangedMeanwhile: {
            const QString question = QStringLiteral(" No ") + QString::number(recordNo)
                + QStringLiteral(" の在庫品は、読み込んだ後に他のクライアントで登録されています。") + u'\r'
                + QStringLiteral("その変更を上書きして登録しますか？　");
            if (m_dialogs.askDefaultNo(Title, question) != Dialogs::Answer::Yes) {
                outcome.status = StoreOutcome::Status::Declined;
                return outcome;
            }
            // Stored over the record as it was seen, and again only if nobody changed it since.
            expected = verdict.onDisk;
            continue;
        }
        case CorrectionVerdict::Kind::Stored:
            if (verdict.logWritten)
                ReportChangeLogResult(m_dialogs, m_state, *verdict.logWritten);
            rememberLoaded(m_item);
            outcome.status = StoreOutcome::Status::Stored;
            outcome.recordNo = recordNo;
            afterStore(outcome, verdict.oldValue);
            return outcome;
        }
    }
}

// Under the ledger lock: compares the record on the disk with the one loaded and writes the
// correction, or says why not. Asks and tells nothing.
CorrectionVerdict EditSession::correctUnderLock(int recordNo, const std::optional<ItemRecord>& expected)
{
    LedgerLock lock(m_dialogs, m_state, ChangeOperation::Correction);
    if (const IoResult taken = lock.take(); !taken) {
        if (taken.errorCode != EBUSY)
            return failed(taken);
        CorrectionVerdict busy;
        busy.message = busyText(taken);
        return busy;
    }
    LedgerCloser closer(m_state.ledger);
    if (const IoResult opened = OpenLedger(m_state); !opened)
        return failed(opened);
    // A damaged ledger is not written on; the record is written in place only where the
    // file is a whole number of sound records at its end and the record itself is sound.
    if (const IoResult sound = CheckLedgerEnd(*m_state.ledger.file); !sound)
        return failed(sound);
    const std::optional<ItemRecord> read =
        recordNo >= 1 && recordNo <= m_state.ledger.RecordCount ? ReadRecord(m_state.ledger, recordNo) : std::nullopt;
    if (!read)
        return refused(QStringLiteral(" No ") + QString::number(recordNo) + QStringLiteral(" の在庫品が台帳にありません。")
                       + u'\r' + QStringLiteral("一覧を開き直してから訂正してください。"));
    const ItemRecord onDisk = *read;
    if (const IoResult sound = CheckLedgerBytes(LedgerPath(m_state.setup), onDisk.data(), ItemRecord::Length, recordNo);
        !sound)
        return failed(sound);
    // A new ledger year since the item was read: what was entered belongs to the year before.
    const LedgerStamp now = currentStamp();
    if (m_loadedStamp && now.startMonth != m_loadedStamp->startMonth)
        return refused(QStringLiteral(" No ") + QString::number(recordNo)
                       + QStringLiteral(" の在庫品を読み込んだ後に、他のクライアントで年度更新（") + m_loadedStamp->startMonth
                       + QStringLiteral(" → ") + now.startMonth + QStringLiteral("）が行われました。") + u'\r'
                       + QStringLiteral("入力した内容は前の年度のものなので登録しません。") + u'\r'
                       + QStringLiteral("在庫品を開き直してから入力してください。"));
    // Another item at this number: a sort or a deletion on another client moved the one
    // loaded. Writing it here would destroy that other item, so nothing is asked or written.
    if (expected && onDisk.text(ItemField::Number) != expected->text(ItemField::Number))
        return refused(QStringLiteral(" No ") + QString::number(recordNo)
                       + QStringLiteral(" の在庫品は、読み込んだ後に他のクライアントの並べ替えか削除で移動しました。") + u'\r'
                       + QStringLiteral("一覧を開き直してから訂正してください。"));
    // The whole ledger was rewritten (a sort, a deletion, an import, a rollover) and the item
    // with it: the frame's copy is older than that rewrite, and writing it back would undo it.
    const bool rewritten = m_loadedStamp && m_loadedStamp->ledger && now.ledger && *now.ledger != *m_loadedStamp->ledger;
    if (expected && !(onDisk == *expected) && rewritten)
        return refused(QStringLiteral(" No ") + QString::number(recordNo)
                       + QStringLiteral(" の在庫品は、読み込んだ後に他のクライアントの一括処理（並べ替え・削除・インポート・年度更新）で書き換えられました。")
                       + u'\r' + QStringLiteral("古い内容で上書きしないよう、登録しません。") + u'\r'
                       + QStringLiteral("在庫品を開き直してから訂正してください。"));
    if (expected && !(onDisk == *expected)) {
        CorrectionVerdict verdict;
        verdict.kind = CorrectionVerdict::Kind::ChangedMeanwhile;
        verdict.onDisk = onDisk;
        return verdict;
    }
    m_item.setRecordEnd();
    if (const IoResult written = WriteRecord(m_state, recordNo, m_item); !written) {
        // A write that stopped part-way (a full copy-on-write disk, a lost share) is undone
        // with the record as it was; where even that fails, the message says so. A write
        // refused because the lock was lost wrote nothing.
        const bool restored = written.errorCode == ENOLCK || bool(WriteRecord(m_state, recordNo, onDisk));
        return failed(written, !restored);
    }
    CorrectionVerdict verdict;
    verdict.kind = CorrectionVerdict::Kind::Stored;
    verdict.oldValue = onDisk.textNumber(ItemField::StockValue);
    // The change log's line, still under the lock; a store that changed nothing has none.
    if (!(onDisk == m_item)) {
        ChangeLog log = ItemChangeLog(m_state, ChangeOperation::Correction);
        log.addChange(recordNo, onDisk, m_item);
        verdict.logWritten = log.write();
    }
    return verdict;
}

// The item number table and the total stock value follow the store; a table that misses rows
// other clients appended meanwhile is rebuilt.
void EditSession::afterStore(StoreOutcome& outcome, double oldValue)
{
    m_state.EditPending = false;
    m_recordNo = outcome.recordNo;
    m_cells = FilledCells(m_item, decimals());
    if (outcome.recordNo > m_state.tables.ItemNumbers.rowCount() + 1) {
        RebuildItemNumberTable(m_state);
    } else {
        m_state.tables.ItemNumbers.setRow(outcome.recordNo,
                                   ItemNumberRow{m_item.text(ItemField::Number), m_item.text(ItemField::Name),
                                                 m_item.text(ItemField::Shiyo), m_item.text(ItemField::Maker),
                                                 m_item.text(ItemField::StockValue)});
        m_state.tables.TotalStockValue += m_item.textNumber(ItemField::StockValue) - oldValue;
    }
    outcome.backedUp = CopyLedgerBackup(m_state);
}
