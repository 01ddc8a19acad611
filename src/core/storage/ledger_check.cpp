/*
 * Reads a data folder's files without changing them and turns what is wrong into lines of text.
 * CheckLedgerFile walks the ledger in blocks of whole records and hands each record to
 * checkRecord, which counts every damage but keeps only the first `limit` of each kind.
 * LedgerCheck::problems then renders the read error, tail, capacity and those listings.
 * CheckSettingsFile does the same for one settings file through VisitSettingsDamage.
 * CheckDataFiles checks the data folder first, and only a usable folder lets the ledger and shared
 * settings be checked.
 */
#include "core/storage/ledger_check.h"

#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/folder_check.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"
#include "core/storage/platform_file.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/settings_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <vector>

namespace {

constexpr qint64 RecordLength = ItemRecord::Length;
// One read covers 4096 records, 4096 × 926 = 3,792,896 bytes, so the buffer is allocated once at
// that size for the whole check.
constexpr int BlockRecords = 4096;

// Bad ends and bad fields are kept in separate lists, each capped at check.limit entries, while
// their counts grow without a cap; problems() uses the difference for its "and N more" line. A
// BadEnd damage carries no field, so it returns before reaching the field listing.
void checkRecord(LedgerCheck& check, int recordNo, const char* data)
{
    VisitRecordDamage(data, [&](const RecordDamage& damage) {
        if (damage.kind == RecordDamage::Kind::BadEnd) {
            if (check.badEnds.size() < check.limit)
                check.badEnds.append(recordNo);
            ++check.badEndCount;
            return;
        }
        if (check.badFields.size() < check.limit)
            check.badFields.append({recordNo, damage.field, damage.kind});
        ++check.badFieldCount;
    });
}

// Why a file could not be opened for the check.
QString whyUnreadable(const IoResult& opened)
{
    if (opened.errorCode == ELOOP)
        return QStringLiteral("it is a symbolic link, which the program never follows");
    if (opened.errorCode == EISDIR)
        return QStringLiteral("it is a folder");
    return opened.detail;
}

QString moreLine(int more, const QString& what)
{
    return QStringLiteral("... and %1 more %2").arg(more).arg(what);
}

} // namespace

LedgerCheck CheckLedgerFile(const QString& path, int limit)
{
    LedgerCheck check;
    check.limit = limit;
    const QFileInfo info(path);
    // A symbolic link counts as existing even when it points nowhere, so a link in the ledger's
    // place goes on to the no-follow open and is reported as unreadable (ELOOP) instead of being
    // passed over as a missing file.
    check.exists = info.exists() || info.isSymLink();
    if (!check.exists)
        return check;
    QFile file;
    if (const IoResult opened = OpenFileNoFollow(file, path, QIODevice::ReadOnly); !opened) {
        check.readError = whyUnreadable(opened);
        return check;
    }
    check.length = file.size();
    check.wholeRecords = check.length / RecordLength;
    check.tailBytes = check.length % RecordLength;

    std::vector<char> block(static_cast<size_t>(BlockRecords) * RecordLength);
    // Records are numbered from 1 and read one after another without seeking; the tail bytes are
    // never read. With 5000 whole records the first pass takes 1..4096 and the second wants 5000 −
    // 4097 + 1 = 904.
    for (qint64 first = 1; first <= check.wholeRecords; first += BlockRecords) {
        const qint64 wanted = std::min<qint64>(BlockRecords, check.wholeRecords - first + 1);
        const qint64 got = file.read(block.data(), wanted * RecordLength);
        // A short read stops the check at once; damage found in earlier blocks stays in `check`,
        // so problems() lists it after the read error.
        if (got != wanted * RecordLength) {
            check.readError = file.errorString();
            return check;
        }
        for (qint64 k = 0; k < wanted; ++k)
            checkRecord(check, static_cast<int>(first + k), block.data() + k * RecordLength);
    }
    return check;
}

QStringList LedgerCheck::problems() const
{
    QStringList lines;
    if (!readError.isEmpty())
        lines.append(QStringLiteral("ledger: cannot be read: %1").arg(readError));
    // Example: a file of 3 × 926 + 463 = 3241 bytes gives (3241 + 463) / 926 = 4 records, so the
    // tail is counted as record 4; with 462 tail bytes the count stays 3 and the tail is ignored.
    if (tailBytes != 0) {
        // The record count rounds the length, so a tail of half a record or more counts as a record.
        const bool counted = RecordCountForLength(length) > wholeRecords;
        lines.append(QStringLiteral("ledger: damaged tail of %1 bytes after record %2 (%3)")
                         .arg(tailBytes)
                         .arg(wholeRecords)
                         .arg(counted ? QStringLiteral("counted as record %1").arg(wholeRecords + 1)
                                      : QStringLiteral("ignored")));
    }
    // Records past LedgerFiles::MaxRecords are still checked above; this line only tells that they
    // lie beyond the capacity.
    if (wholeRecords > LedgerFiles::MaxRecords) {
        lines.append(QStringLiteral("ledger: %1 records, more than the capacity of %2; the rest are ignored")
                         .arg(wholeRecords)
                         .arg(LedgerFiles::MaxRecords));
    }
    for (int n : badEnds)
        lines.append(QStringLiteral("record %1: record end is not CR LF").arg(n));
    // badEnds holds at most `limit` numbers, so the remainder here is the bad ends not listed:
    // with a limit of 20 and 25 bad ends the last line reads "... and 5 more records whose end is
    // not CR LF".
    if (badEndCount > badEnds.size())
        lines.append(moreLine(badEndCount - static_cast<int>(badEnds.size()),
                              QStringLiteral("records whose end is not CR LF")));
    for (const BadField& bad : badFields)
        lines.append(QStringLiteral("record %1: %2 %3")
                         .arg(bad.recordNo)
                         .arg(bad.field.name(), bad.kind == RecordDamage::Kind::TextAfterNul
                                                    ? QStringLiteral("hides text behind a NUL byte")
                                                    : QStringLiteral("is not valid cp932")));
    if (badFieldCount > badFields.size())
        lines.append(moreLine(badFieldCount - static_cast<int>(badFields.size()),
                              QStringLiteral("fields that are not valid cp932 or hide text behind a NUL byte")));
    return lines;
}

QStringList CheckSettingsFile(const QString& path, const QString& label, int limit)
{
    QStringList problems;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {QStringLiteral("%1: missing: %2").arg(label, path)};
    QFile file;
    if (const IoResult opened = OpenFileNoFollow(file, path, QIODevice::ReadOnly); !opened) {
        return {QStringLiteral("%1: cannot be read: %2").arg(label, whyUnreadable(opened))};
    }
    const QByteArray bytes = file.readAll();

    QStringList lineProblems;
    int lineProblemCount = 0;
    // A wrong line count goes straight into `problems` and is never capped, so it comes before
    // every line problem in the result; the per-line problems are capped at `limit` like the
    // ledger listings.
    VisitSettingsDamage(bytes, [&](const SettingsDamage& damage) {
        if (damage.kind == SettingsDamage::Kind::LineCount) {
            problems.append(QStringLiteral("%1: %2 lines, expected %3").arg(label).arg(damage.lines).arg(SettingsLineCount));
            return;
        }
        // Built once on first use and shared by every later call.
        static const QHash<SettingsDamage::Kind, QString> what = {
            {SettingsDamage::Kind::BadEnd, QStringLiteral("does not end in CR LF")},
            {SettingsDamage::Kind::NotQuoted, QStringLiteral("is not one double-quoted value")},
            {SettingsDamage::Kind::NotCp932, QStringLiteral("is not valid cp932")},
        };
        if (lineProblems.size() < limit)
            lineProblems.append(QStringLiteral("%1: line %2 %3").arg(label).arg(damage.lineNo).arg(what.value(damage.kind)));
        ++lineProblemCount;
    });
    problems += lineProblems;
    if (lineProblemCount > lineProblems.size())
        problems.append(moreLine(lineProblemCount - static_cast<int>(lineProblems.size()),
                                 QStringLiteral("line problems in the %1").arg(label)));
    return problems;
}

QStringList CheckDataFiles(const ClientSetup& setup, int limit)
{
    QStringList problems;
    // A missing ledger is created at the next open, but only inside a folder that can be used.
    const FolderCheck folder = CheckFolder(setup.DataFolder, false);
    // With an unusable folder only the folder line and the client settings, which live in the
    // client folder, are reported; the ledger, whose path is built on the data folder, and the
    // shared settings are skipped.
    if (!folder.ok()) {
        static const QHash<FolderCheck::Problem, QString> what = {
            {FolderCheck::Problem::NotSet, QStringLiteral("not set")},
            {FolderCheck::Problem::NotAbsolute, QStringLiteral("not an absolute path")},
            {FolderCheck::Problem::Missing, QStringLiteral("missing")},
            {FolderCheck::Problem::NotAFolder, QStringLiteral("not a folder")},
            {FolderCheck::Problem::NotReadable, QStringLiteral("cannot be read")},
            {FolderCheck::Problem::NotCp932, QStringLiteral("a character the code page cannot hold")},
        };
        problems.append(QStringLiteral("data folder: %1: %2").arg(what.value(folder.problem), setup.DataFolder));
        problems += CheckSettingsFile(setup.ClientFolder + SettingsFileName::Client, QStringLiteral("client settings"),
                                      limit);
        return problems;
    }
    // Lines come in the order ledger, client settings, shared settings.
    problems += CheckLedgerFile(LedgerPath(setup), limit).problems();
    problems += CheckSettingsFile(setup.ClientFolder + SettingsFileName::Client,
                                  QStringLiteral("client settings"), limit);
    problems += CheckSettingsFile(SharedSettingsPath(setup), QStringLiteral("shared settings"), limit);
    return problems;
}
