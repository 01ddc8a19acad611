/*
 * Runs worker programs under a preloaded fault-injection library and judges what they leave in a
 * data folder. A test takes a snapshot of the folder (relative path to bytes) before and after a
 * clean run, then repeats the operation under a fault at calls chosen by SampleCalls. It compares
 * the resulting folder with both states through CompareWithStates and DifferingFiles.
 * CheckFreshStart then reopens the folder the way a start does and asks tev-cli to verify it. The
 * worker reports how many watched calls it made through a count file whose path is passed in the
 * environment.
 */
#include "support/fault_harness_support.h"

#include "core/storage/app_state.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/paths.h"
#include "core/storage/scripted_dialogs.h"
#include "core/storage/settings_files.h"
#include "core/storage/settings_lines.h"
#include "core/storage/vocabulary.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

FolderSnapshot TakeSnapshot(const QString& folder)
{
    FolderSnapshot snapshot;
    const QDir root(folder);
    // Hidden and system files are included and subdirectories are walked, so lock directories and
    // temporary files show up in the snapshot too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        snapshot.insert(root.relativeFilePath(path), TempClient::readBytes(path));
    }
    return snapshot;
}

void CopyFolder(const QString& from, const QString& folder)
{
    // Whatever was in the target is removed first, so the copy holds exactly the files of `from`
    // and nothing left over from an earlier run.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = folder + u'/' + source.relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

WorkerRun RunFaultWorker(const QString& folder, const QString& operation, FaultMode mode, long at,
                         const QString& errnoName, const QStringList& extra)
{
    return RunWatchedWorker(QStringLiteral("tev-fault-op-worker"), folder, QStringList{folder, operation} + extra, mode,
                            at, errnoName);
}

WorkerRun RunWatchedWorker(const QString& program, const QString& watched, const QStringList& args, FaultMode mode,
                           long at, const QString& errnoName)
{
    // The count file lives in its own temporary directory, which is removed when this function
    // returns, after the count has been read.
    QTemporaryDir countDir;
    const QString countFile = countDir.path() + QStringLiteral("/calls");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child does not inherit TEV_CLIENT_FOLDER from the test's environment.
    env.remove(QStringLiteral("TEV_CLIENT_FOLDER"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TEV_FAULT_LIBRARY));
    // A sanitizer build wants its runtime first; the layer only wraps libc calls.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
    env.insert(QStringLiteral("TEV_FAULT_DIR"), watched);
    env.insert(QStringLiteral("TEV_FAULT_COUNT_FILE"), countFile);
    // Only one mode's variable is set; with FaultMode::Count none is set and the run only counts
    // calls.
    if (mode == FaultMode::Kill)
        env.insert(QStringLiteral("TEV_FAULT_KILL_AT"), QString::number(at));
    if (mode == FaultMode::DiskFull)
        env.insert(QStringLiteral("TEV_FAULT_DISK_FULL_AT"), QString::number(at));
    if (mode == FaultMode::LostLookups)
        env.insert(QStringLiteral("TEV_FAULT_LOSE_LOOKUP_EVERY"), QString::number(at));
    if (mode == FaultMode::LostServer)
        env.insert(QStringLiteral("TEV_FAULT_LOSE_SERVER_MS"), QString::number(at));
    if (mode == FaultMode::Fail) {
        env.insert(QStringLiteral("TEV_FAULT_FAIL_AT"), QString::number(at));
        env.insert(QStringLiteral("TEV_FAULT_ERRNO"), errnoName);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TEV_BIN_DIR "/") + program, args);
    WorkerRun run;
    // On a timeout the run is returned with killed false, exitCode -1 and calls -1, and only `out`
    // says what happened.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.out = QStringLiteral("(the worker did not finish)");
        return run;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // A crash or kill leaves exitCode and calls at -1; callers tell this case apart by `killed`.
    if (process.exitStatus() != QProcess::NormalExit) {
        run.killed = true;
        return run;
    }
    run.exitCode = process.exitCode();
    const QByteArray counted = TempClient::readBytes(countFile).trimmed();
    // An empty count file gives -1.
    run.calls = counted.isEmpty() ? -1 : counted.toLong();
    return run;
}

QList<long> SampleCalls(long total, int limit)
{
    QList<long> calls;
    // With few calls every one is tried: total 3 and limit 5 give 1, 2, 3.
    if (total <= limit) {
        for (long n = 1; n <= total; ++n)
            calls.append(n);
        return calls;
    }
    for (int k = 0; k < limit; ++k) {
        // Spreads `limit` points evenly from 1 to total with integer division: total 10 and limit
        // 4 give 1, 4, 7 and 10. The check below keeps only distinct numbers.
        const long n = 1 + (total - 1) * k / (limit - 1);
        if (calls.isEmpty() || calls.back() != n)
            calls.append(n);
    }
    return calls;
}

bool IsHarmlessLeftover(const QString& relativePath, const FolderSnapshot& before, const FolderSnapshot& after)
{
    static const QRegularExpression lock(QStringLiteral("^Ma在庫品(基礎)?\\.lck(/owner|\\.takeover)?$"));
    if (lock.match(relativePath).hasMatch() || relativePath == QStringLiteral("Ma在庫品仮.dat"))
        return true;
    // A name followed by a dot and six letters or digits, for example "X.dat.a1B2c3" beside
    // "X.dat".
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = temporary.match(relativePath);
    // The temporary file of a replacement whose removal the disk refused too: of a data file,
    // or of the rollover's working copy, which exists only while the rollover runs.
    return match.hasMatch()
        && (before.contains(match.captured(1)) || after.contains(match.captured(1))
            || match.captured(1) == QStringLiteral("Ma在庫品年度更新中.dat"));
}

QStringList CompareWithStates(const FolderSnapshot& now, const FolderSnapshot& before, const FolderSnapshot& after)
{
    QStringList problems;
    // The union of names across all three snapshots, so a file that appears or vanishes in any of
    // them is examined.
    QStringList names = before.keys() + after.keys() + now.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        const bool inNow = now.contains(name);
        const bool inBefore = before.contains(name);
        const bool inAfter = after.contains(name);
        // A file that neither state has may only be one of the leftovers a killed writer is
        // allowed to leave.
        if (!inBefore && !inAfter) {
            if (!IsHarmlessLeftover(name, before, after))
                problems.append(name + QStringLiteral(": left behind"));
            continue;
        }
        if (!inNow) {
            // A missing file is wrong only when both states have it; if one state lacks it,
            // missing matches that state.
            if (inBefore && inAfter)
                problems.append(name + QStringLiteral(": missing"));
            continue;
        }
        const QByteArray& bytes = now[name];
        if (name == DataFileName::ChangeLog) {
            // The change log only grows, by whole lines that carry the time of their run: the old
            // content, then complete lines or nothing.
            const QByteArray old = inBefore ? before[name] : QByteArray();
            // A log shorter than the old one fails startsWith. A longer one must end on CRLF, so a
            // line cut off by the fault is reported. Equal length passes only if nothing changed.
            if (!bytes.startsWith(old) || (bytes.size() > old.size() && !bytes.endsWith("\r\n")))
                problems.append(name + QStringLiteral(": not the old log followed by whole lines (%1 bytes)").arg(bytes.size()));
            continue;
        }
        // Every other file must match one state byte for byte; a mix of old and new bytes is
        // reported.
        if (!(inBefore && bytes == before[name]) && !(inAfter && bytes == after[name]))
            problems.append(name + QStringLiteral(": neither the old nor the new content (%1 bytes)").arg(bytes.size()));
    }
    return problems;
}

QStringList DifferingFiles(const FolderSnapshot& now, const FolderSnapshot& state, const QStringList& paths)
{
    QStringList differing;
    for (const QString& path : paths)
        if (now.value(path) != state.value(path) || now.contains(path) != state.contains(path))
            differing.append(path);
    return differing;
}

QString SettleAsAStartDoes(Dialogs& dialogs, AppState& state)
{
    // Returns the path and detail of the failed I/O when settlement did not succeed, and an empty
    // string when it did.
    if (const RolloverSettlement settled = SettleHalfDoneRolloverNow(dialogs, state); !settled.io)
        return QStringLiteral("a half-done rollover cannot be settled: ") + settled.io.path + u' ' + settled.io.detail;
    return QString();
}

QString SettleAsAStartDoes(const QString& folder)
{
    ScriptedDialogs dialogs;
    AppState state;
    state.setup.ClientFolder = NormaliseFolder(folder);
    state.suppressRecovery = true;
    // The client settings must be read first, because the data folder comes from their DataFolder
    // line, and the shared settings are read from that folder.
    ReadClientSettings(state.setup);
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    ReadSharedSettings(state.setup);
    return SettleAsAStartDoes(dialogs, state);
}

QString CheckFreshStart(const QString& folder)
{
    ScriptedDialogs dialogs;
    AppState state;
    state.setup.ClientFolder = NormaliseFolder(folder);
    state.suppressRecovery = true;
    // Each step stops at its first failure, so the message names the earliest part of a start that
    // did not work.
    if (!ReadClientSettings(state.setup))
        return QStringLiteral("the client settings cannot be read");
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    if (!ReadSharedSettings(state.setup))
        return QStringLiteral("the shared settings cannot be read");
    if (const QString settled = SettleAsAStartDoes(dialogs, state); !settled.isEmpty())
        return settled;
    if (!ReadVocabularyLists(state))
        return QStringLiteral("the word lists cannot be read");
    {
        // The block ends the LedgerCloser given state.ledger before tev-cli is started on the same
        // folder.
        LedgerCloser closer(state.ledger);
        if (!OpenLedger(state))
            return QStringLiteral("the ledger cannot be opened");
    }
    QProcess verify;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TEV_CLIENT_FOLDER"));
    verify.setProcessEnvironment(env);
    verify.start(QStringLiteral(TEV_BIN_DIR "/tev-cli"), {QStringLiteral("--client-folder"), folder, QStringLiteral("verify")});
    if (!verify.waitForFinished(60000))
        return QStringLiteral("tev-cli verify did not finish");
    const QString out = QString::fromUtf8(verify.readAllStandardOutput()).trimmed();
    // A run counts as ok only with a normal exit, exit code 0 and exactly "ok" on standard output;
    // otherwise both output channels are returned.
    if (verify.exitStatus() != QProcess::NormalExit || verify.exitCode() != 0 || out != QStringLiteral("ok"))
        return QStringLiteral("tev-cli verify: ") + out + u' ' + QString::fromUtf8(verify.readAllStandardError());
    return QString();
}
