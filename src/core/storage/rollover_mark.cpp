/*
 * Keeps the rollover mark, a file of seven values beside the ledger, and settles a mark that an
 * unfinished rollover left behind. Reading, writing and removing go through the mark helpers in a
 * fixed value order. The digest in the mark is compared with a hash of the current ledger, which
 * tells a replaced ledger from an untouched one. Settling then either drops the mark, or completes
 * the log line and the start month before dropping it. RolloverSettlementMessage turns the outcome
 * into the text the user sees.
 */
#include "core/storage/rollover_mark.h"

#include "core/storage/app_state.h"
#include "core/storage/change_log.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/folder_mark.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_image.h"
#include "core/storage/paths.h"
#include "core/storage/shared_settings_change.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>

namespace {

// The values are, in order: from, to, copyName, digest, itemCount, when, pcName. The reader and
// WriteRolloverMark must keep this same order, and any values past the seventh are ignored.
constexpr int MarkLines = 7;
// The log's tail searched for the rollover's line: far more than the lines written after it
// while the mark stood (none: every writer settles first).
constexpr qint64 LogTailBytes = 256 * 1024;

QString markPath(const QString& dataFolder)
{
    return dataFolder + DataFileName::RolloverMark;
}

// The log line is recognised by this exact text, so RolloverLogFacts and logHasRollover must build
// it the same way.
QString copyFact(const RolloverMark& mark)
{
    return QStringLiteral("控え: ") + mark.copyName;
}

// True when the log's tail holds the line of this rollover.
bool logHasRollover(const ClientSetup& setup, const RolloverMark& mark)
{
    QFile log(ChangeLogPath(setup));
    // A log that cannot be opened counts as lacking the line, so settling writes one.
    if (!log.open(QIODevice::ReadOnly))
        return false;
    if (log.size() > LogTailBytes)
        log.seek(log.size() - LogTailBytes);
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const ChangeLogEntry entry = ParseChangeLogLine(line);
        // Both the operation and the copy's name must match, so the rollover line of an earlier
        // year, which names another copy, does not count.
        if (entry.operation.startsWith(ChangeOperation::YearRollover) && entry.changes.contains(copyFact(mark)))
            return true;
    }
    return false;
}

} // namespace

QByteArray LedgerDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<RolloverMark> ReadRolloverMark(const QString& dataFolder, IoResult* problem)
{
    const QString path = markPath(dataFolder);
    // When there is no mark, `problem` is left untouched, because there is nothing to settle.
    if (!MarkExists(path))
        return std::nullopt;
    const std::optional<QStringList> values = ReadMarkValues(path);
    if (!values || values->size() < MarkLines) {
        if (problem)
            *problem = IoResult::failure(path, EBADMSG, QStringLiteral("the rollover mark cannot be read"));
        return std::nullopt;
    }
    const RolloverMark mark{values->at(0), values->at(1), values->at(2), values->at(3).toLatin1(),
                            values->at(4).toInt(), values->at(5), values->at(6)};
    // A hex SHA-256 is 64 characters long. An empty target month would otherwise be stored as the
    // new start month.
    if (mark.digest.size() != 64 || mark.to.isEmpty()) {
        if (problem)
            *problem = IoResult::failure(path, EBADMSG, QStringLiteral("the rollover mark is damaged"));
        return std::nullopt;
    }
    return mark;
}

IoResult WriteRolloverMark(const QString& dataFolder, const RolloverMark& mark)
{
    return WriteMarkValues(markPath(dataFolder), {mark.from, mark.to, mark.copyName, QString::fromLatin1(mark.digest),
                                                  QString::number(mark.itemCount), mark.when, mark.pcName});
}

IoResult RemoveRolloverMark(const QString& dataFolder)
{
    return RemoveMark(markPath(dataFolder));
}

QStringList RolloverLogFacts(const RolloverMark& mark)
{
    return {mark.from + QStringLiteral(" → ") + mark.to, copyFact(mark)};
}

RolloverSettlement SettleHalfDoneRollover(Dialogs& dialogs, AppState& state)
{
    RolloverSettlement settlement;
    IoResult problem;
    const std::optional<RolloverMark> mark = ReadRolloverMark(state.setup.DataFolder, &problem);
    // `problem` is set only for a mark that exists but cannot be read. It is returned in io with
    // kind None, which blocks writing until the mark is settled.
    if (!problem) {
        settlement.io = problem;
        return settlement;
    }
    if (!mark)
        return settlement;
    settlement.mark = *mark;

    LedgerImage ledger;
    if (const IoResult read = ReadLedgerImage(LedgerPath(state.setup), ledger); !read) {
        settlement.io = read;
        return settlement;
    }
    // For example, a crash after the mark was written but before the ledger was replaced leaves
    // the old ledger, and its digest differs from the mark's.
    if (LedgerDigest(ledger.bytes) != mark->digest) {
        // The ledger was never replaced: the rollover did not happen.
        settlement.kind = RolloverSettlement::Kind::Undone;
        settlement.io = RemoveRolloverMark(state.setup.DataFolder);
        return settlement;
    }
    // The ledger is the rolled-over one: complete the log line and the start month.
    settlement.kind = RolloverSettlement::Kind::Finished;
    // Settling can run again after a crash that came after the log line was written, so the line
    // is written only when the log's tail lacks it.
    if (!logHasRollover(state.setup, *mark)) {
        ChangeLog log(state, ChangeOperation::YearRollover);
        log.addSummary(QStringList{QStringLiteral("件数: %1").arg(ledger.count)} + RolloverLogFacts(*mark));
        (void)log.write(); // the log follows the data; a failed line does not block the year
    }
    // If the month cannot be stored, the mark stays, and the next client that takes the lock
    // settles it again, writing the same month.
    if (const IoResult month = ChangeSharedSettings(dialogs, state.setup, {{SharedLine::StartMonth, mark->to}});
        !month) {
        settlement.io = month;
        return settlement;
    }
    // The mark is removed last, only after both the log and the start month agree with the
    // rollover.
    settlement.io = RemoveRolloverMark(state.setup.DataFolder);
    return settlement;
}

QString RolloverSettlementMessage(const RolloverSettlement& settlement)
{
    if (!settlement.io) {
        // An unreadable mark leaves `mark` empty, so the months are left out of the text.
        QString text = QStringLiteral("　途中で中断された年度更新");
        if (!settlement.mark.to.isEmpty())
            text += QStringLiteral("（%1 から %2）").arg(settlement.mark.from, settlement.mark.to);
        return text + QStringLiteral("を完了できませんでした。") + u'\r' + QStringLiteral("　")
            + DescribeFileError(ClassifyFileError(settlement.io.errorCode, settlement.io.path)) + u'\r'
            + QStringLiteral("　") + settlement.io.path + u'\r'
            + QStringLiteral("　完了するまで台帳への登録はできません。");
    }
    switch (settlement.kind) {
    case RolloverSettlement::Kind::None:
        return QString();
    case RolloverSettlement::Kind::Finished:
        return QStringLiteral("　途中で中断されていた年度更新（%1 から %2）を完了しました。").arg(settlement.mark.from, settlement.mark.to)
            + u'\r' + QStringLiteral("　在庫管理開始年月: ") + settlement.mark.to;
    case RolloverSettlement::Kind::Undone:
        return QStringLiteral("　途中で中断されていた年度更新（%1 から %2）は台帳に反映されていなかったため、取り消しました。")
                   .arg(settlement.mark.from, settlement.mark.to)
            + u'\r' + QStringLiteral("　台帳と在庫管理開始年月は元のままです。");
    }
    return QString();
}
