// Every change of ledger data leaves its lines in the change log: stores, corrections, sort,
// deletion, both imports and the year rollover.
#include "core/excel_import/item_import.h"
#include "core/excel_import/monthly_import.h"
#include "core/ledger/item_summary.h"
#include "core/ledger/ledger_commit.h"
#include "core/settings/year_rollover.h"
#include "core/storage/change_log.h"
#include "core/storage/shared_settings_change.h"
#include "edit_session_fixture.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Adds to the edit session fixture two ways of reading the change log: every line of the log file
// in file order, or only the lines that belong to one item number.
class ChangeLogHooksTest : public EditSessionTest {
protected:
    // Splits the raw log on '\n' and skips empty pieces, such as the one after the final newline.
    // It chops the last byte of each line before parsing it. Indexes used in the tests therefore
    // follow the order in which lines were written.
    QList<ChangeLogEntry> allLines() const
    {
        QList<ChangeLogEntry> entries;
        const QList<QByteArray> lines = TempClient::readBytes(client.dataFolder() + u"Ma在庫品履歴.log"_s).split('\n');
        for (const QByteArray& line : lines)
            if (!line.isEmpty())
                entries.append(ParseChangeLogLine(line.chopped(1)));
        return entries;
    }
    // Goes through ReadItemHistory with the setup rather than through the file, so it yields only
    // the lines for the given item number.
    QList<ChangeLogEntry> history(const QString& number) { return ReadItemHistory(state().setup, number); }
};

TEST_F(ChangeLogHooksTest, StoresLeaveOneLineWithTheChangedFieldsByCaption)
{
    // The PC name is set before the store so that the written line can be checked for it.
    state().setup.PcName = u"PC-7"_s;
    // Record 1 starts with previous stock 10 and 5 received in month 1. Entering 4 in month 2
    // gives a received total of 5 + 4 = 9. Both cells appear as "caption: old → new", and the old
    // side is empty here.
    session.startCorrect(1);
    ASSERT_TRUE(enterMonth(QtyRow::Received, 2, u"4"_s));
    ASSERT_TRUE(session.store().stored());
    QList<ChangeLogEntry> lines = history(u"A1"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].operation, u"訂正"_s);
    EXPECT_EQ(lines[0].pcName, u"PC-7"_s);
    EXPECT_EQ(lines[0].recordNo, 1);
    EXPECT_TRUE(lines[0].changes.contains(u"入庫 2026/05月:  → 4"_s)) << lines[0].changes.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].changes.contains(u"入庫 入出庫計:  → 9"_s)) << lines[0].changes.join(u'|').toStdString();

    // Storing again without a change writes no line.
    ASSERT_TRUE(session.store().stored());
    EXPECT_EQ(history(u"A1"_s).size(), 1);

    // The fixture ledger holds three items, so the new item is stored as record 4.
    session.startNew();
    ASSERT_TRUE(enterItemNumber(u"B1"_s));
    ASSERT_TRUE(session.store().stored());
    lines = history(u"B1"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].operation, u"新規登録"_s);
    EXPECT_EQ(lines[0].recordNo, 4);
    EXPECT_TRUE(lines[0].changes.contains(u"在庫品No:  → B1"_s));

    // The copy asks first, so a Yes is queued before it; without it the copy is declined.
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    ASSERT_TRUE(session.copy());
    ASSERT_TRUE(enterItemNumber(u"B2"_s));
    ASSERT_TRUE(session.store().stored());
    ASSERT_EQ(history(u"B2"_s).size(), 1);
    EXPECT_EQ(history(u"B2"_s)[0].operation, u"複写登録"_s);
    // Three lines in all: the correction, the new item and the copy. The unchanged second store
    // added none.
    EXPECT_EQ(allLines().size(), 3);
}

TEST_F(ChangeLogHooksTest, SortAndDeletionLeaveTheirCountsAndDeletionEachItemThatGoes)
{
    // A sort writes a single summary line about the whole ledger, so its record number is 0 and
    // its only change is the count.
    ASSERT_TRUE(CommitSort(client.dialogs, state(), {}).ok());
    QList<ChangeLogEntry> lines = allLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].operation, u"並替"_s);
    EXPECT_EQ(lines[0].changes, QStringList{u"件数: 3"_s});
    EXPECT_EQ(lines[0].recordNo, 0);

    // The number is read before the deletion so that the per-item line can be matched after record
    // 2 is gone.
    const QString goes = ReadItem(client.ledgerPath(), 2).text(ItemField::Number);
    ASSERT_TRUE(CommitDeletion(client.dialogs, state(), {ReadItemSummary(state())[1].listed()}).ok());
    lines = allLines();
    // The sort line, the deletion summary, then one line for each deleted item.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].operation, u"削除"_s);
    // "削除: 1" is the number of items removed, and "件数: 2" is what remains, 3 − 1.
    EXPECT_EQ(lines[1].changes, (QStringList{u"削除: 1"_s, u"件数: 2"_s}));
    // The per-item line keeps the record number the item had before it was removed.
    EXPECT_EQ(lines[2].recordNo, 2);
    EXPECT_EQ(lines[2].itemNumber, goes);
    EXPECT_EQ(history(goes).size(), 1);
}

TEST_F(ChangeLogHooksTest, ImportsLeaveTheirCountsAndALinePerChangedRecord)
{
    MonthlyPair pair;
    pair.row = 4;
    pair.yearMonth = u"2026/04"_s;
    pair.itemNumber = u"A2"_s;
    pair.received = u"7"_s;
    pair.issued = u"1"_s;
    ASSERT_TRUE(ApplyMonthlyImport(client.dialogs, state(), {pair}).completed());
    QList<ChangeLogEntry> lines = allLines();
    // The import summary counts 3 items, and only A2, whose quantities changed, gets a line of its
    // own.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].operation, u"入出庫インポート"_s);
    EXPECT_EQ(lines[0].changes, QStringList{u"件数: 3"_s});
    EXPECT_EQ(lines[1].itemNumber, u"A2"_s);
    EXPECT_EQ(lines[1].recordNo, 2);
    EXPECT_TRUE(lines[1].changes.contains(u"入庫 2026/04月:  → 7"_s));
    EXPECT_TRUE(lines[1].changes.contains(u"出庫 2026/04月:  → 1"_s));

    // The item import: A1 and A2 change places and A1 its name, A3 stays, C4 is added. Items are
    // matched by number, so only A1 and C4 have lines.
    ItemImportPlan plan;
    // Records in the order 2, 1, 3, then the new C4, so A1 and A2 swap places.
    plan.items = {ReadItem(client.ledgerPath(), 2), ReadItem(client.ledgerPath(), 1), ReadItem(client.ledgerPath(), 3),
                  MakeEditItem({u"C4"_s, u"2"_s, QString()})};
    // Index 1 holds record 1, A1, which is the one renamed.
    plan.items[1].setText(ItemField::Name, u"ナット"_s);
    ASSERT_TRUE(ApplyItemImport(client.dialogs, state(), plan).commit.ok());
    // Skips the monthly import's two lines.
    lines = allLines().mid(2);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].operation, u"在庫品インポート"_s);
    EXPECT_EQ(lines[0].changes, QStringList{u"件数: 3 → 4"_s});
    EXPECT_EQ(lines[1].itemNumber, u"A1"_s);
    // A1 is reported at its new position 2. A2 moved as well but has no line, because its fields
    // are unchanged.
    EXPECT_EQ(lines[1].recordNo, 2);
    EXPECT_EQ(lines[1].changes, QStringList{u"品名: ボルト → ナット"_s});
    EXPECT_EQ(lines[2].itemNumber, u"C4"_s);
    EXPECT_EQ(lines[2].recordNo, 4);
    EXPECT_EQ(lines[2].changes, QStringList{u"追加"_s});

    // An edit that drops an item names it.
    ASSERT_TRUE(CommitLedgerEdit(client.dialogs, state(), [](std::vector<ItemRecord>& records) {
                    records.pop_back();
                    return true;
                }).ok());
    // Skips the 2 + 3 lines written by the two imports.
    lines = allLines().mid(5);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].operation, u"一括変更"_s);
    EXPECT_EQ(lines[1].itemNumber, u"C4"_s);
    EXPECT_EQ(lines[1].changes, QStringList{u"削除"_s});
}

TEST_F(ChangeLogHooksTest, YearRolloverLeavesOneLine)
{
    // Sets the start month to the year the rollover starts from.
    ASSERT_TRUE(ChangeSharedSettings(client.dialogs, state().setup, {{SharedLine::StartMonth, u"2026/04"_s}}));
    // A fixed time makes the backup name predictable: 2027-04-01 08:00:00 becomes
    // "_20270401_080000" in the "控え" entry checked below.
    const QDateTime when(QDate(2027, 4, 1), QTime(8, 0, 0));
    const RolloverResult result = RollOverLedgerYear(client.dialogs, state(), u"2026/04"_s, u"2027/04"_s, when);
    ASSERT_EQ(result.outcome, RolloverOutcome::Done);
    const QList<ChangeLogEntry> lines = allLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].operation, u"年度更新"_s);
    EXPECT_EQ(lines[0].changes,
              (QStringList{u"件数: 3"_s, u"2026/04 → 2027/04"_s, u"控え: Ma在庫品_20270401_080000.dat"_s}));
}

} // namespace
