// Sort keys and order, the sorted copy, the deletion list and the commits that make them the ledger.
#include "core/ledger/item_summary.h"
#include "core/ledger/ledger_commit.h"
#include "core/ledger/ledger_sort.h"
#include "core/ledger/sort_keys.h"
#include "core/storage/app_state.h"
#include "core/storage/ledger_file.h"
#include "ledger_items_helper.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledger_items;

namespace {

// Tests how the ledger is sorted and how items are deleted from it: the sort key is built from an
// item's name and number, `PreviewSortedLedger` and `ReadItemSummary` build lists in memory,
// `RemoveSummaryRow` takes rows out of those lists, and `CommitSort`, `CommitDeletion` and
// `CommitLedgerEdit` write the result to disk. Each removed row becomes a `ListedRecord`, which
// keeps its record number and digest, and each commit checks these against the ledger as it reads
// it at commit time. Any mismatch, damaged bytes, a size past `LedgerFiles::MaxRecords`, a
// symbolic link or a cancellation refuses the whole commit, and `CommitFailureMessage` turns the
// error into text. Each fixture test gets its own `TempClient` data folder, and `strayFiles`
// checks that no working file is left there.
class SortDeleteTest : public ::testing::Test {
protected:
    // The data folder's files other than the ledger, the item numbers and the change log.
    QStringList strayFiles() const
    {
        // `QDir::Hidden` is included so that hidden temporary files also count as strays.
        QStringList names = QDir(client.dataFolder()).entryList(QDir::Files | QDir::Hidden);
        // Only these three names are expected in the data folder, so anything else left after a
        // commit, preview or failure makes the list non-empty.
        names.removeAll(u"Ma在庫品.dat"_s);
        names.removeAll(u"Ma在庫品No.dat"_s);
        names.removeAll(u"Ma在庫品履歴.log"_s);
        return names;
    }
    TempClient client;
};

TEST(SortKeys, KeyIsTheTrimmedNameFollowedByTheTrimmedNumber)
{
    // Both parts are trimmed before joining: " ボルト  " and "  A10 " give "ボルトA10".
    EXPECT_EQ(SortKeyText(MakeItem({u"  A10 "_s, u" ボルト  "_s})), u"ボルトA10"_s);
    // A name that is only spaces gives an empty key even when the item number is not empty; empty
    // keys are what keep nameless items out of the sorted order.
    EXPECT_EQ(SortKeyText(MakeItem({u"A10"_s, u"   "_s})), QString());
}

TEST(SortKeys, CaseWidthAndKanaTypeCompareEqualOtherDifferencesDoNot)
{
    struct Case {
        QString a, b;
        int expected;
    };
    const Case cases[] = {
        {u"ABC"_s, u"abc"_s, 0},           {u"ＡＢＣ"_s, u"abc"_s, 0},          {u"カタカナ"_s, u"かたかな"_s, 0},
        {u"ｶﾀｶﾅ"_s, u"カタカナ"_s, 0},      {u"ﾎﾞﾙﾄ"_s, u"ボルト"_s, 0},         {u"ねじ10"_s, u"ねじ9"_s, -1},
        {u"あ"_s, u"い"_s, -1},             {u"カ"_s, u"ガ"_s, -1},              {u"ボルト"_s, u"ポルト"_s, -1},
        {u"ナット"_s, u"ボルト"_s, -1},     {u"Ａ１０"_s, u"a9"_s, -1},
    };
    // Each pair is compared in both directions, so the comparison must be antisymmetric as well as
    // match the expected sign.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareSortKeys(c.a, c.b), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
        // Negating `expected` only works because `CompareSortKeys` returns exactly -1, 0 or 1
        // here, not any negative or positive value.
        EXPECT_EQ(CompareSortKeys(c.b, c.a), -c.expected) << c.b.toStdString() << " " << c.a.toStdString();
    }
}

TEST(SortKeys, OrderIsStableForEqualKeys)
{
    const QStringList keys = {u"b"_s, u"ABC1"_s, u"a"_s, u"abc1"_s, u"ａｂｃ１"_s, u"B"_s};
    // Sorted result: "a" (index 2) comes first because it is a prefix of "abc1". Next come the
    // three equal forms "ABC1", "abc1" and "ａｂｃ１" in their input order 1, 3, 4, then "b" and "B"
    // in input order 0, 5.
    EXPECT_EQ(SortedKeyOrder(keys), (std::vector<int>{2, 1, 3, 4, 0, 5}));
}

// Another client's store between the list and the commit: record n of the ledger replaced.
void storeElsewhere(const QString& ledger, int recordNo, const ItemRecord& record)
{
    QList<ItemRecord> records = ReadRecordFile(ledger);
    // `recordNo` counts from 1, as the commits and messages do, so record n is element n-1.
    records[recordNo - 1] = record;
    WriteRecordFile(ledger, records);
}

TEST_F(SortDeleteTest, PreviewShowsTheNamedRecordsInKeyOrderAndWritesNothing)
{
    const QList<ItemRecord> items = WriteItems(client.ledgerPath(), {
        {u"9"_s, u"ボルト"_s},        // same name: item numbers as text, "10" before "9"
        {u"X1"_s, u""_s},             // no name: not in the sorted order
        {u"10"_s, u"ボルト"_s},
        {u"A1"_s, u"ワッシャ"_s},     // smaller number, later name: after
        {u"Z9"_s, u"アンカー"_s},
        {u"11"_s, u"ﾎﾞﾙﾄ"_s},        // half-width spelling of the same name
    });
    const QByteArray ledgerBefore = TempClient::readBytes(client.ledgerPath());

    // The preview is built from `client.state`, which has not yet been told about the file written
    // just above, so the preview must read the ledger from disk.
    const SortPreview preview = PreviewSortedLedger(client.state);
    ASSERT_TRUE(preview.io.ok) << preview.io.detail.toStdString();
    // `ledgerCount` counts every record, including the nameless "X1". The rows hold only the 5
    // named items.
    EXPECT_EQ(preview.ledgerCount, 6);
    QStringList order;
    for (const ItemSummaryRow& row : preview.rows)
        order.append(row.number);
    // The keys are アンカーZ9, ボルト10, ﾎﾞﾙﾄ11 (compares equal to ボルト11), ボルト9 and ワッシャA1. The numbers
    // compare as text, so "10" and "11" come before "9".
    EXPECT_EQ(order, (QStringList{u"Z9"_s, u"10"_s, u"11"_s, u"9"_s, u"A1"_s}));
    // Z9 was the fifth record written, so its row carries record number 5 and the digest of that
    // record's bytes.
    EXPECT_EQ(preview.rows[0].recordNo, 5);
    EXPECT_EQ(preview.rows[0].digest, RecordDigest(items[4].data()));
    // The preview lives in memory: the ledger is untouched and no working file is written.
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledgerBefore);
    EXPECT_EQ(strayFiles(), QStringList{});
}

TEST_F(SortDeleteTest, SortCommitSortsTheLedgerAsItIsWhenCommitting)
{
    WriteItems(client.ledgerPath(), {{u"C"_s, u"c"_s}, {u"X"_s, u""_s}, {u"A"_s, u"a"_s}, {u"B"_s, u"b"_s}});
    const SortPreview preview = PreviewSortedLedger(client.state);
    // Only C, A and B have names, so the preview has 3 rows.
    ASSERT_EQ(preview.rows.size(), 3u);

    // Meanwhile another client corrects A, and appends D.
    ItemRecord corrected = MakeItem({u"A"_s, u"a"_s, u"訂正後"_s});
    storeElsewhere(client.ledgerPath(), 3, corrected);
    QList<ItemRecord> records = ReadRecordFile(client.ledgerPath());
    records.append(MakeItem({u"D"_s, u"d"_s}));
    WriteRecordFile(client.ledgerPath(), records);

    // The second argument is the number of rows removed from the sorted list. With none removed,
    // the count is the four named records A, B, C and D. The nameless X is dropped.
    EXPECT_EQ(CountAfterSort(client.state.setup, 0), 4);
    // The empty list means no rows are removed. The commit re-reads and re-sorts the ledger as it
    // now stands, so the appended D and the corrected A are both included.
    const CommitResult result = CommitSort(client.dialogs, client.state, {});
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    EXPECT_EQ(result.recordCount, 4);
    EXPECT_EQ(ItemNumbersIn(client.ledgerPath()), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    // The correction made elsewhere survives because the record is taken from the current ledger,
    // not from the preview.
    EXPECT_EQ(ReadRecordFile(client.ledgerPath())[0], corrected);
    EXPECT_EQ(strayFiles(), QStringList{});
}

TEST_F(SortDeleteTest, RowsRemovedFromTheSortedOrderLeaveByIdentity)
{
    WriteItems(client.ledgerPath(), {{u"C"_s, u"c"_s}, {u"A"_s, u"a"_s}, {u"B"_s, u"b"_s}});
    SortPreview preview = PreviewSortedLedger(client.state);
    // Rows count from 1. Row 2 of the sorted list A, B, C is B.
    const std::optional<ItemSummaryRow> removed = RemoveSummaryRow(preview.rows, 2); // B
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->number, u"B"_s);
    // 3 named records minus 1 removed row leaves 2.
    EXPECT_EQ(CountAfterSort(client.state.setup, 1), 2);
    // The removed row is found by identity (record number and digest), not by its position in the
    // sorted list.
    ASSERT_TRUE(CommitSort(client.dialogs, client.state, {removed->listed()}).ok());
    EXPECT_EQ(ItemNumbersIn(client.ledgerPath()), (QStringList{u"A"_s, u"C"_s}));
}

TEST_F(SortDeleteTest, DeletionRemovesTheListedRecordsAndKeepsWhatOthersStoredMeanwhile)
{
    const QList<ItemRecord> items = WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}, {u"A2"_s, u"b"_s}, {u"A3"_s, u"c"_s},
                                                                     {u"A4"_s, u"d"_s}, {u"A5"_s, u""_s}});
    IoResult read;
    int count = 0;
    ItemSummaryTable table = ReadItemSummary(client.state, &read, &count);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(count, 5);
    // The summary row carries the number, the name, the 1-based record number and the digest that
    // later commits check against.
    EXPECT_EQ(table[1], (ItemSummaryRow{u"A2"_s, u"b"_s, {}, {}, 2, RecordDigest(items[1].data())}));
    QList<ListedRecord> removed;
    removed.append(RemoveSummaryRow(table, 2)->listed());
    // Removing row 2 shifted every later row up by one, so A4 moved from row 4 to row 3.
    removed.append(RemoveSummaryRow(table, 3)->listed()); // A4, now on row 3

    // Another client corrects A3 and appends A6 before the commit.
    const ItemRecord corrected = MakeItem({u"A3"_s, u"c"_s, u"訂正後"_s});
    storeElsewhere(client.ledgerPath(), 3, corrected);
    QList<ItemRecord> records = ReadRecordFile(client.ledgerPath());
    records.append(MakeItem({u"A6"_s, u"f"_s}));
    WriteRecordFile(client.ledgerPath(), records);

    // Unlike a sort, a deletion keeps nameless records. The ledger now holds 6 records (A1 to A6),
    // and removing 2 leaves 4.
    EXPECT_EQ(CountAfterDeletion(client.state.setup, 2), 4);
    const CommitResult result = CommitDeletion(client.dialogs, client.state, removed);
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    EXPECT_EQ(result.recordCount, 4);
    // A2 and A4 are gone. A3 keeps its correction made elsewhere, nameless A5 stays, and appended
    // A6 follows.
    EXPECT_EQ(ReadRecordFile(client.ledgerPath()), (QList<ItemRecord>{items[0], corrected, items[4], records[5]}));
    EXPECT_EQ(client.state.tables.ItemNumbers.rowCount(), 4);
    EXPECT_EQ(client.state.tables.ItemNumbers.row(2).number, u"A3"_s);
    EXPECT_EQ(strayFiles(), QStringList{}) << strayFiles().join(u',').toStdString();
}

TEST_F(SortDeleteTest, AListedRecordChangedOrMovedSinceRefusesTheWholeCommitAndNamesIt)
{
    WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}, {u"A2"_s, u"b"_s}, {u"A3"_s, u"c"_s}});
    // The table is read once, before any case changes the file, so every case checks its listed
    // records against a ledger that has since moved on.
    const ItemSummaryTable table = ReadItemSummary(client.state);
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"changed", [&] { storeElsewhere(client.ledgerPath(), 2, MakeItem({u"A2"_s, u"b"_s, u"入庫後"_s})); }},
        {"moved by a sort", [&] { WriteItems(client.ledgerPath(), {{u"A2"_s, u"b"_s}, {u"A1"_s, u"a"_s}, {u"A3"_s, u"c"_s}}); }},
        {"removed", [&] { WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}}); }},
    };
    for (const Case& c : cases) {
        WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}, {u"A2"_s, u"b"_s}, {u"A3"_s, u"c"_s}});
        c.meanwhile();
        const QByteArray before = TempClient::readBytes(client.ledgerPath());
        // Both commits get the same removal list and must refuse it the same way; a sort uses the
        // list as rows taken out of the sorted order.
        for (const bool sort : {false, true}) {
            const QList<ListedRecord> removed{table[0].listed(), table[1].listed()};
            const CommitResult result = sort ? CommitSort(client.dialogs, client.state, removed)
                                             : CommitDeletion(client.dialogs, client.state, removed);
            EXPECT_FALSE(result.ok()) << c.what;
            // `ESTALE` marks a listed record that no longer matches the ledger, as opposed to
            // damage or size errors.
            EXPECT_EQ(result.io.errorCode, ESTALE) << c.what;
            const QString message = CommitFailureMessage(result.io);
            EXPECT_TRUE(message.contains(u"2 件目（在庫品No A2）"_s)) << c.what << message.toStdString();
            EXPECT_EQ(message.contains(u"1 件目"_s), std::string(c.what) == "moved by a sort") << c.what;
            EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before) << c.what;
        }
    }
}

TEST_F(SortDeleteTest, ALedgerPastItsCapacityIsNeverCutByACommit)
{
    QList<ItemRecord> records;
    // MaxRecords + 91 records. The capacity message shows 50100 records against 50009, so
    // `MaxRecords` is 50009 here.
    for (int n = 1; n <= LedgerFiles::MaxRecords + 91; ++n)
        records.append(MakeItem({u"A"_s + QString::number(n), u"品"_s}));
    WriteRecordFile(client.ledgerPath(), records);
    const QByteArray before = TempClient::readBytes(client.ledgerPath());
    // The sort would keep every record: refused, and said why.
    CommitResult result = CommitSort(client.dialogs, client.state, {});
    // Every record is named, so a sort would keep all 50100. That exceeds the capacity, so it
    // fails with `EFBIG` instead of dropping records.
    EXPECT_EQ(result.io.errorCode, EFBIG);
    EXPECT_TRUE(CommitFailureMessage(result.io).contains(u"50100 件になり、許容量 50009 件を超えます"_s))
        << CommitFailureMessage(result.io).toStdString();
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before);

    // A deletion that leaves no more than the capacity keeps every other record, those past
    // 50009 included.
    const ItemSummaryTable table = ReadItemSummary(client.state);
    // The summary table stops at the capacity, so the last 91 records are not listed even though
    // they stay in the file.
    ASSERT_EQ(table.size(), size_t(LedgerFiles::MaxRecords));
    QList<ListedRecord> removed;
    for (int k = 0; k < 91; ++k)
        removed.append(table[size_t(k)].listed());
    // Removing 90 records leaves 50010, one over the capacity, so the commit is still refused.
    result = CommitDeletion(client.dialogs, client.state, removed.mid(0, 90));
    EXPECT_EQ(result.io.errorCode, EFBIG);
    // Removing 91 records leaves exactly 50009, so the commit succeeds. The file's first record is
    // now A92 and its last is A50100, which the table never listed.
    result = CommitDeletion(client.dialogs, client.state, removed);
    ASSERT_TRUE(result.ok()) << result.io.detail.toStdString();
    EXPECT_EQ(result.recordCount, LedgerFiles::MaxRecords);
    const QStringList numbers = ItemNumbersIn(client.ledgerPath());
    EXPECT_EQ(numbers.front(), u"A92"_s);
    EXPECT_EQ(numbers.back(), u"A50100"_s);
}

TEST_F(SortDeleteTest, ADamagedLedgerIsRefusedByEveryCommitAndNamesTheRecord)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        QString named;
    };
    // Gives the byte position of an offset within 1-based record `recordNo`, using the fixed
    // record length `ItemRecord::Length`.
    auto at = [](int recordNo, int offset) { return qsizetype(recordNo - 1) * ItemRecord::Length + offset; };
    const Case cases[] = {
        {"short tail", [](QByteArray& b) { b.append(100, ' '); }, u"3 件目の後に 100 バイト"_s},
        {"tail counted as a record", [](QByteArray& b) { b.append(830, ' '); }, u"3 件目の後に 830 バイト"_s},
        {"record end", [&](QByteArray& b) { b[at(2, ItemRecord::EndStart)] = ' '; }, u"2 件目（在庫品No A2）のレコードの終わり"_s},
        {"not cp932", [&](QByteArray& b) { b[at(3, ItemRecord::textOffset(2) + 27)] = '\x82'; }, u"3 件目（在庫品No A3）の text[2]"_s},
        {"name hidden behind a NUL", [&](QByteArray& b) { b[at(1, ItemRecord::textOffset(1))] = '\0'; },
         u"1 件目（在庫品No A1）の text[1] に NUL 文字で隠れた文字"_s},
    };
    for (const Case& c : cases) {
        WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}, {u"A2"_s, u"b"_s}, {u"A3"_s, u"c"_s}});
        QByteArray bytes = TempClient::readBytes(client.ledgerPath());
        c.damage(bytes);
        TempClient::writeBytes(client.ledgerPath(), bytes);
        // All three commits, including an edit that changes nothing, must refuse the same damage
        // with `EBADMSG`, name where it is, point to the repair command, and leave the damaged
        // bytes as they were.
        const std::function<CommitResult()> commits[] = {
            [&] { return CommitSort(client.dialogs, client.state, {}); },
            [&] { return CommitDeletion(client.dialogs, client.state, {}); },
            [&] {
                return CommitLedgerEdit(client.dialogs, client.state, [](std::vector<ItemRecord>&) { return true; });
            },
        };
        for (const auto& commit : commits) {
            const CommitResult result = commit();
            EXPECT_EQ(result.io.errorCode, EBADMSG) << c.what;
            const QString message = CommitFailureMessage(result.io);
            EXPECT_TRUE(message.contains(c.named)) << c.what << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(u"tev-cli repair"_s)) << c.what;
            EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), bytes) << c.what;
        }
    }
    // Text padded with NULs, or a field of NULs only, is sound (other clients write such fields).
    QByteArray padded = TempClient::readBytes(client.ledgerPath());
    WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}});
    padded = TempClient::readBytes(client.ledgerPath());
    // Keeps the first byte of text[1] and fills the rest of that field, up to where text[2]
    // starts, with NULs. Field 15 below is filled with NULs entirely.
    std::fill(padded.begin() + ItemRecord::textOffset(1) + 1, padded.begin() + ItemRecord::textOffset(2), '\0');
    std::fill(padded.begin() + ItemRecord::textOffset(15), padded.begin() + ItemRecord::textOffset(16), '\0');
    TempClient::writeBytes(client.ledgerPath(), padded);
    EXPECT_TRUE(CommitSort(client.dialogs, client.state, {}).ok());
}

TEST(ItemSummary, RemovingRowsShiftsTheRestUpAndBlanksTheEnd)
{
    // Each test row uses n as its record number and as its digest, so rows can be told apart after
    // shifting.
    auto row = [](int n) { return ItemSummaryRow{QString::number(n), u"品"_s, {}, {}, n, quint64(n)}; };
    ItemSummaryTable table = {row(1), row(2), row(3), row(4)};
    EXPECT_EQ(RemoveSummaryRow(table, 2), row(2));
    // After the first removal the table is 1, 3, 4 and one blank, so row 3 now holds row(4).
    EXPECT_EQ(RemoveSummaryRow(table, 3), row(4)); // the last real row
    // The table keeps its size of 4. Removed rows leave blank entries at the end.
    EXPECT_EQ(table, (ItemSummaryTable{row(1), row(3), {}, {}}));
    // A blank row, the caption row and rows past the end remove nothing.
    for (int r : {0, 3, 4, 5})
        EXPECT_FALSE(RemoveSummaryRow(table, r)) << r;
    // The failed removals must leave the table unchanged.
    EXPECT_EQ(table, (ItemSummaryTable{row(1), row(3), {}, {}}));
}

TEST_F(SortDeleteTest, FailedOrCancelledCommitsLeaveTheLedgerWholeAndNoFileBehind)
{
    WriteItems(client.ledgerPath(), {{u"A1"_s, u"a"_s}, {u"A2"_s, u"b"_s}, {u"A3"_s, u"c"_s}});
    const QByteArray before = TempClient::readBytes(client.ledgerPath());
    const QList<ListedRecord> second{ReadItemSummary(client.state)[1].listed()};
    struct Case {
        const char* name;
        std::function<CommitResult()> commit;
    };
    const Case cases[] = {
        {"a record that does not exist",
         [&] {
             // Record 7 with digest 0 is listed while the ledger holds only 3 records.
             return CommitDeletion(client.dialogs, client.state, {{7, 0, u"A7"_s}});
         }},
        {"cancelled while writing",
         [&] {
             // The callback returning false cancels the commit. Here it does so when the writing
             // stage is reported.
             return CommitDeletion(client.dialogs, client.state, second,
                                   [](CommitStage s, int, int) { return s != CommitStage::Writing; });
         }},
        {"cancelled before the replacement",
         [&] {
             // Stops at the `Written` stage, after the new content exists but before it takes the
             // ledger's place. No partial file may remain.
             return CommitSort(client.dialogs, client.state, second,
                               [](CommitStage s, int, int) { return s != CommitStage::Written; });
         }},
    };
    for (const Case& c : cases) {
        const CommitResult result = c.commit();
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(CommitFailureMessage(result.io).isEmpty());
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), before) << c.name;
        EXPECT_EQ(strayFiles(), QStringList{}) << c.name << ": " << strayFiles().join(u',').toStdString();
    }
    // The failure text opens with the same two lines whatever the error; the screen tests expect
    // these lines too.
    EXPECT_TRUE(CommitFailureMessage(IoResult::failure(u"x"_s, ESTALE, {})).startsWith(u"　台帳の登録ができませんでした。\r　台帳は元のままです。\r"_s));
}

TEST_F(SortDeleteTest, ALinkInTheLedgersPlaceIsRefusedAndTheFileItPointsToStaysAsItWas)
{
    const QString elsewhere = client.root() + u"/elsewhere.dat"_s;
    WriteItems(elsewhere, {{u"B"_s, u"b"_s}, {u"A"_s, u"a"_s}});
    const QByteArray before = TempClient::readBytes(elsewhere);
    // The ledger's path is made a symbolic link to another ledger file.
    ASSERT_TRUE(QFile::link(elsewhere, client.ledgerPath()));
    // Both commits refuse the link with `ELOOP` instead of following it.
    EXPECT_EQ(CommitSort(client.dialogs, client.state, {}).io.errorCode, ELOOP);
    EXPECT_EQ(CommitDeletion(client.dialogs, client.state, {}).io.errorCode, ELOOP);
    EXPECT_TRUE(
        CommitFailureMessage(CommitSort(client.dialogs, client.state, {}).io).contains(u"シンボリックリンク"_s));
    EXPECT_EQ(TempClient::readBytes(elsewhere), before);
    // The link itself also stays in place, so the ledger path is not replaced by a regular file
    // either.
    EXPECT_TRUE(QFileInfo(client.ledgerPath()).isSymLink());
}

} // namespace
