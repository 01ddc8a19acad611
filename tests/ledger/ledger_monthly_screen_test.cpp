// The monthly in/out import on the ledger screen, offscreen: the monthly panel, the first-click
// questions of "入出庫記載" and "入出庫転記", the hand-over of the daily workbook (made from the
// blank form when missing) and the import with its messages and the list shown again.
#include "core/excel_import/monthly_import.h"
#include "core/storage/paths.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/ledger_control_names.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The whole question text is compared, \r breaks included, so any change to the dialog's wording
// must be made here too.
const QString EditQuestion = u"日毎予備品入出庫編集\r日毎入出庫数量Excelシートの編集を行います。（編集Excelを開きます）\r"
                             u"　※編集後は上書き保存\r　※編集Excelの日毎入出庫数量の入力（編集）により月毎合計値を\r"
                             u"　　入出庫転記により当ソフトデーターとしてインポートします。　"_s;
// The import question is compared in full like the edit one, and
// ImportShowsCompletionThenNotesAndTheListAgain expects it as the first dialog.
const QString ImportQuestion = u"日毎予備品入出庫数量取り込み\r入出庫転記→M在庫資料フォルダーの\r"
                               u"日毎入出庫数量入力後l、月合計数量を集計\r月毎合計値データを当システムデーターとしてインポートします。"_s;
// The completion message: its presence marks a finished import and its absence a refused or failed
// one.
const QString DoneMessage = u"　　月毎在庫入出庫数量のインポートを完了しました。　　　　"_s;

// Each test starts with monthly import switched on in the shared settings, an empty documents
// folder M在庫資料 under the data folder, and three items, A-001, B-010 and C-100, each with a
// previous stock and a stock of 10. The settings and items are written after the base SetUp and
// before openLedger, so the screen opens on them.
class LedgerMonthlyScreenTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        writeSettings({}, {{SharedLine::MonthlyImport, On}});
        documents = client.dataFolder() + u"M在庫資料/"_s;
        QDir().mkpath(documents);
        QList<ItemRecord> items;
        for (const QString& number : {u"A-001"_s, u"B-010"_s, u"C-100"_s}) {
            ItemRecord item;
            item.setText(ItemField::Number, number);
            item.setText(ItemField::Name, u"品"_s + number);
            item.setText(ItemField::PreviousStock, u"10"_s);
            item.setText(ItemField::Stock, u"10"_s);
            items.append(item);
        }
        writeItems(items);
        openLedger();
    }
    // Clicks with a real mouse event through QTest rather than through QPushButton::click.
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // The edit and import buttons sit on the monthly panel, so the panel is opened first.
    void openPanelAndClick(const char* name)
    {
        click("monthlyInOutButton");
        click(name);
    }
    // Copies a workbook from the test data into the documents folder. QFile::copy does not
    // overwrite, so a file already there fails the assertion.
    void placeFixture(const QString& name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + name, documents + name));
    }
    // Lists every dialog the scripted dialogs recorded since the last clear, in the order they
    // were shown.
    const QList<ScriptedDialogs::Shown>& shown() { return client.dialogs.shown(); }

    QString documents;
};

TEST_F(LedgerMonthlyScreenTest, TheMonthlyButtonOpensThePanelAndCloseHidesIt)
{
    QWidget* panel = control(LedgerControl::Monthly);
    EXPECT_FALSE(panel->isVisible());
    click("monthlyInOutButton");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), pixels(8760, 720));
    EXPECT_TRUE(control("monthlyEditButton")->isVisible());
    EXPECT_TRUE(control("monthlyImportButton")->isVisible());
    click("monthlyCloseButton");
    EXPECT_FALSE(panel->isVisible());
}

// Each button asks at its first click only; No does nothing more, yet from the first click on
// the data folder recovery stays quiet until the screen is opened again.
TEST_F(LedgerMonthlyScreenTest, FirstClicksAskOnceAndSuppressTheRecoveryUntilTheScreenOpensAgain)
{
    placeFixture(u"Mb入出庫月報.xlsx"_s);
    // A snapshot of the ledger's bytes, used to show that answering No writes nothing.
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    struct Case {
        const char* button;
        QString question;
        bool handsOver; // "入出庫記載" opens the workbook, "入出庫転記" imports it
    } cases[] = {{"monthlyEditButton", EditQuestion, true}, {"monthlyImportButton", ImportQuestion, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reopening the screen resets both the first-click question and the recovery suppression,
        // so each button is tried on a fresh screen.
        openLedger();
        client.dialogs.clear();
        EXPECT_FALSE(state().suppressRecovery);

        openPanelAndClick(c.button); // answered No
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].question);
        EXPECT_EQ(shown()[0].title, u"登録確認"_s);
        EXPECT_EQ(shown()[0].text, c.question);
        // The suppression starts with the first click even though the answer was No.
        EXPECT_TRUE(state().suppressRecovery);
        EXPECT_TRUE(desktop.opened.isEmpty());
        EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
        EXPECT_TRUE(control(LedgerControl::Monthly)->isVisible());

        client.dialogs.clear();
        // The second click goes ahead without asking: 記載 hands the workbook to the desktop, 転記
        // imports it and shows the completion message, and both hide the panel.
        click(c.button); // no question this time
        for (const auto& message : shown())
            EXPECT_FALSE(message.question);
        if (c.handsOver)
            EXPECT_EQ(desktop.opened, QStringList{documents + u"Mb入出庫月報.xlsx"_s});
        else
            EXPECT_EQ(shown().value(0).text, DoneMessage);
        EXPECT_FALSE(control(LedgerControl::Monthly)->isVisible());
        // Cleared so that the next case starts with no opened file.
        desktop.opened.clear();
    }
    openLedger();
    EXPECT_FALSE(state().suppressRecovery);
}

TEST_F(LedgerMonthlyScreenTest, EditHandsOverTheWorkbookAndMakesItFromTheBlankFormWhenMissing)
{
    // Every question is answered Yes, so the first click's question lets the edit go on.
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    openPanelAndClick("monthlyEditButton");
    // With neither the workbook nor the blank form present, the second dialog reports the missing
    // original, nothing is opened and the documents folder stays empty.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1].title, u"異常確認"_s);
    EXPECT_TRUE(shown()[1].text.startsWith(u"　日毎入出庫数量の原本Excelファイルが見つかりません。"_s)) << shown()[1].text.toStdString();
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(QDir(documents).isEmpty());

    const QString form = client.clientFolder() + u"原本INP/Mb入出庫月報.xlsx"_s;
    QDir().mkpath(client.clientFolder() + u"原本INP"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本INP/Mb入出庫月報.xlsx"), form));
    client.dialogs.clear();
    openPanelAndClick("monthlyEditButton");
    // No dialog at all: the question was already asked at the first click of this screen opening,
    // and the form now exists to be copied.
    EXPECT_TRUE(shown().isEmpty());
    const QString created = documents + u"Mb入出庫月報.xlsx"_s;
    EXPECT_EQ(desktop.opened, QStringList{created});
    // The new workbook is a byte-for-byte copy of the form.
    EXPECT_EQ(TempClient::readBytes(created), TempClient::readBytes(form));

    // The user's own .xls is opened as it is, never replaced by the form.
    QFile::remove(created);
    placeFixture(u"Mb入出庫月報.xls"_s);
    // With the .xls present, that file is handed over and no .xlsx is made from the form.
    openPanelAndClick("monthlyEditButton");
    EXPECT_EQ(desktop.opened.last(), documents + u"Mb入出庫月報.xls"_s);
    EXPECT_FALSE(QFile::exists(created));
}

TEST_F(LedgerMonthlyScreenTest, ImportShowsCompletionThenNotesAndTheListAgain)
{
    placeFixture(u"Mb入出庫月報.xlsx"_s);
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    EXPECT_EQ(list()->textMatrix(1, 14), QString());

    openPanelAndClick("monthlyImportButton");

    ASSERT_EQ(shown().size(), 3);
    EXPECT_EQ(shown()[0].text, ImportQuestion);
    EXPECT_EQ(shown()[1].title, u"確認"_s);
    EXPECT_EQ(shown()[1].text, DoneMessage);
    EXPECT_EQ(shown()[2].title, u"確認"_s);
    EXPECT_TRUE(shown()[2].text.contains(u"ZZ-999"_s)) << shown()[2].text.toStdString();
    EXPECT_TRUE(shown()[2].text.contains(u"No 2　B-010"_s)) << shown()[2].text.toStdString();

    auto* busy = control<QLabel>(LedgerControl::BusyCaption);
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(busy->text(), u"Excel出力中"_s);
    EXPECT_FALSE(control(LedgerControl::Monthly)->isVisible());
    EXPECT_EQ(labelText("pageLabel"), u" P 1"_s);
    EXPECT_EQ(labelText("countLabel"), u"総数 3"_s);
    EXPECT_EQ(list()->textMatrix(1, 1), u"A-001"_s);
    EXPECT_EQ(list()->textMatrix(1, 14), u"5"_s);
    EXPECT_EQ(list()->textMatrix(2, 15), u"5"_s);
}

TEST_F(LedgerMonthlyScreenTest, ImportWithoutWorkbookOrWithAFailedCommitShowsNoCompletion)
{
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    // The ledger is compared afterwards to show that the refused import changed nothing.
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    openPanelAndClick("monthlyImportButton");
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1].title, u"異常確認"_s);
    MonthlyImportResult missing;
    missing.workbook = WorkbookStatus::failure(WorkbookError::FileNotFound, QString());
    // The expected refusal is built by MonthlyImportRefusal from a FileNotFound result and the
    // .xls path, so the test follows that function's own wording.
    EXPECT_EQ(shown()[1].text, MonthlyImportRefusal(missing, documents + u"Mb入出庫月報.xls"_s));
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
    EXPECT_FALSE(control(LedgerControl::BusyCaption)->isVisible());

    // A ledger that cannot be read back for the commit: the commit's message, no completion.
    placeFixture(u"Mb入出庫月報.xlsx"_s);
    // Replacing the ledger file with a folder of the same name makes reading the ledger back for
    // the commit fail.
    QFile::remove(client.ledgerPath());
    QDir().mkpath(client.ledgerPath());
    client.dialogs.clear();
    openPanelAndClick("monthlyImportButton");
    ASSERT_FALSE(shown().isEmpty());
    // The first dialog is already the error, because this screen opening asked its question at the
    // earlier click.
    EXPECT_EQ(shown()[0].title, u"異常確認"_s);
    EXPECT_TRUE(shown()[0].text.startsWith(u"　台帳の登録ができませんでした。"_s)) << shown()[0].text.toStdString();
    for (const auto& message : shown())
        EXPECT_NE(message.text, DoneMessage);
}

} // namespace
