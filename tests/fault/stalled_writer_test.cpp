// A writer that stands still while it holds a lock (a laptop that sleeps, a paused virtual
// machine, a file server out of reach) has its lock taken over by the other clients after the
// stale time; when it goes on, it must not write over what they stored meanwhile. Each case
// stops a tev-cli command as a whole process at the step that would make its work visible, lets
// other clients move and append items during the stall, then lets it go on: it writes nothing,
// says that its lock was taken over, and fails; everything the others were told was stored is
// there.
#include "cli/cli_process_helper.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/file_lock.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/storage/settings_lines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int StallMs = 22000;
const QString Fixtures = QStringLiteral(TEV_TEST_DATA_DIR "/workbook/");
const QString LockLost = u"他の端末に引き継がれたため登録していません"_s;

struct StallCase {
    QString name;
    QStringList args;  // the command that stands still
    QString stallAt;   // TEV_FAULT_STALL
};

// 20 items P-1..P-20 (previous-year stock 10) and the three items of the daily workbook fixture.
void prepareFolder(const QString& folder)
{
    PrepareCliClientFolder(folder, u"2026/04"_s);
    const QString inp = folder + u"inp/"_s;
    QDir().mkpath(inp);
    QDir().mkpath(folder + u"M在庫資料"_s);
    QStringList shared(50);
    shared[SharedLine::StartMonth - 1] = u"2026/04"_s;
    shared[SharedLine::ImportFolder - 1] = inp;
    shared[SharedLine::StartOfUse - 1] = u"1"_s;
    TempClient::writeSettings(folder + SettingsFileName::Shared, shared);
    QFile::copy(Fixtures + u"Mb在庫品INP.xlsx"_s, inp + u"Mb在庫品INP.xlsx"_s);
    QFile::copy(Fixtures + u"Mb在庫品項目INP.xlsx"_s, inp + u"Mb在庫品項目INP.xlsx"_s);
    QFile::copy(Fixtures + u"Mb入出庫月報.xls"_s, folder + u"M在庫資料/Mb入出庫月報.xls"_s);
    QFile file(folder + DataFileName::Ledger);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QStringList numbers;
    for (int n = 20; n >= 1; --n) // not in order: a sort has something to do
        numbers << u"P-%1"_s.arg(n);
    numbers << u"A-001"_s << u"B-010"_s << u"C-100"_s;
    for (const QString& number : numbers) {
        ItemRecord record;
        record.setText(ItemField::Number, number);
        record.setText(ItemField::Name, u"部品"_s + number);
        record.setText(ItemField::PreviousStock, u"10"_s);
        record.setText(ItemField::Stock, u"10"_s);
        record.setRecordEnd();
        file.write(record.data(), ItemRecord::Length);
    }
}

QList<ItemRecord> readLedger(const QString& folder)
{
    const QByteArray bytes = TempClient::readBytes(folder + DataFileName::Ledger);
    QList<ItemRecord> records;
    for (qsizetype at = 0; at + ItemRecord::Length <= bytes.size(); at += ItemRecord::Length) {
        ItemRecord record;
        record.assignBytes(bytes.constData() + at);
        records.append(record);
    }
    return records;
}

std::unique_ptr<QProcess> startStalled(const QString& folder, const StallCase& stall, const QString& mark)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"TEV_CLIENT_FOLDER"_s);
    env.insert(u"TEV_FAULT_STALL"_s, stall.stallAt);
    env.insert(u"TEV_FAULT_STALL_MS"_s, QString::number(StallMs));
    env.insert(u"TEV_FAULT_STALL_MARK"_s, mark);
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(TEV_BIN_DIR "/tev-cli"), QStringList{u"--client-folder"_s, folder} + stall.args);
    return process;
}

// What the other clients did during the stall, as they were told.
struct Meanwhile {
    int movesAcknowledged = 0;
    int itemsAppended = 0;
    QStringList said;
};

Meanwhile writeMeanwhile(const QString& folder)
{
    Meanwhile done;
    for (int k = 0; k < 3; ++k) {
        const CliRun move = RunCliIn(folder, {u"move"_s, u"P-1"_s, u"--month"_s, u"12"_s, u"--in"_s, u"1"_s});
        done.said << move.out + move.err;
        if (move.exitCode == 0)
            ++done.movesAcknowledged;
    }
    const CliRun generate = RunCliIn(folder, {u"generate"_s, u"2"_s});
    done.said << generate.out + generate.err;
    if (generate.exitCode == 0)
        done.itemsAppended = 2;
    return done;
}

bool waitForFile(const QString& path, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path)) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

TEST(StalledWriter, WritesNothingOverWhatOthersStoredWhileItStoodStill)
{
    const QList<StallCase> cases = {
        {u"sort"_s, {u"sort"_s}, u"replace:Ma在庫品.dat"_s},
        {u"delete"_s, {u"delete"_s, u"5"_s}, u"replace:Ma在庫品.dat"_s},
        {u"import-items"_s, {u"import-items"_s}, u"replace:Ma在庫品.dat"_s},
        {u"import-monthly"_s, {u"import-monthly"_s}, u"replace:Ma在庫品.dat"_s},
        {u"rollover"_s, {u"rollover"_s, u"2027/04"_s}, u"replace:Ma在庫品.dat"_s},
        {u"move"_s, {u"move"_s, u"P-2"_s, u"--month"_s, u"12"_s, u"--in"_s, u"1000"_s}, u"record"_s},
        {u"generate"_s, {u"generate"_s, u"5"_s}, u"append"_s},
        {u"import-vocab"_s, {u"import-vocab"_s}, u"replace:Mb在庫品02.dat"_s},
    };
    QTemporaryDir root;
    struct Run {
        QString folder;
        std::unique_ptr<QProcess> stalled;
        Meanwhile meanwhile;
    };
    std::vector<Run> runs(size_t(cases.size()));
    for (qsizetype k = 0; k < cases.size(); ++k) {
        Run& run = runs[size_t(k)];
        run.folder = root.filePath(cases[k].name) + u'/';
        prepareFolder(run.folder);
        run.stalled = startStalled(run.folder, cases[k], root.filePath(cases[k].name + u".stalled"_s));
    }
    // The others start once each command stands still with its lock held; each keeps writing
    // until its lock has been taken over and its writes are acknowledged.
    std::vector<std::thread> others;
    for (qsizetype k = 0; k < cases.size(); ++k) {
        ASSERT_TRUE(waitForFile(root.filePath(cases[k].name + u".stalled"_s), 60000))
            << cases[k].name.toStdString() << ": " << runs[size_t(k)].stalled->readAll().toStdString();
        Run& run = runs[size_t(k)];
        others.emplace_back([&run] { run.meanwhile = writeMeanwhile(run.folder); });
    }
    for (std::thread& other : others)
        other.join();

    for (qsizetype k = 0; k < cases.size(); ++k) {
        const StallCase& stall = cases[k];
        Run& run = runs[size_t(k)];
        SCOPED_TRACE(stall.name.toStdString());
        ASSERT_TRUE(run.stalled->waitForFinished(StallMs + 60000));
        const QString said = QString::fromUtf8(run.stalled->readAllStandardOutput() + run.stalled->readAllStandardError());
        EXPECT_NE(run.stalled->exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(LockLost)) << said.toStdString();

        // Everything acknowledged meanwhile is there.
        EXPECT_EQ(run.meanwhile.movesAcknowledged, 3) << run.meanwhile.said.join(u'\n').toStdString();
        EXPECT_EQ(run.meanwhile.itemsAppended, 2) << run.meanwhile.said.join(u'\n').toStdString();
        const QList<ItemRecord> ledger = readLedger(run.folder);
        EXPECT_EQ(ledger.size(), 23 + run.meanwhile.itemsAppended);
        int withP1 = 0;
        for (const ItemRecord& record : ledger) {
            if (record.text(ItemField::Number) == u"P-1"_s) {
                ++withP1;
                EXPECT_EQ(record.text(ItemField::Stock), QString::number(10 + run.meanwhile.movesAcknowledged));
            }
            // The stalled correction wrote nowhere.
            EXPECT_NE(record.text(ItemField::Stock), u"1010"_s);
        }
        EXPECT_EQ(withP1, 1);
        // The workbook's first word list ("ボルト", …) was not written (the others' starts may have
        // made the missing list files empty).
        if (stall.name == u"import-vocab"_s)
            EXPECT_FALSE(Cp932::decode(TempClient::readBytes(run.folder + u"Mb在庫品02.dat"_s)).contains(u"ボルト"_s));
        const CliRun verify = RunCliIn(run.folder, {u"verify"_s});
        EXPECT_EQ(verify.exitCode, 0) << (verify.out + verify.err).toStdString();
    }
}

// A client kept waiting past the wait is told in Japanese who holds the ledger and what for.
TEST(StalledWriter, AClientKeptWaitingIsToldWhatTheHolderIsDoing)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"client"_s) + u'/';
    prepareFolder(folder);
    FileLock held(folder + DataFileName::LedgerLock, u"the ledger lock"_s, u"並替"_s);
    ASSERT_TRUE(held.take().ok);
    const CliRun generate = RunCliIn(folder, {u"generate"_s, u"1"_s});
    EXPECT_NE(generate.exitCode, 0);
    EXPECT_TRUE(generate.err.contains(u"他の端末が台帳を使用中のため追加していません"_s)) << generate.err.toStdString();
    EXPECT_TRUE(generate.err.contains(u"「並替」の処理中です"_s)) << generate.err.toStdString();
    EXPECT_EQ(readLedger(folder).size(), 23);
}

// A holder whose file server takes none of its touches of the lock (out of reach for writes) has
// no lease it can vouch for once the touches have failed for the lease time: a slow sort then
// commits nothing. The same slow sort with its touches taken commits: a live holder that works
// long keeps its lease.
TEST(StalledWriter, ASlowHolderKeepsItsLeaseOnlyWhileItsTouchesAreTaken)
{
    QTemporaryDir root;
    struct Run {
        bool touchesFail = false;
        QString folder;
        std::unique_ptr<QProcess> sort;
    };
    std::vector<Run> runs(2);
    runs[0].touchesFail = true;
    runs[1].touchesFail = false;
    for (Run& run : runs) {
        run.folder = root.filePath(run.touchesFail ? u"failing"_s : u"taken"_s) + u'/';
        prepareFolder(run.folder);
        run.sort = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"TEV_CLIENT_FOLDER"_s);
        env.insert(u"TEV_FAULT_STALL"_s, u"replace:Ma在庫品.dat"_s);
        env.insert(u"TEV_FAULT_STALL_SLEEP"_s, u"1"_s);
        env.insert(u"TEV_FAULT_STALL_MS"_s, u"12000"_s);
        if (run.touchesFail) {
            env.insert(u"LD_PRELOAD"_s, QStringLiteral(TEV_FAULT_LIBRARY));
            // A sanitizer build wants its runtime first; the layer only wraps libc calls.
            env.insert(u"ASAN_OPTIONS"_s, u"verify_asan_link_order=0:detect_leaks=0"_s);
            env.insert(u"TEV_FAULT_DIR"_s, run.folder);
            env.insert(u"TEV_FAULT_FAIL_TOUCH"_s, u"1"_s);
        }
        run.sort->setProcessEnvironment(env);
        run.sort->start(QStringLiteral(TEV_BIN_DIR "/tev-cli"), {u"--client-folder"_s, run.folder, u"sort"_s});
    }
    for (Run& run : runs) {
        SCOPED_TRACE(run.touchesFail ? "touches fail" : "touches taken");
        ASSERT_TRUE(run.sort->waitForFinished(60000));
        const QString said = QString::fromUtf8(run.sort->readAllStandardOutput() + run.sort->readAllStandardError());
        const QList<ItemRecord> ledger = readLedger(run.folder);
        ASSERT_EQ(ledger.size(), 23);
        const bool sorted = ledger.first().text(ItemField::Number) == u"A-001"_s;
        if (run.touchesFail) {
            EXPECT_NE(run.sort->exitCode(), 0) << said.toStdString();
            EXPECT_TRUE(said.contains(LockLost)) << said.toStdString();
            EXPECT_FALSE(sorted);
        } else {
            EXPECT_EQ(run.sort->exitCode(), 0) << said.toStdString();
            EXPECT_TRUE(sorted) << ledger.first().text(ItemField::Number).toStdString();
        }
    }
}
