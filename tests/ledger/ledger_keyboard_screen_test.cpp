// The ledger screen from the keyboard, offscreen: the entry pad's keys, the edit tables' cells,
// paging, Enter on a list row, the item-number jump box (as a barcode scanner types) and Esc.
#include "core/ledger/ledger_texts.h"
#include "ledger/ledger_items_helper.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/entry_pad.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/vocabulary_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture whose openWithItems writes items A1, A2, … each named and with a previous stock of 10,
// then opens, shows and activates the screen so keys and focus work offscreen.
class LedgerKeyboardTest : public LedgerScreenTest {
protected:
    void openWithItems(int count)
    {
        QList<ItemRecord> items;
        for (int n = 1; n <= count; ++n) {
            ItemRecord item;
            item.setText(ItemField::Number, QStringLiteral("A%1").arg(n));
            item.setText(ItemField::Name, QStringLiteral("ボルト%1").arg(n));
            item.setText(ItemField::PreviousStock, QStringLiteral("10"));
            items.append(item);
        }
        writeItems(items);
        screen = openLedger();
        screen->show();
        // Without an active window QApplication::focusWidget stays null and the focus checks fail.
        QApplication::setActiveWindow(screen);
    }
    FlexGrid* monthGrid() { return control<FlexGrid>("MSFlexGrid2"); }
    FlexGrid* itemGrid() { return control<FlexGrid>("MSFlexGrid1"); }
    QLineEdit* jumpBox() { return control<QLineEdit>("itemNumberJumpBox"); }
    EntryPad* pad() { return screen->editing()->entryPad(); }
    QString itemShown() { return labelText("itemNumberLabel"); }
    // Types the number and ends with Return, the way a scanner finishes its input.
    void scan(const QString& number)
    {
        QTest::keyClicks(jumpBox(), number);
        QTest::keyClick(jumpBox(), Qt::Key_Return);
    }
    QString storedReceipt(int record, int month)
    {
        // Reads the record file from disk, so it shows what the save wrote; record is 1-based,
        // record 2 is A2.
        return ledger_items::ReadRecordFile(client.ledgerPath())[record - 1].qty(QtyRow::Received, month);
    }

    LedgerScreen* screen = nullptr;
};

// Scan the item number, move to a month cell with the arrows, type the quantity, Enter, Ctrl+S.
TEST_F(LedgerKeyboardTest, AQuantityIsTypedIntoAMonthCellAndStoredWithoutTheMouse)
{
    openWithItems(3);
    EXPECT_EQ(QApplication::focusWidget(), jumpBox()) << "the jump box has the focus when the screen opens";
    scan(QStringLiteral("A2"));
    EXPECT_EQ(itemShown(), QStringLiteral("A2 "));
    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << "no explanation box on the way";
    // The jump box selects its text after a jump so that the next scan replaces it.
    EXPECT_EQ(jumpBox()->selectedText(), QStringLiteral("A2")) << "ready for the next scan";

    FlexGrid* months = monthGrid();
    months->setFocus();
    // Starting at column 1, two Right keys land on column 3, the cell checked below as
    // textMatrix(1, 3).
    months->setCurrentCell(1, 1);
    QTest::keyClick(months, Qt::Key_Right);
    QTest::keyClick(months, Qt::Key_Right);
    QTest::keyClick(months, Qt::Key_1);  // the first digit opens the pad with it
    ASSERT_NE(pad(), nullptr);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("1"));
    // Keys go to the active window, so the pad must be active before its keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pad(), 2000));
    EXPECT_EQ(QApplication::focusWidget(), pad()) << "the pad takes the keyboard";
    QTest::keyClick(pad(), Qt::Key_7);
    // 7 is typed then erased; keypad 5 follows the opening 1, giving "15".
    QTest::keyClick(pad(), Qt::Key_Backspace);
    QTest::keyClick(pad(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("15"));
    QTest::keyClick(pad(), Qt::Key_Enter, Qt::KeypadModifier);
    // Runs the pad's pending deletion so the closed pad is no longer found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pad(), nullptr);
    EXPECT_EQ(months->textMatrix(1, 3), QStringLiteral("15"));

    ASSERT_TRUE(QTest::qWaitForWindowActive(screen, 2000)) << "the keyboard is back in the ledger window";
    // Ctrl+S saves; month column 3 of A2 is stored as record 2, month 3.
    QTest::keyClick(months, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(storedReceipt(2, 3), QStringLiteral("15"));

    // Enter on a cell opens the pad at its value; Delete empties it, Esc closes it unchanged.
    QTest::keyClick(months, Qt::Key_Return);
    ASSERT_NE(pad(), nullptr);
    EXPECT_EQ(pad()->readoutText(), QStringLiteral("15"));
    QTest::keyClick(pad(), Qt::Key_Delete);
    EXPECT_EQ(pad()->readoutText(), QString());
    QTest::keyClick(pad(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pad(), nullptr);
    EXPECT_EQ(months->textMatrix(1, 3), QStringLiteral("15"));
}

TEST_F(LedgerKeyboardTest, AnUnknownNumberIsToldAndKeptSelectedForTheNextScan)
{
    openWithItems(2);
    scan(QStringLiteral("ZZ9"));
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown().back().text, UnknownItemNumberMessage(QStringLiteral("ZZ9")));
    // An unknown number does not open the edit frame.
    EXPECT_TRUE(control(LedgerControl::EditFrame)->isHidden());
    EXPECT_EQ(jumpBox()->selectedText(), QStringLiteral("ZZ9"));
    scan(QStringLiteral("A1"));  // the next scan replaces the selected text
    EXPECT_EQ(itemShown(), QStringLiteral("A1 "));

    // F2 and Ctrl+F both send the focus to the jump box.
    QTest::keyClick(list(), Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), jumpBox());
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), jumpBox());
}

TEST_F(LedgerKeyboardTest, PageKeysPageAndEnterOnARowOpensItsItem)
{
    openWithItems(30);
    list()->setFocus();
    // Page 2 starts with A13, so a page holds 12 items.
    QTest::keyClick(list(), Qt::Key_PageDown);
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 2"));
    EXPECT_EQ(list()->textMatrix(1, 1), QStringLiteral("A13"));
    QTest::keyClick(list(), Qt::Key_PageUp);
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 1"));

    list()->setCurrentCell(4, 2);  // the issues row of A2
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(itemShown(), QStringLiteral("A2 "));
    // Enter on a row opens its item in correction mode, the same as the correct button.
    EXPECT_EQ(labelText("modeCaption"), QStringLiteral("訂 正"));
}

TEST_F(LedgerKeyboardTest, EscClosesThePanelOnTopOneAtATime)
{
    openWithItems(2);
    scan(QStringLiteral("A1"));
    itemGrid()->setFocus();
    itemGrid()->setCurrentCell(1, 0);
    QTest::keyClick(itemGrid(), Qt::Key_Return);  // the name: text box and word list
    EXPECT_FALSE(control(LedgerControl::Vocabulary)->isHidden());
    // The first Esc closes only the word list, the panel on top; the second closes the frame.
    QTest::keyClick(itemGrid(), Qt::Key_Escape);
    EXPECT_TRUE(control(LedgerControl::Vocabulary)->isHidden());
    EXPECT_FALSE(control(LedgerControl::EditFrame)->isHidden());
    QTest::keyClick(itemGrid(), Qt::Key_Escape);
    EXPECT_TRUE(control(LedgerControl::EditFrame)->isHidden());
}

// Tab walks the command bar, then the list, then the frame, never stopping inside the list.
TEST_F(LedgerKeyboardTest, TabReachesTheCommandButtonsInTheirOrder)
{
    openWithItems(2);
    QStringList order;
    QWidget* at = jumpBox();
    // Fourteen Tab stops, skipping widgets that are hidden, disabled or take no Tab focus, as Tab
    // itself does.
    for (int step = 0; step < 14; ++step) {
        order.append(at->objectName());
        do
            at = at->nextInFocusChain();
        while (!(at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus)));
    }
    const QStringList expected = QStringLiteral("itemNumberJumpBox pageNextButton pagePreviousButton sortButton "
                                                "deleteButton filterButton correctButton newButton ledgerExcelButton "
                                                "exitButton")
                                     .split(u' ');
    EXPECT_EQ(order.mid(0, expected.size()), expected);
    EXPECT_TRUE(order.contains(QStringLiteral("f1Grid1")));
    // f1Grid1 is a single stop among the fourteen, so Tab passes through it without stopping on
    // its cells.
    EXPECT_EQ(order.count(QStringLiteral("f1Grid1")), 1);
    // The & makes Alt+S press the sort button.
    EXPECT_EQ(control<QPushButton>("sortButton")->text(), QStringLiteral("&Sort"));
}

// A new item from the keyboard: its number typed on the item-number caption, then Ctrl+S.
TEST_F(LedgerKeyboardTest, ANewItemNumberIsTypedOnItsCaption)
{
    openWithItems(1);
    control<QPushButton>("newButton")->click();
    auto* number = control<QWidget>("itemNumberLabel");
    EXPECT_TRUE(number->focusPolicy() & Qt::TabFocus);
    // Typing N on the caption opens the pad; 7 and Return complete the number N7.
    QTest::keyClick(number, Qt::Key_N);
    ASSERT_NE(pad(), nullptr);
    QTest::keyClick(pad(), Qt::Key_7);
    QTest::keyClick(pad(), Qt::Key_Return);
    EXPECT_EQ(itemShown(), QStringLiteral("N7 "));
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen, 2000));
    QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
    // The saved new item joins A1, making the count 2.
    EXPECT_EQ(labelText("countLabel"), QStringLiteral("総数 2"));
}

} // namespace
