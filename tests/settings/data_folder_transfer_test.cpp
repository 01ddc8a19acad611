// Registering a data folder, the transfer into a new one (sub-folders, verified copies, the
// messages of each failure), the return to the program folder and the recovery question.
#include "core/settings/data_folder_registration.h"
#include "core/settings/data_folder_texts.h"
#include "core/settings/data_folder_transfer.h"

#include "core/storage/field_text.h"
#include "core/storage/file_lock.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_append.h"
#include "core/storage/ledger_file.h"
#include "core/storage/moved_folder.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/shared_settings_change.h"
#include "data_folder_fixture.h"
#include "support/fault_harness_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Answer = Dialogs::Answer;

// Fixture pairing gtest with DataFolderFixture, whose client, server path and file helpers every
// test here uses; all helpers below act on that one client, so queued answers and shown dialogs
// carry across calls until dialogs().clear() runs.
class DataFolderTransferTest : public ::testing::Test, public DataFolderFixture {
protected:
    AppState& state() { return client.state; }
    ScriptedDialogs& dialogs() { return client.dialogs; }

    // Registers the server folder (Yes), as the panel's path editor does before a transfer.
    void registerServer()
    {
        // The answer is queued before the call because RegisterDataFolder takes its answer from
        // the scripted queue when it asks.
        dialogs().queueAnswer(Answer::Yes);
        // Registration must succeed, or every transfer test that follows starts from the wrong
        // folder.
        ASSERT_EQ(RegisterDataFolder(client.dialogs, state(), server).outcome, RegisterOutcome::Registered);
        // Clearing drops the registration question from shown(), so tests that count dialogs see
        // only those of the transfer.
        dialogs().clear();
    }
    // Transfer towards the server with the given answers to the transfer and the copy question.
    TransferResult transfer(Answer transferAnswer = Answer::Yes, Answer copyAnswer = Answer::Yes,
                            const TransferHooks& hooks = {})
    {
        // Answers are used in queue order: the first meets the transfer question, the second the
        // copy question; a transfer that asks more (a target already holding data) needs its
        // answers queued by the test itself.
        dialogs().queueAnswer(transferAnswer);
        dialogs().queueAnswer(copyAnswer);
        // hooks defaults to an empty TransferHooks, leaving copying and progress to
        // TransferDataFolder.
        return TransferDataFolder(client.dialogs, state(), server, hooks);
    }
    // Collects only messages, not questions, in the order shown, so a test can compare the whole
    // list of messages a call produced.
    QStringList informed() const
    {
        QStringList texts;
        for (const auto& shown : client.dialogs.shown())
            if (!shown.question)
                texts.append(shown.text);
        return texts;
    }
    // False when the server lacks the file; otherwise it compares the program folder's bytes with
    // the server's, so it fits only transfers whose source is the program folder.
    bool sameBytes(const QString& name) const
    {
        return QFile::exists(server + name)
            && TempClient::readBytes(client.clientFolder() + name) == TempClient::readBytes(server + name);
    }
    // Hidden entries count too, so a leftover hidden temp or lock file shows up; an empty list
    // means nothing was created in the target.
    QStringList serverEntries() const
    {
        return QDir(server).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The data move to a shared folder "old" first (as after an earlier transfer), and the client
    // registers the server: the old folder is the transfer's source.
    QString useSharedSource()
    {
        // old sits under the client's root, beside the program folder.
        const QString old = client.root() + QStringLiteral("/old/");
        CopyFolder(client.clientFolder(), old);
        // The client settings file is dropped from the copy so old holds only data files.
        QFile::remove(old + SettingsFileName::Client);
        // The data-folder and previous-folder lines both name old and the pending line is "1", the
        // state an earlier transfer into old leaves; DataFolder in memory is set to match the
        // file.
        state().setup.ClientSettings[ClientLine::DataFolder] = old;
        state().setup.ClientSettings[ClientLine::PreviousDataFolder] = old;
        state().setup.ClientSettings[ClientLine::TransferPending] = QStringLiteral("1");
        EXPECT_TRUE(WriteClientSettings(state().setup));
        state().setup.DataFolder = old;
        // Registering the server now makes old the folder being replaced, hence the transfer's
        // source.
        registerServer();
        return old;
    }
    // A client started anew on the same program folder, with its own answers.
    struct Restarted {
        ScriptedDialogs dialogs;
        AppState state;
    };
    // The restarted client shares the program folder but has a fresh AppState and its own queue,
    // so it knows only what the earlier client wrote to disk.
    std::unique_ptr<Restarted> restart(std::initializer_list<Answer> answers) const
    {
        auto restarted = std::make_unique<Restarted>();
        restarted->state.setup.ClientFolder = client.clientFolder();
        // endProgram is replaced by a lambda that does nothing, so a start-up that calls it comes
        // back to the test.
        restarted->state.endProgram = [] {};
        // Answers are queued before RunStartupSequence, which takes them in order as its questions
        // come.
        for (Answer answer : answers)
            restarted->dialogs.queueAnswer(answer);
        RunStartupSequence(restarted->dialogs, restarted->state);
        return restarted;
    }
    // Opens the ledger of whatever folder state names and returns its record count, or -1 when it
    // cannot be opened, so a failed open never looks like an empty ledger; LedgerCloser closes it
    // when the function returns.
    static int ledgerItems(AppState& state)
    {
        LedgerCloser closer(state.ledger);
        return OpenLedger(state) ? state.ledger.RecordCount : -1;
    }
};

// A copy that stops the program: the state a transfer killed part-way leaves.
struct Killed {};

// Each case traces typed text to its candidate: "  /srv/tev///  " loses its spaces and two of
// three trailing slashes to give "/srv/tev/", "/srv/tev" gains one, "ab" becomes "ab/", and
// anything shorter than two characters after trimming ("x", "  x  ", empty) gives an empty
// candidate.
TEST(NormaliseCandidate, TrimsAndKeepsExactlyOneTrailingSeparator)
{
    struct Case {
        QString typed;
        QString candidate;
    };
    const Case cases[] = {
        {QStringLiteral("  /srv/tev///  "), QStringLiteral("/srv/tev/")},
        {QStringLiteral("/srv/tev"), QStringLiteral("/srv/tev/")},
        {QStringLiteral("x"), QString()},
        {QStringLiteral("  x  "), QString()},
        {QString(), QString()},
        {QStringLiteral("ab"), QStringLiteral("ab/")},
    };
    // The typed text is streamed with a failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseCandidate(c.typed), c.candidate) << c.typed.toStdString();
}

// server already ends in a separator, so " " + server + "//" carries a leading space and three
// trailing separators; registration still stores server exactly.
TEST_F(DataFolderTransferTest, RegisteringAPathWithThreeTrailingSeparatorsStoresExactlyOne)
{
    dialogs().queueAnswer(Answer::Yes);
    const RegisterResult result =
        RegisterDataFolder(client.dialogs, state(), QStringLiteral(" ") + server + QStringLiteral("//"));

    EXPECT_EQ(result.outcome, RegisterOutcome::Registered);
    EXPECT_EQ(result.pathLabel, server);
    EXPECT_EQ(result.oldFolder, client.clientFolder());
    // One dialog only: the question naming the folder being left.
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().shown()[0].text, RegisterQuestion(client.clientFolder()));
    const SettingsLines file = clientFile();
    EXPECT_EQ(file[1], server);
    EXPECT_EQ(file[2], client.clientFolder());
    EXPECT_EQ(file[3], QStringLiteral("1"));
    EXPECT_EQ(state().setup.DataFolder, server);
    // The server stays empty.
    EXPECT_TRUE(serverEntries().isEmpty()); // registering copies nothing
}

// Each case is a path RegisterDataFolder refuses or one the user declines; afterwards the label,
// the client file and DataFolder must all still name the program folder.
TEST_F(DataFolderTransferTest, RefusedRegistrationsChangeNothing)
{
    struct Case {
        const char* name;
        QString typed;
        std::optional<Answer> answer;
        RegisterOutcome outcome;
        QString message;
    };
    const QString inUse = client.clientFolder();
    const Case cases[] = {
        {"one character", QStringLiteral("x"), std::nullopt, RegisterOutcome::EmptyPath, EmptyPathMessage()},
        {"same folder", inUse, Answer::Yes, RegisterOutcome::SameFolder, SameFolderMessage(inUse, inUse)},
        {"same folder spelt otherwise", inUse + QStringLiteral("/./"), Answer::Yes, RegisterOutcome::SameFolder,
         SameFolderMessage(inUse, inUse)},
        {"declined", server, Answer::No, RegisterOutcome::Declined, QString()},
        // The settings file would store another path than the one typed.
        {"double quote", server + QStringLiteral("a\"b"), std::nullopt, RegisterOutcome::UnstorablePath,
         UnstorablePathMessage(server + QStringLiteral("a\"b/"))},
        {"outside the code page", server + QStringLiteral("\U0001F600"), std::nullopt, RegisterOutcome::UnstorablePath,
         UnstorablePathMessage(server + QStringLiteral("\U0001F600/"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round so the queue and informed().last() belong to this case alone.
        dialogs().clear();
        // Cases whose answer is nullopt run with an empty queue.
        if (c.answer)
            dialogs().queueAnswer(*c.answer);
        const RegisterResult result = RegisterDataFolder(client.dialogs, state(), c.typed);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.pathLabel, inUse);
        // The declined case has no message to compare.
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(informed().isEmpty());
            EXPECT_EQ(informed().last(), c.message);
        }
        EXPECT_EQ(clientFile()[1], inUse);
        EXPECT_EQ(clientFile()[3], QStringLiteral("0"));
        EXPECT_EQ(state().setup.DataFolder, inUse);
    }
}

TEST_F(DataFolderTransferTest, TransferCopiesEverythingRegistersTheTargetAndWritesItsSharedSettings)
{
    registerServer();
    int progressSteps = 0;
    TransferHooks hooks;
    // Counts progress calls only; their arguments are ignored.
    hooks.progress = [&](int, int, const QString&) { ++progressSteps; };
    const TransferResult result = transfer(Answer::Yes, Answer::Yes, hooks);

    EXPECT_EQ(result.outcome, TransferOutcome::Transferred);
    EXPECT_EQ(result.source, client.clientFolder());
    EXPECT_TRUE(result.failedFiles.isEmpty());
    // With this fixture's data the progress hook is called 7 times.
    EXPECT_EQ(progressSteps, 7);
    for (const QString& name : copiedFiles())
        EXPECT_TRUE(sameBytes(name)) << name.toStdString();
    // A file inside a sub-folder arrives with the same bytes.
    EXPECT_TRUE(sameBytes(QStringLiteral("M在庫資料/Mb入出庫月報.xlsx")));
    // All three sub-folders exist in the target.
    for (const QString& folder : {QStringLiteral("M在庫台帳"), QStringLiteral("M在庫資料"), QStringLiteral("原本Excel")})
        EXPECT_TRUE(QFileInfo(server + folder).isDir()) << folder.toStdString();

    const SettingsLines file = clientFile();
    EXPECT_EQ(file[1], server);
    EXPECT_EQ(file[2], server);
    EXPECT_EQ(file[3], QStringLiteral("1"));
    EXPECT_TRUE(file[ClientLine::TransferTarget].isEmpty());
    EXPECT_EQ(state().setup.DataFolder, server);
    SettingsLines shared;
    // The target's shared settings carry the source's start month and captions.
    ASSERT_TRUE(ReadSettingsFile(server + SettingsFileName::Shared, shared));
    EXPECT_EQ(shared[SharedLine::StartMonth], QStringLiteral("2026/04"));
    EXPECT_EQ(shared[SharedLine::FirstCaption], QStringLiteral("見出し14"));
    // The old folder names the new one; the stop set for the copies is released in both.
    EXPECT_EQ(MovedDataFolder(client.clientFolder()), std::optional<QString>(server));
    // A file of this name in the target marks an unfinished transfer, as the killed-transfer tests
    // show; a finished one leaves none.
    EXPECT_FALSE(QFile::exists(server + QStringLiteral("Ma在庫品転送中.dat")));
    for (const SettingsLines& lines : {shared, sharedFile(client.clientFolder())}) {
        EXPECT_FALSE(ReadFlag(lines[SharedLine::StopAll]));
        EXPECT_TRUE(lines[SharedLine::StopSetBy].isEmpty());
    }
    // Exactly one message, the completion message.
    ASSERT_FALSE(informed().isEmpty());
    EXPECT_EQ(informed().last(), TransferCompleteMessage());
    EXPECT_EQ(informed().size(), 1);

    // No temporary copy or lock is left behind.
    for (const QString& entry : serverEntries())
        EXPECT_FALSE(entry.contains(QStringLiteral(".dat.")) || entry.startsWith(u'.') || entry.endsWith(QStringLiteral(".lck")))
            << entry.toStdString();

    // A second client that registers the transferred folder sees the same ledger and lists.
    TempClient second;
    // The second client starts on its own program folder, then registers the server.
    second.state.setup.ClientSettings[ClientLine::DataFolder] = second.clientFolder();
    second.dialogs.queueAnswer(Answer::Yes);
    ASSERT_EQ(RegisterDataFolder(second.dialogs, second.state, server).outcome, RegisterOutcome::Registered);
    // Through the usual calls it reads the server's shared settings, lists and ledger, seeing the
    // first client's data.
    ASSERT_TRUE(ReadSharedSettings(second.state.setup));
    ReadVocabularyLists(second.state);
    // In the fixture's data entry 2 of list 4 holds "語4b".
    EXPECT_EQ(second.state.tables.Vocabulary.entry(4, 2).word, QStringLiteral("語4b"));
    ASSERT_TRUE(OpenLedger(second.state));
    EXPECT_EQ(second.state.ledger.RecordCount, LedgerRecords);
    // Records are numbered from 1, and record n carries the number "A" followed by n.
    for (int n = 1; n <= LedgerRecords; ++n) {
        ASSERT_TRUE(ReadRecord(second.state.ledger, n));
        EXPECT_EQ(ReadRecord(second.state.ledger, n)->text(ItemField::Number), QStringLiteral("A%1").arg(n));
    }
    // Closed by hand, as no LedgerCloser guards this ledger.
    CloseLedger(second.state.ledger);
}

TEST_F(DataFolderTransferTest, TheRecipientsThePasswordAndTheChangeLogTravelWithTheData)
{
    // Each optional file gets a quoted first line followed by its own name, so every file's bytes
    // differ.
    for (const char* name : {"Mb在庫品メール.dat", "Ma在庫品認証.dat", "Ma在庫品履歴.log"})
        TempClient::writeBytes(client.clientFolder() + QString::fromUtf8(name), QByteArray("\"x\"\r\n") + name);
    registerServer();
    const TransferResult result = transfer(Answer::Yes, Answer::Yes, TransferHooks{});
    ASSERT_EQ(result.outcome, TransferOutcome::Transferred);
    EXPECT_TRUE(result.failedFiles.isEmpty());
    for (const char* name : {"Mb在庫品メール.dat", "Ma在庫品認証.dat", "Ma在庫品履歴.log"})
        EXPECT_TRUE(sameBytes(QString::fromUtf8(name))) << name;
}

TEST_F(DataFolderTransferTest, RefusedTransfersCreateAndCopyNothing)
{
    struct Case {
        const char* name;
        QString pathLabel;
        QString message;
    };
    registerServer();
    const QString source = client.clientFolder();
    // Each path is refused before any question: the program folder, an empty path, one with a
    // double quote, and a folder that does not exist.
    const Case cases[] = {
        {"program folder", source, TargetIsProgramFolderMessage(source)},
        {"empty", QString(), EmptyPathMessage()},
        {"double quote", client.root() + QStringLiteral("/a\"b/"), UnstorablePathMessage(client.root() + QStringLiteral("/a\"b/"))},
        {"missing", client.root() + QStringLiteral("/nowhere/"),
         TargetMissingMessage(client.root() + QStringLiteral("/nowhere/"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        // No answers are queued and no hooks are passed.
        const TransferResult result = TransferDataFolder(client.dialogs, state(), c.pathLabel);
        EXPECT_NE(result.outcome, TransferOutcome::Transferred);
        // A single dialog, the message, shows no question came first.
        ASSERT_EQ(dialogs().shown().size(), 1);
        EXPECT_EQ(dialogs().shown()[0].text, c.message);
        // No sub-folder appears in the source, and the missing folder is not created.
        EXPECT_FALSE(QFileInfo(source + QStringLiteral("M在庫台帳")).exists());
        EXPECT_FALSE(QFileInfo(client.root() + QStringLiteral("/nowhere")).exists());
        EXPECT_EQ(clientFile()[1], server);
        EXPECT_EQ(state().setup.DataFolder, server); // still the registered folder
    }
    // Nothing reached the server in any case.
    EXPECT_TRUE(serverEntries().isEmpty());
}

TEST_F(DataFolderTransferTest, TransferOntoItsOwnSourceIsRefused)
{
    // The data already live on the server; line 2 names it as the source too.
    state().setup.ClientSettings[ClientLine::DataFolder] = server;
    state().setup.ClientSettings[ClientLine::PreviousDataFolder] = server;
    EXPECT_TRUE(WriteClientSettings(state().setup));
    state().setup.DataFolder = server;
    const TransferResult result = TransferDataFolder(client.dialogs, state(), server + QStringLiteral("/"));

    EXPECT_EQ(result.outcome, TransferOutcome::RefusedSameAsSource);
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().shown()[0].text, TargetIsSourceMessage(server, server));
    EXPECT_TRUE(serverEntries().isEmpty());
}

TEST_F(DataFolderTransferTest, AnExistingSubFolderIsUsedAndTheMissingOnesAreCreated)
{
    // A sub-folder already in the target is used as it is; the other two are created.
    QDir().mkdir(server + QStringLiteral("M在庫台帳"));
    registerServer();
    const TransferResult result = transfer();

    EXPECT_EQ(result.outcome, TransferOutcome::Transferred);
    EXPECT_TRUE(QFileInfo(server + QStringLiteral("M在庫資料")).isDir());
    EXPECT_TRUE(QFileInfo(server + QStringLiteral("原本Excel")).isDir());
    for (const QString& name : copiedFiles())
        EXPECT_TRUE(sameBytes(name)) << name.toStdString();
    EXPECT_TRUE(sameBytes(QStringLiteral("M在庫資料/Mb入出庫月報.xlsx")));
    EXPECT_EQ(informed(), QStringList{TransferCompleteMessage()});
}

TEST_F(DataFolderTransferTest, ASourceWithoutTheOptionalFilesTransfersCompletely)
{
    // No daily in/out workbook, change log, mail addresses or password were ever made.
    QDir(client.clientFolder() + QStringLiteral("M在庫資料")).removeRecursively();
    registerServer();
    const TransferResult result = transfer();

    EXPECT_EQ(result.outcome, TransferOutcome::Transferred);
    EXPECT_TRUE(result.failedFiles.isEmpty());
    EXPECT_EQ(informed(), QStringList{TransferCompleteMessage()});
    // No daily workbook appears in the target when the source had none.
    EXPECT_FALSE(QFile::exists(dailyWorkbook(server)));
    EXPECT_EQ(clientFile()[1], server);
}

TEST_F(DataFolderTransferTest, AMissingListFileKeepsTheClientOnTheSourceAndPlacesNothing)
{
    // List file 4 is removed from the source so its copy fails.
    QFile::remove(client.clientFolder() + listFile(4));
    // The source's shared settings bytes are kept to show they end as they began, stop lines
    // included.
    const QByteArray sourceSettings = TempClient::readBytes(client.clientFolder() + SettingsFileName::Shared);
    registerServer();
    const TransferResult result = transfer();

    EXPECT_EQ(result.outcome, TransferOutcome::NotTransferred);
    EXPECT_EQ(result.failedFiles, QStringList{listFile(4)});
    // Two messages in order: the copy failure with its reason, then the not-done message naming
    // the source.
    EXPECT_EQ(informed(), (QStringList{CopyFailedMessage(listFile(4), QStringLiteral("ファイルが見つかりません。")),
                                       TransferNotDoneMessage(client.clientFolder(), false)}));
    // Nothing took its place in the target; the source is neither marked nor left stopped.
    for (const QString& name : copiedFiles())
        EXPECT_FALSE(QFile::exists(server + name)) << name.toStdString();
    for (const QString& entry : serverEntries())
        EXPECT_FALSE(entry.endsWith(QStringLiteral(".転送中"))) << entry.toStdString();
    EXPECT_FALSE(MovedDataFolder(client.clientFolder()));
    EXPECT_EQ(TempClient::readBytes(client.clientFolder() + SettingsFileName::Shared), sourceSettings);
    const SettingsLines file = clientFile();
    EXPECT_EQ(file[1], client.clientFolder());
    EXPECT_EQ(file[2], client.clientFolder());
    EXPECT_TRUE(file[ClientLine::TransferTarget].isEmpty());
    EXPECT_EQ(state().setup.DataFolder, client.clientFolder());
}

TEST_F(DataFolderTransferTest, DecliningTheCopiesStillRegistersAndWritesTheTargetsSharedSettings)
{
    registerServer();
    const TransferResult result = transfer(Answer::Yes, Answer::No);

    // Declining the copy question still registers the target.
    EXPECT_EQ(result.outcome, TransferOutcome::RegisteredWithoutCopy);
    EXPECT_FALSE(result.copiesAccepted);
    for (const QString& name : copiedFiles())
        EXPECT_FALSE(QFile::exists(server + name)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(dailyWorkbook(server)));
    // Of the target's files only the shared settings are written.
    EXPECT_TRUE(QFile::exists(server + SettingsFileName::Shared));
    EXPECT_EQ(clientFile()[1], server);
    EXPECT_EQ(clientFile()[2], server);
    // Nothing was copied, and the message says so.
    EXPECT_EQ(informed(), QStringList{RegisteredWithoutCopyMessage(server)});
    // The source is not marked moved, as no data left it.
    EXPECT_FALSE(MovedDataFolder(client.clientFolder()));
}

TEST_F(DataFolderTransferTest, DecliningTheTransferLeavesTheClientWhereItWas)
{
    registerServer();
    // No to the transfer question; no copy answer is used.
    const TransferResult result = transfer(Answer::No);

    EXPECT_EQ(result.outcome, TransferOutcome::Declined);
    EXPECT_TRUE(serverEntries().isEmpty());
    EXPECT_EQ(state().setup.DataFolder, server);
    EXPECT_EQ(clientFile()[2], client.clientFolder());
}

TEST_F(DataFolderTransferTest, AShortCopyIsReportedAndLeavesTheTargetsOldFileInPlace)
{
    // A ledger of one record's length of spaces already sits in the target.
    const QByteArray oldLedger = QByteArray(ItemRecord::Length, ' ');
    TempClient::writeBytes(server + QStringLiteral("Ma在庫品.dat"), oldLedger);
    registerServer();
    TransferHooks hooks;
    // Copies every file whole except the ledger, which loses its last 100 bytes while the hook
    // still reports success, so only the check of each copy can find it.
    hooks.copyBytes = [](QFile& source, QIODevice& target) {
        QByteArray bytes = source.readAll();
        if (source.fileName().endsWith(QStringLiteral("Ma在庫品.dat")))
            bytes.chop(100); // a copy that stops early without an error
        return target.write(bytes) == bytes.size();
    };
    // The target holds a ledger: its data are replaced only after the separate confirmation.
    dialogs().queueAnswer(Answer::Yes);
    // Yes to the transfer, No to registering the target as it is, Yes to replacing its data: the
    // same order the in-use test uses to replace.
    dialogs().queueAnswer(Answer::No);
    dialogs().queueAnswer(Answer::Yes);
    const TransferResult result = TransferDataFolder(client.dialogs, state(), server, hooks);

    EXPECT_EQ(result.outcome, TransferOutcome::NotTransferred);
    EXPECT_EQ(result.failedFiles, QStringList{QStringLiteral("Ma在庫品.dat")});
    EXPECT_EQ(informed(), (QStringList{CopyFailedMessage(QStringLiteral("Ma在庫品.dat"), CopyDiffersReason()),
                                       TransferNotDoneMessage(client.clientFolder(), false)}));
    // The target's old ledger is untouched and list 2 was not placed, so one failed copy stops all
    // placing.
    EXPECT_EQ(TempClient::readBytes(server + QStringLiteral("Ma在庫品.dat")), oldLedger);
    EXPECT_FALSE(QFile::exists(server + listFile(2)));
    // No temporary copy of the ledger is left.
    for (const QString& entry : QDir(server).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(entry.startsWith(QStringLiteral("Ma在庫品.dat."))) << entry.toStdString();
    EXPECT_EQ(clientFile()[1], client.clientFolder());
}

TEST_F(DataFolderTransferTest, ClientLine26KeepsTheTemplateFolderFromBeingCreated)
{
    state().setup.ClientSettings[ClientLine::NoTemplateFolderOnTransfer] = QStringLiteral("1");
    EXPECT_TRUE(WriteClientSettings(state().setup));
    registerServer();
    EXPECT_EQ(transfer().outcome, TransferOutcome::Transferred);

    // The data sub-folder is still created; only the template folder is left out.
    EXPECT_TRUE(QFileInfo(server + QStringLiteral("M在庫資料")).isDir());
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("原本Excel")));
}

TEST_F(DataFolderTransferTest, ReturnToTheProgramFolderReadsItsSettingsAndLists)
{
    registerServer();
    EXPECT_EQ(transfer().outcome, TransferOutcome::Transferred);
    // The server's copy changes; the program folder keeps the old captions and words.
    state().setup.SharedSettings[SharedLine::FirstCaption + 1] = QStringLiteral("サーバー品名");
    // The changed caption is written to the current data folder, the server.
    EXPECT_TRUE(WriteSharedSettings(state().setup));
    dialogs().clear();

    // No to the return question: nothing changes.
    dialogs().queueAnswer(Answer::No);
    EXPECT_FALSE(ReturnToProgramFolder(client.dialogs, state()));
    EXPECT_EQ(clientFile()[1], server);

    // The program folder holds the data the transfer left, marked as moved: using them again is
    // asked separately, No by default, and Yes makes the folder writable again.
    dialogs().clear();
    // Only Yes to the return is queued; the question on using the moved folder that follows finds
    // none and ends as declining would: false returned, still on the server, folder still marked.
    dialogs().queueAnswer(Answer::Yes);
    EXPECT_FALSE(ReturnToProgramFolder(client.dialogs, state()));
    ASSERT_EQ(dialogs().shown().size(), 2);
    EXPECT_EQ(dialogs().shown()[0].text, ReturnToProgramFolderQuestion(server, client.clientFolder()));
    EXPECT_EQ(dialogs().shown()[1].text, UseMovedProgramFolderQuestion(client.clientFolder(), server));
    EXPECT_EQ(clientFile()[1], server);
    EXPECT_TRUE(MovedDataFolder(client.clientFolder()));

    // EditPending is set to see that a completed return clears it.
    state().EditPending = true;
    // Yes to both questions.
    dialogs().queueAnswer(Answer::Yes);
    dialogs().queueAnswer(Answer::Yes);
    EXPECT_TRUE(ReturnToProgramFolder(client.dialogs, state()));
    EXPECT_FALSE(MovedDataFolder(client.clientFolder()));
    // ChangeSharedSettings succeeding shows the program folder takes writes again once its mark is
    // gone.
    EXPECT_TRUE(
        ChangeSharedSettings(client.dialogs, state().setup, {{SharedLine::ImportFolder, client.clientFolder()}}).ok);
    const SettingsLines file = clientFile();
    EXPECT_EQ(file[1], client.clientFolder());
    EXPECT_EQ(file[2], client.clientFolder());
    EXPECT_EQ(file[3], QStringLiteral("0"));
    EXPECT_EQ(state().setup.DataFolder, client.clientFolder());
    EXPECT_FALSE(state().EditPending);
    // Settings and lists are read again from the program folder, so the server's new caption is
    // not seen.
    EXPECT_EQ(state().setup.SharedSettings[SharedLine::FirstCaption + 1], QStringLiteral("見出し15"));
    EXPECT_EQ(state().setup.ColumnCaptions[3], QStringLiteral("見出し15"));
    EXPECT_EQ(state().tables.Vocabulary.entry(2, 1).word, QStringLiteral("語2a"));
    EXPECT_TRUE(QFile::exists(server + QStringLiteral("Ma在庫品.dat"))); // nothing copied back or removed
}

TEST_F(DataFolderTransferTest, AMissingDataFolderLeadsToTheRecoveryQuestionWhenThePanelOpens)
{
    registerServer();
    // The registered folder disappears.
    QDir(server).removeRecursively();

    dialogs().queueAnswer(Answer::No);
    EXPECT_EQ(PrepareDataFolderPanel(client.dialogs, state()), PanelOpening::Unusable);
    ASSERT_EQ(dialogs().shown().size(), 1); // one question, not the general recovery as well
    EXPECT_EQ(dialogs().shown()[0].text, PanelRecoveryQuestion(server));
    EXPECT_EQ(state().setup.DataFolder, server);

    dialogs().queueAnswer(Answer::Yes);
    EXPECT_EQ(PrepareDataFolderPanel(client.dialogs, state()), PanelOpening::Recovered);
    EXPECT_EQ(clientFile()[1], client.clientFolder());
    EXPECT_EQ(clientFile()[3], QStringLiteral("0"));
    EXPECT_EQ(state().setup.DataFolder, client.clientFolder());
    EXPECT_EQ(state().setup.SharedSettings[SharedLine::StartMonth], QStringLiteral("2026/04"));

    // A third opening finds a usable folder and asks nothing.
    dialogs().clear();
    EXPECT_EQ(PrepareDataFolderPanel(client.dialogs, state()), PanelOpening::Ready);
    EXPECT_TRUE(dialogs().shown().isEmpty());
}

TEST_F(DataFolderTransferTest, WhileCopyingTheOldFolderIsStoppedAndLockedAndAfterwardsItRefusesEveryWrite)
{
    registerServer();
    const QString old = client.clientFolder();
    QStringList seen;
    TransferHooks hooks;
    // The hook records the old folder's state at the first copy only, while seen is still empty;
    // later copies only copy.
    hooks.copyBytes = [&](QFile& source, QIODevice& target) {
        if (seen.isEmpty()) {
            const SettingsLines shared = sharedFile(old);
            // The stop is set in the old folder's shared settings, by this PC.
            if (ReadFlag(shared[SharedLine::StopAll]) && shared[SharedLine::StopSetBy] == state().setup.PcName)
                seen.append(QStringLiteral("stopped"));
            // Both lock files are present during copying.
            for (const QString& lock : {QStringLiteral("Ma在庫品.lck"), QStringLiteral("Ma在庫品基礎.lck")})
                if (QFile::exists(old + lock))
                    seen.append(lock);
            // The old folder is not marked moved until copying is over.
            if (!MovedDataFolder(old))
                seen.append(QStringLiteral("not marked"));
            // The client file stays on the source with the server in TransferTarget, which a start
            // after a kill reads.
            if (clientFile()[1] == old && clientFile()[ClientLine::TransferTarget] == server)
                seen.append(QStringLiteral("client on the source"));
        }
        const QByteArray bytes = source.readAll();
        return target.write(bytes) == bytes.size();
    };
    ASSERT_EQ(transfer(Answer::Yes, Answer::Yes, hooks).outcome, TransferOutcome::Transferred);
    // seen follows the order of the checks, so all five conditions held at the first copy.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("stopped"), QStringLiteral("Ma在庫品.lck"),
                                 QStringLiteral("Ma在庫品基礎.lck"), QStringLiteral("not marked"),
                                 QStringLiteral("client on the source")}));

    // Another client still on the old folder: its stores are refused, naming the new folder.
    TempClient other;
    other.state.setup.ClientSettings[ClientLine::DataFolder] = old;
    other.state.setup.DataFolder = old;
    const QByteArray ledger = TempClient::readBytes(old + DataFileName::Ledger);
    const QByteArray settings = TempClient::readBytes(old + SettingsFileName::Shared);
    ItemRecord item;
    item.setText(ItemField::Number, QStringLiteral("B1"));
    // A new item from a client still on the old folder is refused with EREMCHG and the new
    // folder's path.
    const AppendResult appended = StoreNewItem(other.dialogs, other.state, item);
    EXPECT_FALSE(appended.stored());
    EXPECT_EQ(appended.io.errorCode, EREMCHG);
    EXPECT_EQ(appended.io.path, server);
    // A shared settings change there is refused with the same code.
    EXPECT_EQ(
        ChangeSharedSettings(other.dialogs, other.state.setup, {{SharedLine::StartMonth, QStringLiteral("2030/04")}})
            .errorCode,
        EREMCHG);
    // The old ledger and settings keep their bytes, and no change log is created.
    EXPECT_EQ(TempClient::readBytes(old + DataFileName::Ledger), ledger);
    EXPECT_EQ(TempClient::readBytes(old + SettingsFileName::Shared), settings);
    EXPECT_FALSE(QFile::exists(old + DataFileName::ChangeLog));
}

TEST_F(DataFolderTransferTest, AnotherClientHoldingTheLedgerStopsTheTransferBeforeAnythingIsCopied)
{
    registerServer();
    const QByteArray settings = TempClient::readBytes(client.clientFolder() + SettingsFileName::Shared);
    // Another client's lock: taken on a thread of its own, as this process's thread holds none.
    FileLock held(client.clientFolder() + DataFileName::LedgerLock, QStringLiteral("the ledger lock"));
    // The lock is taken on a thread joined at once; held keeps it after the thread ends.
    std::thread([&held] { ASSERT_TRUE(held.take()); }).join();
    const TransferResult result = transfer(); // waits for the lock as long as every writer does

    EXPECT_EQ(result.outcome, TransferOutcome::NotTransferred);
    // The failure carries EBUSY, and the only message is the busy one naming the source.
    EXPECT_EQ(result.failure.errorCode, EBUSY);
    EXPECT_EQ(informed(), QStringList{TransferBusyMessage(client.clientFolder())});
    EXPECT_TRUE(serverEntries().isEmpty());
    EXPECT_FALSE(MovedDataFolder(client.clientFolder()));
    EXPECT_EQ(TempClient::readBytes(client.clientFolder() + SettingsFileName::Shared), settings); // stop released
    EXPECT_EQ(clientFile()[1], client.clientFolder());
    EXPECT_TRUE(clientFile()[ClientLine::TransferTarget].isEmpty());
}

// A second client transfers its own (older) data towards the server folder that the first one
// transferred into and works in.
TEST_F(DataFolderTransferTest, ATargetInUseIsRegisteredAsItIsUnlessReplacingItIsConfirmed)
{
    registerServer();
    // Client A transfers into the server first.
    ASSERT_EQ(transfer().outcome, TransferOutcome::Transferred);
    ItemRecord item;
    item.setText(ItemField::Number, QStringLiteral("A-NEW"));
    // A's work: the ledger grows, the log gets its line.
    ASSERT_TRUE(StoreNewItem(client.dialogs, state(), item).stored());
    // The server as A left it: a ledger of LedgerRecords + 1 records and a change log.
    const FolderSnapshot serverInUse = TakeSnapshot(server);
    ASSERT_TRUE(serverInUse.contains(DataFileName::ChangeLog));

    struct Case {
        const char* name;
        QList<Answer> answers; // after the transfer question
        TransferOutcome outcome;
        bool replaced;
    };
    // {Yes} registers the target unchanged, {No, No} declines replacing it, {No, Yes} replaces it.
    const Case cases[] = {
        {"register as it is (the default)", {Answer::Yes}, TransferOutcome::RegisteredWithoutCopy, false},
        {"replacing declined", {Answer::No, Answer::No}, TransferOutcome::Declined, false},
        {"replacing confirmed", {Answer::No, Answer::Yes}, TransferOutcome::Transferred, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFolder(client.root() + QStringLiteral("/nothing"), server);
        // Every file of A's snapshot is written back, so each case starts from the same target.
        for (auto it = serverInUse.begin(); it != serverInUse.end(); ++it) {
            // mkpath lets files inside sub-folders be written.
            QDir().mkpath(QFileInfo(server + it.key()).absolutePath());
            TempClient::writeBytes(server + it.key(), it.value());
        }
        TempClient b;
        // B has a PC name of its own.
        b.state.setup.PcName = QStringLiteral("PC-B");
        b.state.setup.ClientSettings[ClientLine::DataFolder] = b.clientFolder();
        EXPECT_TRUE(WriteClientSettings(b.state.setup));
        EXPECT_TRUE(WriteSharedSettings(b.state.setup));
        // B holds empty lists 2 to 6 and a three-record ledger.
        for (int list = 2; list <= 6; ++list)
            TempClient::writeBytes(b.clientFolder() + listFile(list), QByteArray());
        WriteTestLedger(b.ledgerPath(), 3);
        QFile ledgerOfB(b.ledgerPath());
        ASSERT_TRUE(ledgerOfB.open(QIODevice::ReadWrite));
        // B's ledger is dated a day back, so the target's data are the newer ones and the question
        // says so.
        ASSERT_TRUE(ledgerOfB.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        ledgerOfB.close();
        b.dialogs.queueAnswer(Answer::Yes);
        ASSERT_EQ(RegisterDataFolder(b.dialogs, b.state, server).outcome, RegisterOutcome::Registered);
        b.dialogs.clear();

        // The expected question is built from both folders' ledger facts before the transfer can
        // change the server.
        const QString question = TargetHoldsDataQuestion(b.clientFolder(), ReadLedgerFacts(b.clientFolder()), server,
                                                         ReadLedgerFacts(server));
        // Yes to the transfer question, then the case's answers.
        b.dialogs.queueAnswer(Answer::Yes);
        for (Answer answer : c.answers)
            b.dialogs.queueAnswer(answer);
        const TransferResult result = TransferDataFolder(b.dialogs, b.state, server);

        EXPECT_EQ(result.outcome, c.outcome);
        const QList<ScriptedDialogs::Shown>& shown = b.dialogs.shown();
        ASSERT_GE(shown.size(), 2);
        // shown[1] is the question about the target's data: it names A's LedgerRecords + 1
        // records, B's 3, and the wording for a newer target.
        EXPECT_EQ(shown[1].text, question);
        EXPECT_TRUE(shown[1].text.contains(QStringLiteral("%1件").arg(LedgerRecords + 1)));
        EXPECT_TRUE(shown[1].text.contains(QStringLiteral("3件")));
        EXPECT_TRUE(shown[1].text.contains(QStringLiteral("転送先のデータのほうが新しく")));
        if (c.answers.size() > 1) {
            ASSERT_GE(shown.size(), 3);
            // The replace confirmation that follows defaults to No.
            EXPECT_TRUE(shown[2].question && shown[2].defaultNo);
        }
        const FolderSnapshot now = TakeSnapshot(server);
        if (!c.replaced) {
            // Unless replaced, every file of A's, log lines included, matches the snapshot byte
            // for byte.
            EXPECT_EQ(now, serverInUse); // A's work and its log lines are all there
            continue;
        }
        EXPECT_EQ(now.value(DataFileName::Ledger), TempClient::readBytes(b.ledgerPath()));
        // After replacing, the ledger is B's.
        EXPECT_FALSE(now.contains(DataFileName::ChangeLog)); // B has none: A's log was kept aside
        // What was replaced is kept, dated, in the server's output folder.
        QStringList kept;
        for (const QString& path : result.keptCopies) {
            const QString name = QFileInfo(path).fileName();
            // The base name is the part before "_置換前_": a name starting "Ma在庫品履歴_置換前_" gives
            // "Ma在庫品履歴"; without the marker indexOf gives -1 and left(-1) keeps the whole name.
            kept.append(name.left(name.indexOf(QStringLiteral("_置換前_"))));
            // The prefix maps each kept copy back to the file it replaced, whose bytes it must
            // hold; the ledger's copy is told from the other two by the underscore after its base.
            const QString original = name.startsWith(QStringLiteral("Ma在庫品履歴")) ? DataFileName::ChangeLog
                : name.startsWith(QStringLiteral("Ma在庫品基礎"))                ? SettingsFileName::Shared
                : name.startsWith(QStringLiteral("Ma在庫品_"))                   ? DataFileName::Ledger
                                                                                  : QString();
            if (!original.isEmpty())
                EXPECT_EQ(TempClient::readBytes(path), serverInUse.value(original)) << name.toStdString();
            // Every kept copy lies in the server's M在庫台帳 folder.
            EXPECT_TRUE(path.startsWith(server + QStringLiteral("M在庫台帳/"))) << path.toStdString();
        }
        for (const char* base : {"Ma在庫品", "Ma在庫品履歴", "Ma在庫品基礎"})
            EXPECT_TRUE(kept.contains(QString::fromUtf8(base))) << base;
    }
}

TEST_F(DataFolderTransferTest, AKilledTransferIsGivenUpOrFinishedAtTheNextStartNeverLeftOnTheProgramFolder)
{
    struct Case {
        const char* name;
        std::initializer_list<Answer> answers; // the start-up's questions
        bool onTarget;
        bool stillPending;
    };
    // Start-up answers: {Yes} gives the transfer up, {No, Yes} finishes it, {No, No} leaves it
    // pending.
    const Case cases[] = {
        {"given up (the default)", {Answer::Yes}, false, false},
        {"finished", {Answer::No, Answer::Yes}, true, false},
        {"left for later", {Answer::No, Answer::No}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old folder and the server are reset each round.
        QDir(client.root() + QStringLiteral("/old")).removeRecursively();
        CopyFolder(client.root() + QStringLiteral("/nothing"), server);
        const QString old = useSharedSource();
        // The old folder's bytes before the transfer, which every case compares against.
        const FolderSnapshot oldBefore = TakeSnapshot(old);
        TransferHooks hooks;
        // Throws as the ledger's copy begins, stopping the transfer part-way as a kill would;
        // other files copy whole.
        hooks.copyBytes = [](QFile& source, QIODevice& target) {
            if (source.fileName().endsWith(DataFileName::Ledger))
                throw Killed{};
            const QByteArray bytes = source.readAll();
            return target.write(bytes) == bytes.size();
        };
        // Yes to the transfer and to the copy question.
        dialogs().queueAnswer(Answer::Yes);
        dialogs().queueAnswer(Answer::Yes);
        EXPECT_THROW(TransferDataFolder(client.dialogs, state(), server, hooks), Killed);
        // At the throw the client file still names old and records the server as target; the
        // restart reads both.
        ASSERT_EQ(clientFile()[1], old);
        ASSERT_EQ(clientFile()[ClientLine::TransferTarget], server);

        const auto restarted = restart(c.answers);
        AppState& again = restarted->state;
        EXPECT_EQ(restarted->dialogs.shown().value(0).text, HalfDoneTransferQuestion(old, server));
        if (c.answers.size() > 1) // copying into the target again is asked with No under Enter
            EXPECT_TRUE(restarted->dialogs.shown().value(1).defaultNo);
        // Only finishing moves the client onto the server; TransferTarget stays only when the
        // choice is put off.
        EXPECT_EQ(again.setup.DataFolder, c.onTarget ? server : old);
        EXPECT_EQ(clientFile()[1], c.onTarget ? server : old);
        EXPECT_EQ(clientFile()[ClientLine::TransferTarget], c.stillPending ? server : QString());
        // Either way the ledger opened holds LedgerRecords records, the old folder's or their
        // finished copy.
        EXPECT_EQ(ledgerItems(again), LedgerRecords);
        // Old is marked moved only when the transfer was finished.
        EXPECT_EQ(MovedDataFolder(old).has_value(), c.onTarget);
        // The old folder's data are as they were; the stop is gone unless the choice was put off.
        FolderSnapshot oldNow = TakeSnapshot(old);
        // The mark is left out of the comparison.
        oldNow.remove(DataFileName::MovedMark);
        SettingsLines oldShared = sharedFile(old);
        EXPECT_EQ(ReadFlag(oldShared[SharedLine::StopAll]), c.stillPending);
        SettingsLines sharedBefore;
        // The old shared settings as they were, parsed into lines.
        ReadSettingsLines(SplitTextLines(oldBefore.value(SettingsFileName::Shared)), sharedBefore);
        // The stop lines are copied over so the comparison ignores them; every other line must
        // match.
        oldShared[SharedLine::StopAll] = sharedBefore[SharedLine::StopAll];
        oldShared[SharedLine::StopSetBy] = sharedBefore[SharedLine::StopSetBy];
        EXPECT_EQ(oldShared, sharedBefore);
        // With shared settings removed from both snapshots, all other files of old must be
        // byte-equal.
        FolderSnapshot dataBefore = oldBefore;
        dataBefore.remove(SettingsFileName::Shared);
        oldNow.remove(SettingsFileName::Shared);
        EXPECT_EQ(oldNow, dataBefore);
        // Temporary entries remain in the target only while the transfer is pending.
        for (const QString& entry : serverEntries())
            EXPECT_TRUE(c.stillPending || !entry.endsWith(QStringLiteral(".転送中"))) << entry.toStdString();
        // When finished, each copied file equals the old folder's original.
        if (c.onTarget)
            for (const QString& name : copiedFiles())
                EXPECT_EQ(TempClient::readBytes(server + name), oldBefore.value(name)) << name.toStdString();
        ASSERT_FALSE(restarted->dialogs.shown().isEmpty());
        // The start-up never ends on the panel's recovery question for the server.
        EXPECT_NE(restarted->dialogs.shown().last().text, PanelRecoveryQuestion(server));
    }
}

TEST_F(DataFolderTransferTest, ATransferKilledAfterTheOldFolderWasMarkedEndsByItselfAtTheNextStart)
{
    // old is the source, and the transfer completes.
    const QString old = useSharedSource();
    ASSERT_EQ(transfer().outcome, TransferOutcome::Transferred);
    // The last steps undone by hand: the client still on the old folder, the stop and the
    // transfer's mark still there.
    state().setup.ClientSettings[ClientLine::DataFolder] = old;
    state().setup.ClientSettings[ClientLine::PreviousDataFolder] = old;
    state().setup.ClientSettings[ClientLine::TransferTarget] = server;
    EXPECT_TRUE(WriteClientSettings(state().setup));
    // Old is already marked moved, so the stop goes through ChangeSharedSettingsAfterMove; the
    // plain ChangeSharedSettings is refused with EREMCHG on a moved folder, as the locking test
    // shows.
    ASSERT_TRUE(ChangeSharedSettingsAfterMove(
        client.dialogs, state().setup,
        {{SharedLine::StopAll, QStringLiteral("1")}, {SharedLine::StopSetBy, state().setup.PcName}}));
    // The marker an unfinished transfer leaves in the target.
    TempClient::writeBytes(server + QStringLiteral("Ma在庫品転送中.dat"), "\"x\"\r\n");

    // No answers: the start-up ends the transfer without asking, with a single message.
    const auto restarted = restart({});
    EXPECT_EQ(restarted->state.setup.DataFolder, server);
    EXPECT_EQ(restarted->dialogs.texts(), QStringList{TransferCompletedLaterMessage(server)});
    EXPECT_EQ(clientFile()[1], server);
    EXPECT_TRUE(clientFile()[ClientLine::TransferTarget].isEmpty());
    // The stop in the old folder is released and the marker removed.
    EXPECT_FALSE(ReadFlag(sharedFile(old)[SharedLine::StopAll]));
    EXPECT_FALSE(QFile::exists(server + QStringLiteral("Ma在庫品転送中.dat")));
    EXPECT_EQ(ledgerItems(restarted->state), LedgerRecords);
}

TEST_F(DataFolderTransferTest, ARegisteredFolderWithoutDataOffersTheFolderUsedBeforeAtTheNextStart)
{
    const QString old = useSharedSource(); // registered, never transferred

    // Yes to the question offering the folder used before.
    const auto restarted = restart({Answer::Yes});
    EXPECT_EQ(restarted->dialogs.shown().value(0).text, NoDataYetQuestion(server, old));
    EXPECT_EQ(restarted->state.setup.DataFolder, old);
    EXPECT_EQ(clientFile()[1], old);
    EXPECT_EQ(ledgerItems(restarted->state), LedgerRecords);
    // Nothing else is asked.
    EXPECT_EQ(restarted->dialogs.shown().size(), 1);
}

} // namespace
