// "登　録": appends under the lock, corrections that notice another client's store, the refusals
// and the backup copy.
#include "core/ledger/ledger_commit.h"
#include "core/settings/year_rollover.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"
#include "edit_session_fixture.h"

#include <QDateTime>
#include <QDir>
#include <functional>

namespace {

// B1 is priced 200 with a previous stock of 4, which adds 800 to the total. The one received later
// makes the stock 5 and the total 1000 above the start.
TEST_F(EditSessionTest, NewItemIsAppendedAndTheFrameStaysOnItAsACorrection)
{
    session.startNew();
    enterItemNumber(QStringLiteral("B1"));
    enterItemRow(ItemColumn::UnitPrice, QStringLiteral("200"));
    enterItemRow(ItemColumn::PreviousStock, QStringLiteral("4"));
    const double totalBefore = state().tables.TotalStockValue;

    // Three fixture records already exist, so the new item becomes record 4.
    const StoreOutcome stored = session.store();
    ASSERT_TRUE(stored.stored());
    EXPECT_EQ(stored.recordNo, 4);
    EXPECT_EQ(RecordsIn(client.ledgerPath()), 4);
    EXPECT_EQ(ReadItem(client.ledgerPath(), 4).text(ItemField::Number), QStringLiteral("B1"));
    EXPECT_EQ(state().tables.ItemNumbers.row(4).number, QStringLiteral("B1"));
    EXPECT_EQ(state().tables.TotalStockValue, totalBefore + 800);
    // After the append the frame is correcting record 4, so the next store rewrites that record
    // instead of appending another.
    EXPECT_EQ(session.modeCaption(), ModeCaption::Correct);
    EXPECT_FALSE(state().EditPending);

    enterMonth(QtyRow::Received, 1, QStringLiteral("1"));
    ASSERT_TRUE(session.store().stored());
    EXPECT_EQ(RecordsIn(client.ledgerPath()), 4) << "a second store rewrites the item";
    EXPECT_EQ(state().tables.TotalStockValue, totalBefore + 1000);
}

TEST_F(EditSessionTest, EmptyOrDuplicateItemNumbersAreNotStoredSilently)
{
    session.startNew();
    // With no number entered the store is refused, and a message explains why.
    EXPECT_EQ(session.store().status, StoreOutcome::Status::Refused);
    EXPECT_TRUE(dialogs().shown().back().text.startsWith(QStringLiteral("在庫品Noが入力されていません。")));

    session.startCorrect(1);
    // Queues the Yes for copy, which must succeed with it.
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    ASSERT_TRUE(session.copy());  // keeps A1, which record 1 has
    dialogs().clear();
    // The copy still carries A1, which record 1 holds, so the store asks a question; with the
    // ledger still at three records, nothing was written.
    EXPECT_EQ(session.store().status, StoreOutcome::Status::Declined);
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_TRUE(dialogs().shown()[0].question);
    EXPECT_EQ(RecordsIn(client.ledgerPath()), 3);
}

TEST_F(EditSessionTest, AViewOnlyClientCannotStore)
{
    // Client setting 19 set to 1 makes this a view-only client; the ledger bytes must stay exactly
    // as they were.
    state().setup.ClientSettings[19] = QStringLiteral("1");
    session.startCorrect(1);
    enterMonth(QtyRow::Received, 1, QStringLiteral("1"));
    const QByteArray before = TempClient::readBytes(client.ledgerPath());

    EXPECT_EQ(session.store().status, StoreOutcome::Status::Refused);

    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("当クライアントは確認のみの設定です。\r登録・訂正は出来ません。"));
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before);
}

TEST_F(EditSessionTest, TwoClientsStoringNewItemsBothKeepThem)
{
    ScriptedDialogs dialogsB;
    AppState b;
    // B shares A's client and data folders, so both sessions work on the same ledger file.
    b.setup.ClientFolder = state().setup.ClientFolder;
    b.setup.DataFolder = state().setup.DataFolder;
    LedgerViewState viewB;
    EditSession sessionB{dialogsB, b, viewB};
    EXPECT_TRUE(OpenLedger(b));
    CloseLedger(b.ledger);

    session.startNew();
    sessionB.startNew();
    // Both sessions start on the same free record number, 4.
    EXPECT_EQ(session.recordNo(), 4);
    EXPECT_EQ(sessionB.recordNo(), 4);
    enterItemNumber(QStringLiteral("NA"));
    sessionB.selectItemNumber();
    sessionB.commitEntry(QStringLiteral("NB"));

    EXPECT_EQ(session.store().recordNo, 4);
    // A stores first and takes record 4, so B's store lands on 5 and the session follows it there.
    EXPECT_EQ(sessionB.store().recordNo, 5) << "B's item gets the next free number";
    EXPECT_EQ(sessionB.recordNo(), 5);
    EXPECT_EQ(ReadItem(client.ledgerPath(), 4).text(ItemField::Number), QStringLiteral("NA"));
    EXPECT_EQ(ReadItem(client.ledgerPath(), 5).text(ItemField::Number), QStringLiteral("NB"));
}

TEST_F(EditSessionTest, CorrectionAsksBeforeOverwritingAnotherClientsStore)
{
    ScriptedDialogs dialogsB;
    AppState b;
    b.setup.ClientFolder = state().setup.ClientFolder;
    b.setup.DataFolder = state().setup.DataFolder;
    LedgerViewState viewB;
    EditSession sessionB{dialogsB, b, viewB};

    // Both sessions start correcting record 2, A2, and B stores a new name first.
    session.startCorrect(2);
    sessionB.startCorrect(2);
    sessionB.selectItemCell(ItemColumn::Name);
    sessionB.enterText(QStringLiteral("B's name"));
    ASSERT_TRUE(sessionB.store().stored());

    enterItemRow(ItemColumn::UnitPrice, QStringLiteral("300"));
    // Answering No declines the store and keeps B's name in record 2. The question defaults to No.
    dialogs().queueAnswer(Dialogs::Answer::No);
    EXPECT_EQ(session.store().status, StoreOutcome::Status::Declined);
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("他のクライアント")));
    EXPECT_TRUE(dialogs().shown()[0].defaultNo); // Enter keeps the other client's store
    EXPECT_EQ(ReadItem(client.ledgerPath(), 2).text(ItemField::Name), QStringLiteral("B's name"));

    // Yes overwrites. The third store finds only A's own write since then, so no question is
    // asked.
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    ASSERT_TRUE(session.store().stored());
    EXPECT_EQ(ReadItem(client.ledgerPath(), 2).text(ItemField::UnitPrice), QStringLiteral("300"));
    dialogs().clear();
    ASSERT_TRUE(session.store().stored());
    EXPECT_TRUE(dialogs().shown().isEmpty()) << "its own store is no change by another client";
}

TEST_F(EditSessionTest, ACorrectionOfAnItemThatAnotherClientMovedNeverLandsOnAnotherItem)
{
    session.startCorrect(2); // A2
    enterItemRow(ItemColumn::UnitPrice, QStringLiteral("300"));
    // Meanwhile another client sorts or deletes: record 2 now holds A3.
    WriteEditItems(client.ledgerPath(), {MakeEditItem({QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("5")}),
                                     MakeEditItem({QStringLiteral("A3"), QString(), QString()})});
    const QByteArray before = TempClient::readBytes(client.ledgerPath());
    // Every question would be answered Yes, yet the store must stop at a plain message and leave
    // the bytes unchanged.
    dialogs().setDefaultAnswer(Dialogs::Answer::Yes); // even a hasty Yes must not overwrite A3
    EXPECT_EQ(session.store().status, StoreOutcome::Status::Refused);
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_FALSE(dialogs().shown()[0].question);
    EXPECT_TRUE(dialogs().shown()[0].text.contains(QStringLiteral("移動しました"))) << dialogs().shown()[0].text.toStdString();
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before);
}

// Another client rewrote the whole ledger after the frame read the item: by a commit that changed
// the item (an import), or by a year rollover. The frame's copy is older than that; even a hasty Yes
// must not write it back.
TEST_F(EditSessionTest, ACorrectionReadBeforeAWholeLedgerRewriteIsRefused)
{
    ASSERT_TRUE(WriteSharedSettings(state().setup));
    OtherPc other(state());
    AppState& b = other.state;
    const std::pair<const char*, std::function<bool()>> rewrites[] = {
        {"import",
         [&] {
             // The import rewrites the whole ledger and changes record 1's unit price to 555.
             return CommitLedgerEdit(other.dialogs, b,
                                     [](std::vector<ItemRecord>& records) {
                                         records[0].setText(ItemField::UnitPrice, QStringLiteral("555"));
                                         return true;
                                     })
                 .ok();
         }},
        {"rollover",
         [&] {
             // The rollover moves the shared start month to 2027/04.
             return RollOverLedgerYear(other.dialogs, b, SharedSettingsLineInFile(b.setup, SharedLine::StartMonth),
                                       QStringLiteral("2027/04"), QDateTime::currentDateTime())
                 .ok();
         }},
    };
    for (const auto& [what, rewrite] : rewrites) {
        SCOPED_TRACE(what);
        dialogs().clear();
        session.startCorrect(1); // A1, with month-1 receipts of the ledger year it was read in
        enterItemRow(ItemColumn::UnitPrice, QStringLiteral("300"));
        ASSERT_TRUE(rewrite());
        // The bytes are taken after the rewrite, so the refused store must leave them exactly as
        // they are.
        const QByteArray rewritten = TempClient::readBytes(client.ledgerPath());
        dialogs().setDefaultAnswer(Dialogs::Answer::Yes);
        EXPECT_EQ(session.store().status, StoreOutcome::Status::Refused);
        ASSERT_EQ(dialogs().shown().size(), 1);
        EXPECT_FALSE(dialogs().shown()[0].question);
        // The message names the kind of rewrite: the year rollover or the batch process.
        EXPECT_TRUE(dialogs().shown()[0].text.contains(std::string(what) == "rollover" ? QStringLiteral("年度更新")
                                                                                      : QStringLiteral("一括処理")))
            << dialogs().shown()[0].text.toStdString();
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), rewritten);
    }
}

TEST_F(EditSessionTest, FullLedgerRefusesANewItemWithTheCapacityMessage)
{
    QFile file(client.ledgerPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Growing the file to MaxRecords whole records fills it with zero bytes, so the ledger is full
    // and no record can be added.
    ASSERT_TRUE(file.resize(qint64(LedgerFiles::MaxRecords) * ItemRecord::Length));
    file.close();
    session.startNew();
    session.selectItemNumber();
    session.commitEntry(QStringLiteral("Z9"));
    dialogs().clear();
    EXPECT_EQ(session.store().status, StoreOutcome::Status::Refused);
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("データ容量確認"));
    EXPECT_EQ(dialogs().shown().back().text, CapacityMessage());
    // The refusal leaves the ledger at its full size.
    EXPECT_EQ(RecordsIn(client.ledgerPath()), LedgerFiles::MaxRecords);
}

TEST_F(EditSessionTest, BackupSwitchCopiesTheLedgerAfterEachStore)
{
    // The backup goes to the ledger's file name inside the template folder of the client folder.
    const QString copyPath = state().setup.ClientFolder + DataFileName::TemplateFolder + u'/' + DataFileName::Ledger;
    session.startCorrect(1);
    // With the switch off, the store does not make a copy.
    EXPECT_FALSE(session.store().backedUp) << "switch off";
    EXPECT_FALSE(QFile::exists(copyPath));

    // Turning the switch on makes the next store copy the ledger byte for byte.
    state().setup.ClientSettings[ClientLine::Backup] = QStringLiteral("1");
    EXPECT_TRUE(session.store().backedUp);
    EXPECT_EQ(TempClient::readBytes(copyPath), TempClient::readBytes(client.ledgerPath()));

    // A folder that cannot be written to: the store still counts, the copy does not.
    QDir(state().setup.ClientFolder + DataFileName::TemplateFolder).removeRecursively();
    // A plain file now stands where the folder was, so the copy cannot be written.
    TempClient::writeBytes(state().setup.ClientFolder + DataFileName::TemplateFolder, "not a folder");
    const StoreOutcome outcome = session.store();
    EXPECT_TRUE(outcome.stored());
    EXPECT_FALSE(outcome.backedUp);
}

} // namespace
