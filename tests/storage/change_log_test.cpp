// The change log: its line format, the fields a store names, the history of one item, and
// appends of several processes that never mix.
#include "core/storage/change_log.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/ledger_append.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The log path is a fixed file name in the client's data folder.
QString logPath(const TempClient& client)
{
    return client.dataFolder() + u"Ma在庫品履歴.log"_s;
}

// Splits the log into lines, checking that each ends in CR LF before stripping it. For example,
// "a\r\nb\r\n" splits into "a\r", "b\r" and an empty tail, which is dropped, giving "a" and "b".
// An empty file gives no lines.
QList<QByteArray> logLines(const TempClient& client)
{
    QByteArray bytes = TempClient::readBytes(logPath(client));
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

TEST(ChangeLogLine, IsCp932TabSeparatedWithCrLfAndReadsBack)
{
    // A full entry formats as tab-separated CP932 fields ending in CR LF, and parsing the line
    // without its CR LF gives the entry back.
    const ChangeLogEntry entry{u"2026/05/01 09:30:00"_s, u"PC-12"_s, u"訂正"_s, 7, u"A7"_s,
                               {u"品名: ボルト → ナット"_s, u"入庫 2026/04月: 5 → 8"_s}};
    const QByteArray line = FormatChangeLogLine(entry);
    EXPECT_EQ(line, Cp932::encode(u"2026/05/01 09:30:00\tPC-12\t訂正\t7\tA7\t品名: ボルト → ナット\t入庫 2026/04月: 5 → 8\r\n"_s));
    EXPECT_EQ(ParseChangeLogLine(line.chopped(2)), entry);

    // A line about a whole operation leaves record and item number empty; tabs and line breaks
    // inside values cannot split a line.
    const ChangeLogEntry summary{u"2026/05/01 09:30:00"_s, u"PC\t1"_s, u"並替"_s, 0, QString(), {u"件数:\r\n3"_s}};
    const QByteArray summaryLine = FormatChangeLogLine(summary);
    EXPECT_EQ(summaryLine, QByteArray("2026/05/01 09:30:00\tPC 1\t") + Cp932::encode(u"並替"_s) + "\t\t\t"
                               + Cp932::encode(u"件数:  3"_s) + "\r\n");
    // An empty record field reads back as 0.
    EXPECT_EQ(ParseChangeLogLine(summaryLine.chopped(2)).recordNo, 0);
}

TEST(ChangeLogDiff, NamesEachChangedFieldWithOldAndNewText)
{
    ItemRecord before;
    before.setText(ItemField::Number, u"A1"_s);
    before.setText(ItemField::Name, u"ボルト"_s);
    before.setText(ItemField::Stock, u" 5"_s);
    before.setQty(QtyRow::Received, 1, u"5"_s);
    ItemRecord after = before;
    after.setText(ItemField::Name, u"六角ボルト"_s);
    after.setText(ItemField::Stock, u"5"_s); // the same number written differently: no change
    after.setQty(QtyRow::Received, 1, u"8"_s);
    after.setQty(QtyRow::Issued, 13, u"2"_s);

    // With plain names, fields appear as text[i] and qty[row][column]. The three changes are the
    // name, the received quantity of column 1, and the issued quantity of column 13, whose empty
    // old value leaves nothing before the arrow.
    EXPECT_EQ(DescribeChanges(before, after, PlainFieldNames()),
              (QStringList{u"text[1]: ボルト → 六角ボルト"_s, u"qty[1][1]: 5 → 8"_s, u"qty[2][13]:  → 2"_s}));
    EXPECT_TRUE(DescribeChanges(before, before, PlainFieldNames()).isEmpty());
}

TEST(ChangeLogHistory, ReturnsTheLinesOfOneItemOldestFirst)
{
    TempClient client;
    client.state.setup.PcName = u"PC-1"_s;
    EXPECT_TRUE(ReadItemHistory(client.state.setup, u"A1"_s).isEmpty()); // no log yet

    ChangeLog first(client.state, ChangeOperation::NewItem);
    first.addLine(1, u"A1"_s, {u"品名:  → ボルト"_s});
    first.addLine(10, u"A10"_s);
    ASSERT_TRUE(first.write());
    EXPECT_EQ(first.lineCount(), 0); // written lines are forgotten

    // The origin set here is added in brackets to the operation name of lines written afterwards,
    // as the second history entry shows.
    client.state.ChangeOrigin = u"tev-cli move"_s;
    ChangeLog second(client.state, ChangeOperation::Correction);
    // A summary line names no item, so it stays out of the item histories but still counts among
    // the log lines.
    second.addSummary({u"件数: 10"_s});
    second.addLine(1, u"A1"_s, {u"入庫 2026/04月: 5 → 8"_s});
    ASSERT_TRUE(second.write());

    const QList<ChangeLogEntry> history = ReadItemHistory(client.state.setup, u"A1"_s);
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].operation, u"新規登録"_s);
    EXPECT_EQ(history[0].changes, QStringList{u"品名:  → ボルト"_s});
    EXPECT_EQ(history[1].operation, u"訂正 (tev-cli move)"_s);
    EXPECT_EQ(history[1].pcName, u"PC-1"_s);
    EXPECT_EQ(history[1].recordNo, 1);
    EXPECT_TRUE(QDateTime::fromString(history[1].when, u"yyyy/MM/dd hh:mm:ss"_s).isValid());
    EXPECT_EQ(ReadItemHistory(client.state.setup, u"A10"_s).size(), 1);
    // Item numbers match exactly: A is no prefix match for A1 or A10.
    EXPECT_TRUE(ReadItemHistory(client.state.setup, u"A"_s).isEmpty());
    // The four lines are two from the first write, plus a summary and one item line from the
    // second.
    EXPECT_EQ(logLines(client).size(), 4);
}

TEST(ChangeLogAppend, StoringANewItemLeavesItsLineAndAFailingLogIsReportedOnceWithoutUndoingTheStore)
{
    TempClient client;
    ItemRecord item;
    item.setText(ItemField::Number, u"N1"_s);
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, item).stored());
    ASSERT_EQ(ReadItemHistory(client.state.setup, u"N1"_s).size(), 1);
    EXPECT_EQ(ReadItemHistory(client.state.setup, u"N1"_s)[0].operation, u"追加"_s);

    // A log that cannot be opened for appending (a folder stands in its place).
    ASSERT_TRUE(QFile::remove(logPath(client)));
    ASSERT_TRUE(QDir().mkdir(logPath(client)));
    item.setText(ItemField::Number, u"N2"_s);
    // From here, storing N2 and N3 succeeds while each log append fails.
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, item).stored());
    item.setText(ItemField::Number, u"N3"_s);
    const AppendResult third = StoreNewItem(client.dialogs, client.state, item);
    ASSERT_TRUE(third.stored());
    EXPECT_FALSE(third.logWritten.ok);
    EXPECT_EQ(client.state.ledger.RecordCount, 3);
    // Two failed log writes give one dialog: the failure is reported once, and its text ends with
    // the log path.
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, u"異常確認"_s);
    EXPECT_TRUE(client.dialogs.shown()[0].text.startsWith(u"　変更履歴に書き込めませんでした。\r　台帳の変更は登録されています。\r"_s));
    EXPECT_TRUE(client.dialogs.shown()[0].text.endsWith(logPath(client)));

    // Once the log works again, a later failure is told again.
    ASSERT_TRUE(QDir().rmdir(logPath(client)));
    item.setText(ItemField::Number, u"N4"_s);
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, item).stored());
    ASSERT_TRUE(QFile::remove(logPath(client)));
    ASSERT_TRUE(QDir().mkdir(logPath(client)));
    ASSERT_TRUE(StoreNewItem(client.dialogs, client.state, item).stored());
    EXPECT_EQ(client.dialogs.shown().size(), 2);
}

// Two processes write batches of long lines at the same time: every batch lands whole.
TEST(ChangeLogAppend, BatchesOfTwoProcessesNeverInterleave)
{
    TempClient client;
    // Each worker is given its name, a batch count and a line count. The log must show each batch
    // as one unbroken block.
    const QString worker = QStringLiteral(TEV_BIN_DIR "/tev-change-log-worker");
    constexpr int Batches = 400;
    constexpr int Lines = 12;
    QProcess first;
    QProcess second;
    first.start(worker, {client.dataFolder(), u"P"_s, QString::number(Batches), QString::number(Lines)});
    second.start(worker, {client.dataFolder(), u"Q"_s, QString::number(Batches), QString::number(Lines)});
    QElapsedTimer waited;
    waited.start();
    // Waits up to 30 seconds for both ready files, then creates the go file so both processes are
    // released together. The timeout alone does not fail the test.
    while (!(QFile::exists(client.dataFolder() + u"ready-P"_s) && QFile::exists(client.dataFolder() + u"ready-Q"_s))
           && waited.elapsed() < 30000)
        QThread::msleep(1);
    TempClient::writeBytes(client.dataFolder() + u"go"_s, {});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0);
    ASSERT_EQ(second.exitCode(), 0);

    const QList<QByteArray> lines = logLines(client);
    // 400 batches of 12 lines from each process make 9600 lines.
    ASSERT_EQ(lines.size(), 2 * Batches * Lines);
    QSet<QString> batchesSeen;
    // Walks the log one batch at a time. All 12 lines share the batch's item number, carry record
    // numbers 1 to 12, have the item number's first letter as PC name, and hold a 200-character
    // change.
    for (qsizetype at = 0; at < lines.size(); at += Lines) {
        const ChangeLogEntry head = ParseChangeLogLine(lines[at]);
        EXPECT_FALSE(batchesSeen.contains(head.itemNumber)) << head.itemNumber.toStdString();
        batchesSeen.insert(head.itemNumber);
        for (int k = 0; k < Lines; ++k) {
            const ChangeLogEntry entry = ParseChangeLogLine(lines[at + k]);
            ASSERT_EQ(entry.itemNumber, head.itemNumber) << "line " << at + k;
            ASSERT_EQ(entry.recordNo, k + 1) << "line " << at + k;
            ASSERT_EQ(entry.pcName, head.itemNumber.left(1));
            ASSERT_EQ(entry.changes, QStringList{QString(200, QChar(u'棚')) + QString::number(k + 1)});
        }
    }
    // Every batch appears once, giving 800 distinct item numbers.
    EXPECT_EQ(batchesSeen.size(), 2 * Batches);
}

// Clients that store new items at the same time: one line per item, with the record number the
// item received.
TEST(ChangeLogAppend, ConcurrentNewItemsEachLeaveTheirLineWithTheirRecordNumber)
{
    TempClient client;
    const QString worker = QStringLiteral(TEV_BIN_DIR "/tev-append-worker");
    QProcess first;
    QProcess second;
    // Each worker stores 100 items, so the log must hold 200 lines.
    first.start(worker, {client.dataFolder(), u"P"_s, u"100"_s});
    second.start(worker, {client.dataFolder(), u"Q"_s, u"100"_s});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0);
    ASSERT_EQ(second.exitCode(), 0);

    const QList<QByteArray> lines = logLines(client);
    ASSERT_EQ(lines.size(), 200);
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    QSet<int> records;
    for (const QByteArray& line : lines) {
        const ChangeLogEntry entry = ParseChangeLogLine(line);
        ASSERT_GE(entry.recordNo, 1);
        ASSERT_LE(entry.recordNo, 200);
        records.insert(entry.recordNo);
        ItemRecord stored;
        // Record numbers are 1-based: record 1 starts at offset 0, and the item stored there must
        // be the one its log line names.
        stored.assignBytes(ledger.constData() + (entry.recordNo - 1) * ItemRecord::Length);
        EXPECT_EQ(stored.text(ItemField::Number), entry.itemNumber);
    }
    // All 200 record numbers differ, so no two items got the same record.
    EXPECT_EQ(records.size(), 200);
}

} // namespace
