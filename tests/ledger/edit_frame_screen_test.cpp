// The edit frame on the ledger screen: the main buttons, the frame's buttons, cell clicks, the
// text box, the vocabulary panel and the entry pad, offscreen.
#include "core/ledger/ledger_texts.h"
#include "core/settings/year_rollover.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"
#include "ledger/ledger_items_helper.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/edit_frame_panel.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/entry_pad.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/vocabulary_panel.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the ledger screen over a ledger of generated items and reaches the frame's controls by
// their object names.
class EditFrameScreenTest : public LedgerScreenTest {
protected:
    // Items A1 to An, each with previous stock 10 and nothing else, are written before the screen
    // opens so that it reads them.
    void openWithItems(int count)
    {
        QList<ItemRecord> items;
        for (int n = 1; n <= count; ++n) {
            ItemRecord item;
            item.setText(ItemField::Number, QStringLiteral("A%1").arg(n));
            item.setText(ItemField::PreviousStock, QStringLiteral("10"));
            items.append(item);
        }
        writeItems(items);
        screen = openLedger();
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    FlexGrid* itemGrid() { return control<FlexGrid>("MSFlexGrid1"); }
    FlexGrid* monthGrid() { return control<FlexGrid>("MSFlexGrid2"); }
    QString modeCaption() { return labelText("modeCaption"); }
    // Returns null while no pad is open; tests check this after running deferred deletes.
    EntryPad* pad() { return screen->editing()->entryPad(); }
    // Selects the list row and presses "訂 正".
    void correctRow(int row)
    {
        list()->setCurrentCell(row, 1);
        click("correctButton");
        // Clears dialogs so that each check sees only what follows the correction.
        client.dialogs.clear();
    }

    LedgerScreen* screen = nullptr;
};

TEST_F(EditFrameScreenTest, CorrectNewAndCopyFollowTheSelectedRow)
{
    openWithItems(3);
    // The list shows two rows per item, so the items sit at rows 1, 3 and 5. Row 4 belongs to A2,
    // and the selection moves to its row 3.
    correctRow(4);  // the blue issued row belongs to the item above it
    EXPECT_EQ(modeCaption(), QStringLiteral("訂 正"));
    EXPECT_EQ(labelText("itemNumberLabel"), QStringLiteral("A2 "));
    EXPECT_EQ(list()->currentRow(), 3);

    // Three items fill rows 1 to 6, so row 7 opens a new item as No 4.
    correctRow(7);  // past the items: nothing selected
    EXPECT_EQ(modeCaption(), QStringLiteral("新 規"));
    EXPECT_EQ(labelText("recordNoLabel"), QStringLiteral(" No 4"));
    EXPECT_TRUE(control(LedgerControl::EditFrame)->isVisible());

    click("copyButton");
    EXPECT_EQ(client.dialogs.shown().back().text, QStringLiteral("新規画面では複写機能は実行できません。　"));

    correctRow(3);
    EXPECT_EQ(modeCaption(), QStringLiteral("訂 正"));
    EXPECT_EQ(labelText("itemNumberLabel"), QStringLiteral("A2 "));
    // Column 7 of the item grid shows A2's previous stock, 10.
    EXPECT_EQ(itemGrid()->textMatrix(1, 7), QStringLiteral("10"));
    // With No the caption changes to copy, but the record number stays 2.
    click("copyButton");  // answered No
    EXPECT_EQ(modeCaption(), QStringLiteral("複 写"));
    EXPECT_EQ(labelText("recordNoLabel"), QStringLiteral(" No 2"));
}

TEST_F(EditFrameScreenTest, PadOnAMonthCellReplacesTheValueAndRecalculates)
{
    openWithItems(1);
    correctRow(1);
    // Row 2 of the month grid is issued and column 1 is month 1; the stock in item column 9
    // becomes 10 − 4 = 6.
    monthGrid()->clicked(2, 1);
    ASSERT_NE(pad(), nullptr);
    // The point key is hidden for this cell.
    EXPECT_FALSE(pad()->findChild<QPushButton*>(QStringLiteral("padKeyPoint"))->isVisibleTo(pad()));
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey4")), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey0")), Qt::LeftButton);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("40"));
    // Clear empties the readout, so the next key gives "4" rather than "404".
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padClearButton")), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey4")), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    // The pad deletes itself later, so posted deferred deletes must run before pad() can return
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pad(), nullptr) << "the pad closes after a confirmation";
    EXPECT_EQ(monthGrid()->textMatrix(2, 1), QStringLiteral("4"));
    EXPECT_EQ(itemGrid()->textMatrix(1, 9), QStringLiteral("6"));

    // The pad starts at the field's own value and its first key replaces it.
    monthGrid()->clicked(2, 1);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("4"));
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey5")), Qt::LeftButton);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("5"));
    // Typing 12 and Return confirms 12 issued against a stock of 10, which is refused. The
    // read-back leaves month 1 empty, because the 4 was never stored.
    auto* box = pad()->findChild<QLineEdit*>(QStringLiteral("padTextBox"));
    box->show();
    QTest::keyClicks(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(client.dialogs.shown().back().text.contains(QStringLiteral("在庫数不足")));
    EXPECT_EQ(monthGrid()->textMatrix(2, 1), QString()) << "read back as stored";
}

TEST(VocabularyPanelEntries, TheWordNumberIsReadWholeUpToTheLastEntry)
{
    // Entry texts start with the word number. The whole number is read back for one to five
    // digits, even though the word itself begins with digits.
    for (const int number : {1, 9, 10, 999, 1000, 9999, 10000, 10010})
        EXPECT_EQ(VocabularyPanel::wordNumberOf(VocabularyPanel::entryText(number, QStringLiteral("12ボルト"))), number);
}

TEST_F(EditFrameScreenTest, EnterMovesAlongTheTextColumnsAndWordsComeFromTheList)
{
    // List 2 holds one word plus the end mark and is written before the screen opens, so the panel
    // lists both.
    writeSettings({}, {{ListCountLine(2), QStringLiteral("2")}});
    state().tables.Vocabulary.setEntry(2, 1, {QString(), QStringLiteral("ボルト")});
    EXPECT_TRUE(WriteVocabularyLists(state()));
    openWithItems(1);
    click("newButton");
    // Clicking column 0 of the item grid opens the text box and the vocabulary panel.
    itemGrid()->clicked(1, 0);
    auto* panel = control<VocabularyPanel>(LedgerControl::Vocabulary);
    EXPECT_TRUE(panel->isVisible());
    auto* box = control<QLineEdit>("textEntryBox");
    QList<int> columns;
    for (const char* text : {"n", "s", "m", "p"}) {
        box->setText(QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
        columns.append(itemGrid()->currentColumn());
    }
    // Enter moves through columns 0 → 1 → 2 → 3 and back to 0, so "m", typed third, lands in
    // column 2.
    EXPECT_EQ(columns, (QList<int>{1, 2, 3, 0}));
    EXPECT_EQ(itemGrid()->textMatrix(1, 2), QStringLiteral("m"));

    itemGrid()->clicked(1, 0);
    QListWidget* words = control<QListWidget>("List1");
    ASSERT_EQ(words->count(), 2);
    EXPECT_EQ(words->item(0)->text(), QStringLiteral("1    ボルト"));
    // Clicking a word fills the cell and hides the panel.
    words->itemClicked(words->item(0));
    EXPECT_EQ(itemGrid()->textMatrix(1, 0), QStringLiteral("ボルト"));
    EXPECT_FALSE(panel->isVisible());

    itemGrid()->clicked(1, 0);
    box->setText(QStringLiteral("ナット"));
    QTest::keyClick(box, Qt::Key_Return);
    client.dialogs.queueAnswer(Dialogs::Answer::Yes);
    // The typed word is appended as number 2, the list grows to 3 rows, and the list file, decoded
    // as CP932, contains it.
    click("addWordButton");
    EXPECT_EQ(words->count(), 3);
    EXPECT_EQ(words->item(1)->text(), QStringLiteral("2    ナット"));
    EXPECT_TRUE(Cp932::decode(TempClient::readBytes(VocabularyPath(state().setup, 2))).contains(QStringLiteral("ナット")));
}

TEST_F(EditFrameScreenTest, StoringANewItemShowsItInTheListAndTheCount)
{
    openWithItems(2);
    click("newButton");
    client.dialogs.clear();
    click("registerButton");
    // Storing without a number is refused with a message.
    EXPECT_TRUE(client.dialogs.shown().back().text.startsWith(QStringLiteral("在庫品Noが入力されていません。")));

    // Clicking the number label opens the pad, whose letter and digit keys make "N7".
    QTest::mouseClick(control<QLabel>("itemNumberLabel"), Qt::LeftButton);
    ASSERT_NE(pad(), nullptr);
    for (const char* key : {"padKeyN", "padKey7"})
        QTest::mouseClick(pad()->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    click("registerButton");
    // The third item's first list row is row 5, and the frame moves on to correcting record 3.
    EXPECT_EQ(labelText("countLabel"), QStringLiteral("総数 3"));
    EXPECT_EQ(list()->textMatrix(5, 1), QStringLiteral("N7"));
    EXPECT_EQ(modeCaption(), QStringLiteral("訂 正"));
    EXPECT_EQ(labelText("recordNoLabel"), QStringLiteral(" No 3"));
    EXPECT_TRUE(control(LedgerControl::EditFrame)->isVisible());
}

// The frame holds an item read in the old ledger year; another PC rolls the year over; "登　録"
// refuses (a hasty Yes must not write the old year back) and says what happened.
TEST_F(EditFrameScreenTest, AnItemReadBeforeAnotherPcsRolloverIsNotStored)
{
    openWithItems(1);
    correctRow(1);
    monthGrid()->clicked(2, 1);
    ASSERT_NE(pad(), nullptr);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey4")), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second client over the same files rolls the year over while the frame still holds an
    // unsaved entry from the old year.
    OtherPc other(state());
    ASSERT_TRUE(RollOverLedgerYear(other.dialogs, other.state, QStringLiteral("2026/04"), QStringLiteral("2027/04"),
                                   QDateTime::currentDateTime())
                    .ok());
    const QByteArray rolled = TempClient::readBytes(client.ledgerPath());
    client.dialogs.clear();
    // Every question would be answered Yes, yet the last dialog must be a notice, not a question,
    // and the ledger must stay as rolled.
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    click("registerButton");

    ASSERT_FALSE(client.dialogs.shown().isEmpty());
    EXPECT_FALSE(client.dialogs.shown().back().question);
    EXPECT_TRUE(client.dialogs.shown().back().text.contains(QStringLiteral("年度更新（2026/04 → 2027/04）")))
        << client.dialogs.shown().back().text.toStdString();
    EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), rolled);
}

// The pad opened on item A1's month cell: whatever moves the frame or uses the screen otherwise
// closes it, and nothing typed into it reaches another item.
TEST_F(EditFrameScreenTest, ThePadClosesWhenTheFrameMovesOnAndNeverWritesIntoAnotherItem)
{
    openWithItems(3);
    // For each action, a pad is opened on issued month 3 of record 1, a 2 is pressed, and the
    // action is clicked with Yes to any question. Afterwards the pad must be gone and no stored
    // record may have issued month 3 set.
    for (const char* action : {"nextItemButton", "copyButton", "clearAllButton", "clearInOutButton", "pageNextButton",
                               "filterButton", "sortButton", "deleteButton", "editFrameCloseButton"}) {
        SCOPED_TRACE(action);
        correctRow(1);
        monthGrid()->clicked(2, 3);
        const QPointer<EntryPad> opened = pad();
        ASSERT_NE(opened, nullptr);
        QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("padKey2")), Qt::LeftButton);
        client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
        click(action);
        // The default is set back to No before the next pass.
        client.dialogs.setDefaultAnswer(Dialogs::Answer::No);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.isNull());
        for (const ItemRecord& stored : ledger_items::ReadRecordFile(client.ledgerPath()))
            EXPECT_EQ(stored.qty(QtyRow::Issued, 3), QString());
    }

    // A pad that is somehow still open when the item changed is bound to its item and cell.
    correctRow(1);
    monthGrid()->clicked(2, 3);
    const QPointer<EntryPad> stale = pad();
    // Moves the session to record 2 directly, past the screen, so the pad stays open but its item
    // has changed.
    screen->editing()->session().startCorrect(2);
    client.dialogs.clear();
    QTest::mouseClick(stale->findChild<QPushButton*>(QStringLiteral("padKey2")), Qt::LeftButton);
    QTest::mouseClick(stale->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    // The confirmation writes nothing into record 2 and shows the place-changed message.
    EXPECT_EQ(screen->editing()->session().item().qty(QtyRow::Issued, 3), QString());
    ASSERT_FALSE(client.dialogs.shown().isEmpty());
    EXPECT_EQ(client.dialogs.shown().back().text, EntryPlaceChangedMessage());
}

TEST_F(EditFrameScreenTest, LoadingAnItemIntoTheFrameRunsTheStopAllCheck)
{
    openWithItems(3);
    correctRow(1);
    // The stop setting is written after the frame is loaded, so the check runs on the next load.
    writeSettings({}, {{SharedLine::StopAll, On}});
    click("nextItemButton");
    EXPECT_EQ(client.endRequests, 1);
    EXPECT_EQ(labelText("itemNumberLabel"), QStringLiteral("A1 ")) << "nothing loaded";
    // The end request is made once per run, so the flag is reset to allow a second one.
    state().programEnded = false;  // the end is asked for once per run
    client.dialogs.setDefaultAnswer(Dialogs::Answer::Yes);
    click("copyButton");
    EXPECT_EQ(client.endRequests, 2);
    // The copy was stopped by the check, so the caption stays that of the correction.
    EXPECT_EQ(modeCaption(), QStringLiteral("訂 正"));
}

TEST_F(EditFrameScreenTest, APadEntryThatIsNoNumberIsRefusedAndNeverStored)
{
    openWithItems(1);
    correctRow(1);
    // Row 1 of the month grid is received and column 2 is month 2.
    monthGrid()->clicked(1, 2);
    for (const char* key : {"padKey1", "padKeyComma", "padKey2"})
        QTest::mouseClick(pad()->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    // "1,2" is refused, because the comma is not followed by a group of three digits.
    EXPECT_TRUE(client.dialogs.shown().back().text.startsWith(QStringLiteral("「1,2」は数値ではありません。")));
    EXPECT_EQ(monthGrid()->textMatrix(1, 2), QString());
    click("registerButton");
    EXPECT_EQ(ledger_items::ReadRecordFile(client.ledgerPath())[0].qty(QtyRow::Received, 2), QString());

    monthGrid()->clicked(1, 2);
    for (const char* key : {"padKey1", "padKeyComma", "padKey2", "padKey0", "padKey0"})
        QTest::mouseClick(pad()->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
    QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
    EXPECT_EQ(monthGrid()->textMatrix(1, 2), QStringLiteral("1,200"));
    // "1,200" is accepted and shown with its comma, and the stock becomes 10 + 1200 = 1210, shown
    // as "1,210".
    EXPECT_EQ(itemGrid()->textMatrix(1, 9), QStringLiteral("1,210"));
}

// A quantity entered and not stored: leaving the item or the screen asks first. Cancel stays,
// No gives the entry up, Yes stores it.
TEST_F(EditFrameScreenTest, EntriesNotStoredAreAskedAboutBeforeTheFrameLeavesTheItem)
{
    openWithItems(3);
    // Types 4 into received month 2 of the item in the frame and clears the dialogs.
    const auto enterFour = [this] {
        monthGrid()->clicked(1, 2);
        QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padKey4")), Qt::LeftButton);
        QTest::mouseClick(pad()->findChild<QPushButton*>(QStringLiteral("padConfirmButton")), Qt::LeftButton);
        client.dialogs.clear();
    };
    // Reads the stored file, so it shows only what was stored; record numbers count from 1.
    const auto received = [this](int record) {
        return ledger_items::ReadRecordFile(client.ledgerPath())[record - 1].qty(QtyRow::Received, 2);
    };
    correctRow(1);
    enterFour();

    for (const char* leave : {"pageNextButton", "nextItemButton", "correctButton", "newButton", "sortButton",
                              "editFrameCloseButton", "exitButton"}) {
        SCOPED_TRACE(leave);
        client.dialogs.queueChoice(Dialogs::Choice::Cancel);
        // With Cancel each way out shows the question with a cancel choice and stays on the
        // screen, with A1 and its unsaved 4 still shown.
        click(leave);
        ASSERT_FALSE(client.dialogs.shown().isEmpty());
        EXPECT_EQ(client.dialogs.shown().back().text, UnsavedEntriesQuestion());
        EXPECT_TRUE(client.dialogs.shown().back().withCancel);
        EXPECT_EQ(host.current(), screen);
        EXPECT_EQ(labelText("itemNumberLabel"), QStringLiteral("A1 "));
        EXPECT_EQ(monthGrid()->textMatrix(1, 2), QStringLiteral("4"));
        client.dialogs.clear();
    }
    client.dialogs.queueChoice(Dialogs::Choice::Cancel);
    // Closing the window asks the same question.
    screen->close();  // the window's close box
    EXPECT_EQ(client.dialogs.shown().back().text, UnsavedEntriesQuestion());
    EXPECT_EQ(host.current(), screen);

    client.dialogs.queueChoice(Dialogs::Choice::No);
    // No gives the entry up and moves on to A2, so record 1 stays empty.
    click("nextItemButton");
    EXPECT_EQ(labelText("itemNumberLabel"), QStringLiteral("A2 "));
    EXPECT_EQ(received(1), QString()) << "given up";

    enterFour();
    // Gives the exit a menu screen to go back to.
    host.setMenuFactory([](ScreenHost&) { return new QWidget; });
    client.dialogs.queueChoice(Dialogs::Choice::Yes);
    // Yes stores the 4 into record 2 before leaving for the menu.
    click("exitButton");
    EXPECT_EQ(received(2), QStringLiteral("4"));
    EXPECT_TRUE(host.currentKey().isEmpty()) << "back at the menu";
}

} // namespace
