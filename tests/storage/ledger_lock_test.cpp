#include "core/storage/file_lock.h"
#include "core/storage/ledger_lock.h"

#include "core/storage/file_error.h"
#include "core/storage/held_leases.h"
#include "core/storage/item_record.h"
#include "core/storage/lease_clock.h"
#include "core/storage/ledger_file.h"
#include "core/storage/paths.h"
#include "core/storage/safe_file.h"
#include "support/temp_client_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

// A client that ended between creating the lock and writing its owner leaves an empty lock folder
// (an earlier version: an empty lock file); it must not keep the other clients out until the stale
// time.
TEST(LedgerLock, AnEmptyLockLeftByAnEndedClientIsTakenOver)
{
    for (const bool folder : {true, false}) {
        TempClient client;
        const QString path = client.dataFolder() + DataFileName::LedgerLock;
        if (folder)
            ASSERT_TRUE(QDir().mkdir(path));
        else
            TempClient::writeBytes(path, QByteArray());

        LedgerLock lock(client.dialogs, client.state);
        const IoResult taken = lock.take();

        ASSERT_TRUE(taken.ok) << taken.detail.toStdString();
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_GT(QFile(FileLock::ownerFileOf(path)).size(), 0); // now holds this process's lock information
    }
}

// Other clients take over a lock whose owner file has not changed for the stale time: a holder
// that works longer (the data transfer) keeps its time fresh, and its owner details.
TEST(LedgerLock, KeepAliveRefreshesTheLockFilesTimeAndKeepsItsOwner)
{
    TempClient client;
    const QString path = FileLock::ownerFileOf(client.dataFolder() + DataFileName::LedgerLock);
    LedgerLock lock(client.dialogs, client.state);
    ASSERT_TRUE(lock.take().ok);
    const QByteArray owner = TempClient::readBytes(path);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
    }
    lock.keepAlive();

    EXPECT_LT(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()), 10);
    EXPECT_EQ(TempClient::readBytes(path), owner);
}

namespace {

// The owner lines of a lock; `machine` is the running machine's id (RunningMachineId) of the
// holder, empty for the lines of an earlier version.
QByteArray lockContents(qint64 pid, const QString& host, const QByteArray& machine = RunningMachineId())
{
    return QByteArray::number(pid) + "\ntev\n" + host.toUtf8() + "\n0123abcd\n" + machine + "\n\n";
}

} // namespace

// A holder keeps its lock file fresh by itself, however long it works: the waiters of other hosts
// judge a lock by whether its file changes.
TEST(FileLockTest, AHolderKeepsItsLockFileFreshWithoutBeingAsked)
{
    TempClient client;
    const QString lockPath = client.dataFolder() + DataFileName::LedgerLock;
    const QString path = FileLock::ownerFileOf(lockPath);
    FileLock lock(lockPath, QStringLiteral("the ledger lock"));
    ASSERT_TRUE(lock.take().ok);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
    }
    QThread::msleep(FileLock::RefreshMs + 700);
    EXPECT_LT(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()), 10);
    lock.release();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}

// A lock left by a process of this host that has ended is taken over at once, in the folder form
// and in the plain file of an earlier version; one of another host that stays unchanged is taken
// over after the stale time, and says whose it was.
TEST(FileLockTest, LocksOfEndedProcessesAndDeadHostsAreTakenOver)
{
    TempClient client;
    const QString path = client.dataFolder() + DataFileName::LedgerLock;
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 endedPid = ended.processId() ? ended.processId() : 999999;
    for (const bool folder : {true, false}) {
        if (folder) {
            ASSERT_TRUE(QDir().mkdir(path));
            TempClient::writeBytes(FileLock::ownerFileOf(path), lockContents(endedPid, QSysInfo::machineHostName()));
        } else {
            TempClient::writeBytes(path, lockContents(endedPid, QSysInfo::machineHostName()));
        }
        FileLock lock(path, QStringLiteral("the ledger lock"));
        QElapsedTimer took;
        took.start();
        ASSERT_TRUE(lock.take().ok) << folder;
        EXPECT_LT(took.elapsed(), 2000);
    }

    ASSERT_TRUE(QDir().mkdir(path));
    TempClient::writeBytes(FileLock::ownerFileOf(path), lockContents(4242, QStringLiteral("other-pc"), "other-machine"));
    FileLock lock(path, QStringLiteral("the ledger lock"));
    QElapsedTimer took;
    took.start();
    const IoResult taken = lock.take();
    ASSERT_TRUE(taken.ok) << taken.detail.toStdString();
    EXPECT_GE(took.elapsed(), FileLock::StaleMs);
    EXPECT_EQ(lock.takenOverFrom(), QStringLiteral("other-pc (4242)"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".takeover")));
    EXPECT_NE(TempClient::readBytes(FileLock::ownerFileOf(path)), lockContents(4242, QStringLiteral("other-pc"), "other-machine"));
}

// Taking over a lock left behind tells the user whose it was, without waiting for an answer; a
// free lock says nothing.
TEST(LedgerLock, ALockTakenOverIsToldWithItsOwner)
{
    TempClient client;
    const QString path = client.dataFolder() + DataFileName::LedgerLock;
    {
        LedgerLock free(client.dialogs, client.state);
        ASSERT_TRUE(free.take().ok);
    }
    EXPECT_TRUE(client.dialogs.shown().isEmpty());

    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 endedPid = ended.processId() ? ended.processId() : 999999;
    ASSERT_TRUE(QDir().mkdir(path));
    TempClient::writeBytes(FileLock::ownerFileOf(path), lockContents(endedPid, QSysInfo::machineHostName()));
    LedgerLock lock(client.dialogs, client.state);
    ASSERT_TRUE(lock.take().ok);
    const QString owner = QStringLiteral("%1 (%2)").arg(QSysInfo::machineHostName()).arg(endedPid);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].text, LockTakenOverNotice(QStringLiteral("台帳"), owner));
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(owner));
}

// "This machine" is the running machine, not its host name: a lock of a cloned image or a
// container with the same host name, whose process this machine cannot see, is not taken for
// one of an ended process here (it is waited for like any other client's).
TEST(FileLockTest, ALockOfAnotherMachineWithTheSameHostNameIsNotTakenOverAtOnce)
{
    TempClient client;
    const QString path = client.dataFolder() + DataFileName::LedgerLock;
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 endedPid = ended.processId() ? ended.processId() : 999999;
    for (const QByteArray& machine : {QByteArray("another-boot/pid:[1]"), QByteArray()}) {
        ASSERT_TRUE(QDir().mkdir(path));
        const QByteArray other = lockContents(endedPid, QSysInfo::machineHostName(), machine);
        TempClient::writeBytes(FileLock::ownerFileOf(path), other);
        FileLock lock(path, QStringLiteral("the ledger lock"));
        IoResult taken;
        std::thread waiter([&] { taken = lock.take(); });
        QThread::msleep(2500);
        EXPECT_EQ(TempClient::readBytes(FileLock::ownerFileOf(path)), other) << machine.constData();
        // The other machine's client releases its lock: the waiter gets it then.
        QFile::remove(FileLock::ownerFileOf(path));
        QDir().rmdir(path);
        waiter.join();
        EXPECT_TRUE(taken.ok);
        EXPECT_TRUE(lock.takenOverFrom().isEmpty());
        lock.release();
    }
}

// A holder whose lock another client took over (after it stood still) makes nothing visible any
// more: a replacement, an append and a record written in place are refused with ENOLCK and change
// nothing, and its refresher leaves the new holder's owner file alone.
TEST(FileLockTest, AHolderWhoseLockWasTakenOverWritesNothing)
{
    TempClient client;
    WriteTestLedger(client.ledgerPath(), 3);
    const QString lockPath = client.dataFolder() + DataFileName::LedgerLock;
    const QString settings = client.dataFolder() + QStringLiteral("Mb在庫品02.dat");
    TempClient::writeBytes(settings, "\"old\"\r\n");
    LedgerLock lock(client.dialogs, client.state);
    ASSERT_TRUE(lock.take().ok);
    ASSERT_TRUE(OpenLedger(client.state).ok);
    EXPECT_TRUE(HeldLeases::confirm(settings).ok);

    // Another client took the lock over: its own owner lines, an old time.
    const QByteArray other = lockContents(4242, QStringLiteral("other-pc"), "other-machine");
    TempClient::writeBytes(FileLock::ownerFileOf(lockPath), other);
    {
        QFile file(FileLock::ownerFileOf(lockPath));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const QByteArray ledgerBefore = TempClient::readBytes(client.ledgerPath());

    const IoResult replaced = WriteFileAtomically(settings, "\"new\"\r\n");
    EXPECT_EQ(replaced.errorCode, ENOLCK);
    EXPECT_EQ(TempClient::readBytes(settings), QByteArray("\"old\"\r\n"));
    ItemRecord item;
    item.setText(ItemField::Number, QStringLiteral("X"));
    EXPECT_EQ(WriteRecord(client.state, 1, item).errorCode, ENOLCK);
    CloseLedger(client.state.ledger);
    lock.release();
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledgerBefore);
    EXPECT_EQ(DescribeFileError(ClassifyFileError(ENOLCK)), LockLostText());

    // The lock folder is the other client's: released as it is, its time not touched.
    QThread::msleep(FileLock::RefreshMs + 500);
    EXPECT_EQ(TempClient::readBytes(FileLock::ownerFileOf(lockPath)), other);
    EXPECT_GT(QFileInfo(FileLock::ownerFileOf(lockPath)).lastModified().secsTo(QDateTime::currentDateTime()), 30);
}
