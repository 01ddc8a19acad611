/*
 * Repairs a damaged ledger under the ledger lock and turns the outcome into a report. repairLocked
 * reads the whole file and leaves it alone when CheckLedgerBytes passes it. Otherwise it saves a
 * copy of the old bytes, drops each record FirstRecordDamage faults and any tail shorter than a
 * record, and replaces the ledger with the sound records. FollowNewLedger then reopens the ledger
 * and writes the item numbers, and the change log gets the counts and each dropped record.
 */
#include "core/ledger/ledger_repair.h"

#include "core/ledger/ledger_commit.h"
#include "core/storage/app_state.h"
#include "core/storage/change_log.h"
#include "core/storage/damaged_copy.h"
#include "core/storage/file_error.h"
#include "core/storage/item_number_file.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_damage.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_image.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/paths.h"

#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

constexpr qint64 RecordLength = ItemRecord::Length;
// The report names this many left-out records; the rest are counted.
constexpr int ReportedRecords = 20;

RepairResult repairLocked(Dialogs& dialogs, AppState& state, const QDateTime& now)
{
    RepairResult result;
    LedgerLock lock(dialogs, state, ChangeOperation::Repair);
    // A lock that another client holds fails here with nothing read, and RepairReport names the
    // holder from this io.
    if (!(result.io = lock.take()))
        return result;
    RemoveLeftoverLedgerTemporaries(LedgerPath(state.setup));
    LedgerImage ledger;
    if (!(result.io = ReadLedgerImage(LedgerPath(state.setup), ledger)))
        return result;
    // A ledger the check passes returns with io ok and wasDamaged false, so nothing is copied or
    // written and the report says no repair is needed.
    if (CheckLedgerBytes(LedgerPath(state.setup), ledger.bytes.constData(), ledger.bytes.size()))
        return result;
    result.wasDamaged = true;
    result.recordsBefore = ledger.count;
    // These are the bytes past the last whole record: a file of 3 records and 100 more bytes gives
    // 100, which is dropped and reported.
    result.tailBytes = ledger.bytes.size() % RecordLength;
    // The copy of the old bytes is written before anything changes, so if it fails the ledger
    // stays untouched.
    if (!(result.io = WriteDamagedCopy(state.setup, QStringLiteral("Ma在庫品"), ledger.bytes, now, result.copyPath)))
        return result;

    std::vector<const char*> kept;
    kept.reserve(size_t(ledger.count));
    for (int n = 1; n <= ledger.count; ++n) {
        // A record with any damage is left out with a description naming its number, and the kept
        // records stay in their order.
        if (const std::optional<RecordDamage> first = FirstRecordDamage(ledger.record(n)))
            result.leftOut.append({n, DescribeRecordDamage(n, ledger.record(n), *first)});
        else
            kept.push_back(ledger.record(n));
    }
    // A ledger past the capacity keeps all its sound records: the repair drops only damage.
    CloseLedger(state.ledger);
    if (!(result.io = ReplaceLedgerFile(LedgerPath(state.setup), kept)))
        return result;
    result.recordsKept = int(kept.size());
    // From here the repair stands: a failed reopen or item number file only adds to the report,
    // while io stays ok.
    const LedgerFollowUp followUp = FollowNewLedger(state, result.recordsKept);
    result.reopened = followUp.reopened;
    result.itemNumbers = followUp.itemNumbers;

    ChangeLog log(state, ChangeOperation::Repair);
    QStringList facts{QStringLiteral("件数: %1 → %2").arg(result.recordsBefore).arg(result.recordsKept),
                      QStringLiteral("写し: %1").arg(QFileInfo(result.copyPath).fileName())};
    if (result.tailBytes > 0)
        facts.append(QStringLiteral("末尾: %1 バイト").arg(result.tailBytes));
    log.addSummary(facts);
    for (const RepairResult::LeftOut& gone : std::as_const(result.leftOut))
        log.addLine(gone.recordNo, QString(), {gone.reason});
    const IoResult logWritten = log.write();
    // The lock is held until the log is written and is released before the log result is reported.
    lock.release();
    ReportChangeLogResult(dialogs, state, logWritten);
    return result;
}

} // namespace

QString DamagedLedgerCopyName(const QDateTime& when)
{
    return DamagedCopyName(QStringLiteral("Ma在庫品"), when);
}

RepairResult RepairLedger(Dialogs& dialogs, AppState& state, const QDateTime& now)
{
    return repairLocked(dialogs, state, now);
}

QString RepairReport(const RepairResult& result)
{
    // When a step fails the ledger is as it was. If the lock's holder is known the reason given is
    // another client using it, otherwise the classified file error, and the path follows.
    if (!result.io) {
        const QString holder = LockHolderText(result.io);
        const QString reason = !holder.isEmpty()
            ? QStringLiteral("他の端末が台帳を使用中です。") + u'\r' + QStringLiteral("　") + holder
            : DescribeFileError(ClassifyFileError(result.io.errorCode, result.io.path));
        return QStringLiteral("　台帳を修復できませんでした。台帳は元のままです。") + u'\r' + QStringLiteral("　") + reason + u'\r'
            + QStringLiteral("　") + result.io.path;
    }
    if (!result.wasDamaged)
        return QStringLiteral("　台帳ファイルに壊れた箇所はありません。修復は不要です。");
    QString text = QStringLiteral("　台帳を修復しました。") + u'\r' + QStringLiteral("　修復前の台帳の写し: ") + result.copyPath
        + u'\r' + QStringLiteral("　%1 件のうち %2 件を残しました。").arg(result.recordsBefore).arg(result.recordsKept);
    if (result.tailBytes > 0)
        text += u'\r' + QStringLiteral("　末尾の %1 バイト（1 件に満たない部分）を除きました。").arg(result.tailBytes);
    // At most 20 left-out records are named: with 25, twenty reasons are listed and a last line
    // counts the other 5.
    for (int k = 0; k < result.leftOut.size() && k < ReportedRecords; ++k)
        text += u'\r' + QStringLiteral("　除いたレコード: ") + result.leftOut[k].reason;
    if (result.leftOut.size() > ReportedRecords)
        text += u'\r' + QStringLiteral("　ほか %1 件を除きました。").arg(result.leftOut.size() - ReportedRecords);
    if (const QString followUp = LedgerFollowUpMessage(result.reopened, result.itemNumbers); !followUp.isEmpty())
        text += u'\r' + followUp;
    return text;
}
