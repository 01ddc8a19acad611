// The item import run without its screen: an interactive run tells through the Dialogs it is
// given; an unattended (timed) run shows nothing through them, and what the layers below would
// have told ends up in the run's note.
#include "core/excel_import/import_run.h"

#include "core/storage/file_lock.h"
#include "core/storage/lease_clock.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"
#include "support/sheet_xml_support.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// A ledger lock left by a client that has ended; returns its owner as the notice names it.
QString leaveStaleLedgerLock(const TempClient& client)
{
    // The process exits at once, so its pid names a process that has ended. If no pid is reported,
    // 999999 is used in its place.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ended.waitForFinished();
    const qint64 pid = ended.processId() ? ended.processId() : 999999;
    const QString path = client.dataFolder() + DataFileName::LedgerLock;
    // The lock is a directory with an owner file beside it. The owner file carries the pid, this
    // machine's host name and RunningMachineId, so the lock reads as taken on this machine by a
    // process that is gone.
    QDir().mkdir(path);
    TempClient::writeBytes(FileLock::ownerFileOf(path),
                           QByteArray::number(pid) + "\ntev\n" + QSysInfo::machineHostName().toUtf8() + "\n0123abcd\n"
                               + RunningMachineId() + "\n\n");
    // This returns "host (pid)", the form LockTakenOverNotice is given as the owner.
    return QStringLiteral("%1 (%2)").arg(QSysInfo::machineHostName()).arg(pid);
}

} // namespace

TEST(ImportRun, ALockTakeOverIsToldInteractivelyAndKeptInTheNoteOfAnUnattendedRun)
{
    // Each mode gets a fresh TempClient, so dialogs, ledger and lock do not carry over from the
    // first pass to the second.
    for (const ImportRunMode mode : {ImportRunMode::Interactive, ImportRunMode::Unattended}) {
        const bool unattended = mode == ImportRunMode::Unattended;
        TempClient client;
        const QString importFolder = client.root() + QStringLiteral("/import/");
        QDir().mkpath(importFolder);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/Mb在庫品INP.xlsx"),
                                importFolder + QStringLiteral("Mb在庫品INP.xlsx")));
        client.state.setup.SharedSettings[SharedLine::ImportFolder] = importFolder;
        client.state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2026/04");
        ASSERT_TRUE(WriteSharedSettings(client.state.setup).ok);
        // The ledger is written before the stale lock is left, so the run has records to replace
        // and a lock to take over.
        WriteTestLedger(client.ledgerPath(), 10);
        const QString notice = LockTakenOverNotice(QStringLiteral("台帳"), leaveStaleLedgerLock(client));
        // With Yes as the default, the interactive pass goes on past any questions. The unattended
        // pass must show nothing even so.
        client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes); // go on past the problems the check lists

        const ImportRunResult result = RunItemImport(client.dialogs, client.state, mode, ImportRunView{});

        EXPECT_EQ(result.outcome, ImportOutcome::Done) << unattended;
        EXPECT_GT(result.written, 0) << unattended;
        // The notice lands in exactly one place: the run's note when unattended, the dialog texts
        // when interactive.
        EXPECT_EQ(result.note.contains(notice), unattended);
        EXPECT_EQ(client.dialogs.texts().contains(notice), !unattended);
        if (unattended)
            EXPECT_TRUE(client.dialogs.shown().isEmpty());
    }
}

TEST(ImportRun, AHiddenFirstSheetIsAskedAboutDefaultNoAndRefusedByAnUnattendedRun)
{
    // Each case pairs a mode and a default answer with the expected outcome. The unattended case
    // answers Yes and is still Declined, which shows the answer is not consulted.
    struct Case {
        ImportRunMode mode;
        Dialogs::Answer answer;
        ImportOutcome outcome;
    } cases[] = {
        {ImportRunMode::Interactive, Dialogs::Answer::No, ImportOutcome::Declined},
        {ImportRunMode::Interactive, Dialogs::Answer::Yes, ImportOutcome::Done},
        {ImportRunMode::Unattended, Dialogs::Answer::Yes, ImportOutcome::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        TempClient client;
        const QString importFolder = client.root() + QStringLiteral("/import/");
        QDir().mkpath(importFolder);
        // A copy of the fixture has its first visible sheet state turned to hidden in
        // workbook.xml. The inner ASSERT fails the case if no such text is found to replace.
        ASSERT_TRUE(SaveEditedWorkbook(QStringLiteral("Mb在庫品INP.xlsx"), importFolder + QStringLiteral("Mb在庫品INP.xlsx"),
                                       {{"xl/workbook.xml", [](std::string& part) {
                                             ASSERT_TRUE(ReplaceOnce(part, "state=\"visible\"", "state=\"hidden\""));
                                         }}}));
        client.state.setup.SharedSettings[SharedLine::ImportFolder] = importFolder;
        client.state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2026/04");
        ASSERT_TRUE(WriteSharedSettings(client.state.setup).ok);
        WriteTestLedger(client.ledgerPath(), 10);
        const QByteArray before = TempClient::readBytes(client.ledgerPath());
        client.dialogs.setDefaultAnswer(c.answer);

        const ImportRunResult result = RunItemImport(client.dialogs, client.state, c.mode, ImportRunView{});

        EXPECT_EQ(result.outcome, c.outcome);
        const QString line = QStringLiteral("読み込むのは先頭のシート「Sheet」ですが、このシートは非表示です");
        if (c.mode == ImportRunMode::Interactive) {
            ASSERT_FALSE(client.dialogs.shown().isEmpty());
            const auto& question = client.dialogs.shown().front();
            // The hidden-sheet question is the first dialog, and it defaults to No, so pressing
            // Enter declines the import.
            EXPECT_TRUE(question.question && question.defaultNo);
            EXPECT_TRUE(question.text.contains(line)) << question.text.toStdString();
        } else {
            EXPECT_TRUE(client.dialogs.shown().isEmpty());
            EXPECT_TRUE(result.note.contains(line) && result.note.contains(QStringLiteral("取り込みません")))
                << result.note.toStdString();
        }
        // The ledger changes exactly when the outcome is Done.
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()) == before, c.outcome != ImportOutcome::Done);
    }
}
