// The workbook buttons of the ledger screen, offscreen: "在庫品Excel" with its question,
// "個別仕様Excel" of the edit frame and the filter bar's "Excel出力"; each tells where its file is.
#include "core/excel_output/item_spec_workbook.h"
#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/excel_output/workbook_output_notice.h"
#include "core/workbook/workbook_operations.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/filter_panel.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/ledger_list_panel.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Fixture with the ledger template workbook copied into the client's template folder, the output
// and documents folders made, and three items K1 to K3 at unit price 1200, opened on the screen.
class LedgerExcelScreenTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
        // The template is copied to TemplateWorkbookPath, the place the ledger output reads it
        // from; the test that removes it relies on this.
        QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(state().setup));
        QDir().mkpath(OutputFolderPath(state().setup));
        QDir().mkpath(DocumentsFolderPath(state().setup));
        QList<ItemRecord> items;
        for (int n = 1; n <= 3; ++n) {
            ItemRecord item;
            item.setText(ItemField::Number, QStringLiteral("K%1").arg(n));
            item.setText(ItemField::Name, QStringLiteral("品%1").arg(n));
            item.setText(ItemField::UnitPrice, QStringLiteral("1200"));
            items.append(item);
        }
        writeItems(items);
        screen = openLedger();
    }
    // Finds the button through the fixture's control lookup by object name and clicks it with the
    // mouse.
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Lists every file in the output folder whatever its name, so any stray output counts.
    QStringList outputs() { return QDir(OutputFolderPath(state().setup)).entryList(QDir::Files); }
    // A negative index means the last dialog shown; with none shown it returns an empty string, so
    // comparisons fail instead of indexing an empty list.
    QString shownText(qsizetype i = -1)
    {
        const auto& shown = client.dialogs.shown();
        return shown.isEmpty() ? QString() : shown[i < 0 ? shown.size() - 1 : i].text;
    }

    LedgerScreen* screen = nullptr;
};
} // namespace

TEST_F(LedgerExcelScreenTest, LedgerExcelAsksThenWritesAndHandsOver)
{
    click("ledgerExcelButton"); // answered No
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].question);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("登録確認"));
    EXPECT_EQ(shownText(), QStringLiteral("在庫品台帳Excelを出力しますか？　"));
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());

    // Queues Yes for the next question only; the first click had nothing queued and was answered
    // No.
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click("ledgerExcelButton");
    // The path is built from today's date the same way the output names its file.
    const QString path = LedgerWorkbookPath(state().setup, QDate::currentDate());
    EXPECT_EQ(desktop.opened, QStringList{path});
    // Three dialogs: the first click's question, the second click's question and the completion
    // notice, since the list was not cleared between the clicks.
    ASSERT_EQ(client.dialogs.shown().size(), 3); // the question, and where the workbook is
    EXPECT_FALSE(client.dialogs.shown()[2].question);
    EXPECT_EQ(client.dialogs.shown()[2].title, QStringLiteral("Excel出力完了"));
    // The notice breaks lines with \r and shows the path with native separators.
    EXPECT_EQ(shownText(), QStringLiteral("　Excelファイルを出力しました。\r　") + QDir::toNativeSeparators(path));
    EXPECT_FALSE(control(LedgerControl::BusyCaption)->isVisible());
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    // Cell (3, 3) of the written sheet holds the item count, 3 for K1 to K3.
    EXPECT_EQ(book->sheet().text(3, 3), QStringLiteral("3"));
}

TEST_F(LedgerExcelScreenTest, LedgerExcelWithoutTemplateShowsThe53MessageAndWritesNothing)
{
    QFile::remove(TemplateWorkbookPath(state().setup));
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click("ledgerExcelButton");
    // Two dialogs: the Yes question and the error; the missing template stops the output before
    // any file is made.
    ASSERT_EQ(client.dialogs.shown().size(), 2);
    EXPECT_EQ(client.dialogs.shown()[1].title, QStringLiteral("Excel出力異常"));
    EXPECT_EQ(shownText(), QStringLiteral("原本Excelフォルダー内のExcelファイル\r　在庫出力台帳.xlsx\r　　が見つかりません。"));
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(LedgerExcelScreenTest, ItemSpecificationNeedsACurrentItem)
{
    // A new item has no record yet, so the specification output has nothing to write.
    click("newButton"); // a new item is not in the ledger yet
    client.dialogs.clear();
    click("itemSpecificationButton");
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].title, QStringLiteral("設備台帳確認"));
    EXPECT_EQ(shownText(), QStringLiteral("　　  在庫仕様Excelを出力できません。　　　　"));
    // The documents folder stays empty, so no partial workbook is left behind.
    EXPECT_TRUE(QDir(DocumentsFolderPath(state().setup)).isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(LedgerExcelScreenTest, ItemSpecificationWritesTheItemShown)
{
    list()->setCurrentCell(3, 1); // item 2
    // The correct button opens item K2 in the edit frame; the specification output writes the
    // frame's item.
    click("correctButton");
    client.dialogs.clear();
    click("itemSpecificationButton");
    const QString path = ItemSpecWorkbookPath(state().setup, QStringLiteral("K2"));
    EXPECT_EQ(desktop.opened, QStringList{path});
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(shownText(), WorkbookWrittenNotice(path).text);
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(path, book).ok());
    EXPECT_EQ(book->sheet().text(4, 3), QStringLiteral("K2"));
    EXPECT_EQ(book->sheet().text(7, 3), QStringLiteral("品2"));
    // The unit price 1200 is written with a thousands separator.
    EXPECT_EQ(book->sheet().text(11, 3), QStringLiteral("1,200"));
}

TEST_F(LedgerExcelScreenTest, FilterBarExcelWritesTheHitList)
{
    // The hit list is written in the order given: K3 at row 5, K1 at row 7, two rows apart, and
    // the count 2 at (3, 3).
    screen->view().HitList = {3, 1};
    screen->listPanel()->filterBar()->excelButton()->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(shownText(), WorkbookWrittenNotice(desktop.opened[0]).text);
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(desktop.opened[0], book).ok());
    EXPECT_EQ(book->sheet().text(3, 3), QStringLiteral("2"));
    EXPECT_EQ(book->sheet().text(5, 3), QStringLiteral("K3"));
    EXPECT_EQ(book->sheet().text(7, 3), QStringLiteral("K1"));
}

// When no program takes the workbook (none registered, or the desktop refused), each output says
// so with the path of the file it has written.
TEST_F(LedgerExcelScreenTest, EveryOutputThatNoProgramTookSaysSoWithThePath)
{
    // The desktop stub refuses every file but still records the path it was handed, so each output
    // is expected to hand over exactly one.
    desktop.result = false;
    // One row per output: a name for the failure trace and a lambda that runs it on the fixture's
    // screen, captured by reference.
    const struct {
        const char* what;
        std::function<void()> run;
    } outputs[] = {
        {"在庫品Excel",
         [&] {
             client.dialogs.queueAnswer(Dialogs::Answer::Yes);
             click("ledgerExcelButton");
         }},
        {"Excel出力",
         [&] {
             screen->view().HitList = {2};
             screen->listPanel()->filterBar()->excelButton()->click();
         }},
        {"個別仕様Excel",
         [&] {
             // Row 3 is item K2; the edit frame must be open for the specification button to have
             // an item.
             list()->setCurrentCell(3, 1);
             click("correctButton");
             click("itemSpecificationButton");
         }},
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.what);
        // State is reset per output so each one's single handed-over path and last dialog are its
        // own.
        desktop.opened.clear();
        client.dialogs.clear();
        output.run();
        ASSERT_EQ(desktop.opened.size(), 1);
        const QString path = desktop.opened[0];
        EXPECT_TRUE(QFile::exists(path));
        const auto& last = client.dialogs.shown().last();
        EXPECT_FALSE(last.question);
        EXPECT_EQ(last.title, QStringLiteral("Excel出力確認"));
        // Compared with the notice built by WorkbookNotOpenedNotice for the same path, so the
        // wording has one source.
        EXPECT_EQ(last.text, WorkbookNotOpenedNotice(path, true).text);
        EXPECT_TRUE(last.text.contains(QDir::toNativeSeparators(path)));
    }
}

// A large ledger is written under a progress dialog that counts the items; the window is kept
// painted by it, and it is gone once the workbook is handed over.
TEST_F(LedgerExcelScreenTest, ALargeLedgerShowsItsProgressWithTheCount)
{
    // Written after the screen opened; the expected count of 5,000 shows the output reads the
    // items from the file at the click.
    QList<ItemRecord> items;
    for (int n = 1; n <= 5000; ++n) {
        ItemRecord item;
        item.setText(ItemField::Number, QStringLiteral("N%1").arg(n));
        item.setText(ItemField::Name, QStringLiteral("品"));
        items.append(item);
    }
    writeItems(items);
    QStringList labels;
    // setValue of the modal dialog runs the event loop: the timer fires while the output works.
    QTimer watch;
    // Each time the timer fires, the dialog is looked up by object name and its label recorded; it
    // is found only while the output runs.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* progress = screen->findChild<QProgressDialog*>(QStringLiteral("ledgerWorkbookProgress")))
            labels.append(progress->labelText());
    });
    // An interval of 0 fires on each pass of the event loop the progress dialog runs.
    watch.start(0);
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    click("ledgerExcelButton");
    watch.stop();

    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.first().startsWith(QStringLiteral("在庫品台帳Excelを出力しています。\n")));
    // The last label ends with the total formatted as 5,000, so the count uses a thousands
    // separator.
    EXPECT_TRUE(labels.last().endsWith(QStringLiteral(" / 5,000 件"))) << labels.last().toStdString();
    // The dialog is deleted, not just hidden, by the time the click returns.
    EXPECT_EQ(screen->findChild<QProgressDialog*>(QStringLiteral("ledgerWorkbookProgress")), nullptr);
    EXPECT_EQ(client.dialogs.shown().last().title, QStringLiteral("Excel出力完了"));
    EXPECT_EQ(desktop.opened.size(), 1);
}
