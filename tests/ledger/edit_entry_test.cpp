// The entry pad's commits into the item being edited, the modes and the clears, without widgets.
#include "core/ledger/ledger_colours.h"
#include "core/storage/vocabulary.h"
#include "edit_session_fixture.h"

namespace {

// Short names for the received and issued quantity rows, used as the first argument of enterMonth
// and qty.
constexpr int In = QtyRow::Received;
constexpr int Out = QtyRow::Issued;

TEST_F(EditSessionTest, ShortageIsRefusedWithTheMonthHeadingAndACorrectedItemIsReadBack)
{
    session.startCorrect(1);  // previous 10, received 5 in month 1
    ASSERT_TRUE(enterMonth(In, 3, QStringLiteral("7")));  // not stored: read back on refusal
    // By the end of month 2 the stock is 10 + 5 = 15, and the month 3 receipt comes later, so
    // issuing 16 leaves −1. The message is headed with month 2's heading, 2026/05.
    EXPECT_FALSE(enterMonth(Out, 2, QStringLiteral("16")));
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().shown().back().text,
              QStringLiteral("2026/05月 この数量では在庫数不足となります。\r入力以前の数値に戻します。　"));
    // The refusal reads the record back, so the unsaved month 3 receipt is lost too.
    EXPECT_EQ(session.item(), ReadItem(client.ledgerPath(), 1)) << "all unsaved changes given up";

    // 10 + 5 − 15 = 0: the stock reaches exactly zero, which is allowed and shown in the
    // zero-stock colour.
    EXPECT_TRUE(enterMonth(Out, 2, QStringLiteral("15")));
    EXPECT_EQ(session.item().text(ItemField::Stock), QStringLiteral("0"));
    EXPECT_EQ(session.cells().item[ItemColumn::Stock], QStringLiteral("0"));
    EXPECT_EQ(session.cells().stockColour, LedgerColour::ZeroStock);
    EXPECT_EQ(session.cells().month[Out][QtyColumn::Total], QStringLiteral("15"));
    // The change is held in memory until a store, so an edit stays pending.
    EXPECT_TRUE(state().EditPending);

    // Lowering the early receipt: month 1 still holds, the year does not; no prefix.
    dialogs().clear();
    // With 15 issued in month 2, a month 1 receipt of 4 gives 10 + 4 = 14 at month 1 but 14 − 15 =
    // −1 at month 2.
    EXPECT_FALSE(enterMonth(In, 1, QStringLiteral("4")));
    EXPECT_TRUE(dialogs().shown().back().text.startsWith(QStringLiteral(" この数量では")));
}

TEST_F(EditSessionTest, OnAFullLedgerTheCorrectedItemStaysTheOneReadBackAndStored)
{
    // The ledger at its capacity: opening it must not move the edit to another record.
    const ItemRecord filler = MakeEditItem({QStringLiteral("Z9"), QString(), QString()});
    {
        // Appends MaxRecords − 3 fillers after the fixture's three items, so the ledger holds
        // exactly MaxRecords records and the last one is a filler.
        QFile ledger(client.ledgerPath());
        ASSERT_TRUE(ledger.open(QIODevice::Append));
        ASSERT_TRUE(ledger.write(filler.bytes().repeated(LedgerFiles::MaxRecords - 3)) > 0);
    }
    session.startCorrect(1);
    // The refusal must read record 1 back, not another record, even with the ledger full.
    EXPECT_FALSE(enterMonth(Out, 2, QStringLiteral("16")));
    EXPECT_EQ(session.recordNo(), 1);
    EXPECT_EQ(session.item(), ReadItem(client.ledgerPath(), 1));

    ASSERT_TRUE(enterMonth(Out, 2, QStringLiteral("15")));
    ASSERT_TRUE(session.store().stored());
    EXPECT_EQ(ReadItem(client.ledgerPath(), 1).text(ItemField::Stock), QStringLiteral("0"));
    // Storing record 1 must leave record MaxRecords, the last filler, as it was.
    EXPECT_EQ(ReadItem(client.ledgerPath(), LedgerFiles::MaxRecords), filler) << "the last record untouched";
}

TEST_F(EditSessionTest, RefusedEntryOnANewItemReturnsToTheStateBeforeIt)
{
    // A new item is not in the ledger, so a refusal restores the state in memory from before the
    // entry instead of reading a record back.
    session.startNew();
    ASSERT_TRUE(enterItemRow(ItemColumn::PreviousStock, QStringLiteral("10")));
    ASSERT_TRUE(enterMonth(Out, 1, QStringLiteral("4")));
    const ItemRecord before = session.item();
    const FrameCells cellsBefore = session.cells();
    // Previous 10 minus 4 issued in month 1 leaves 6, and issuing 7 in month 2 would leave −1.
    EXPECT_FALSE(enterMonth(Out, 2, QStringLiteral("7")));
    EXPECT_EQ(session.item(), before);
    EXPECT_EQ(session.cells().item, cellsBefore.item);
    EXPECT_EQ(session.cells().month, cellsBefore.month);
}

TEST_F(EditSessionTest, NumberCellsTakeNumbersOnlyAndRefuseWhatCannotFit)
{
    session.startCorrect(1);  // previous 10, received 5 in month 1
    // One row per typed text and the text expected in the record afterwards.
    struct Case {
        const char16_t* typed;
        const char16_t* stored;  // nullptr: refused, nothing changes
    };
    // Accepted: commas in groups of three are dropped, decimals are kept, full-width digits become
    // ASCII, and empty text stays empty. Refused: letters, a group of two or four digits after a
    // comma, and an exponent.
    const Case cases[] = {
        {u"1,200", u"1200"}, {u"12,345.5", u"12345.5"}, {u"１２", u"12"}, {u"", u""},
        {u"12abc", nullptr}, {u"abc", nullptr}, {u"1,20", nullptr}, {u"1e3", nullptr}, {u"12,3456", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        dialogs().clear();
        // A snapshot is taken for each case, because accepted cases change the item.
        const ItemRecord before = session.item();
        const bool accepted = enterMonth(In, 2, QString::fromUtf16(c.typed));
        EXPECT_EQ(accepted, c.stored != nullptr);
        if (c.stored) {
            EXPECT_EQ(session.item().qty(In, 2), QString::fromUtf16(c.stored));
            continue;
        }
        // A refused entry leaves the item unchanged and shows exactly one dialog.
        EXPECT_EQ(session.item(), before);
        ASSERT_EQ(dialogs().shown().size(), 1);
        EXPECT_TRUE(dialogs().shown().back().text.contains(QStringLiteral("は数値ではありません")));
    }
    // The unit price too: "1,200" is 1200, and the stock value follows.
    EXPECT_TRUE(enterItemRow(ItemColumn::UnitPrice, QStringLiteral("1,200")));
    EXPECT_EQ(session.item().text(ItemField::UnitPrice), QStringLiteral("1200"));
    EXPECT_FALSE(enterItemRow(ItemColumn::UnitPrice, QStringLiteral("12円")));
    EXPECT_EQ(session.item().text(ItemField::UnitPrice), QStringLiteral("1200"));

    const ItemRecord before = session.item();
    for (const QString& value : {QStringLiteral("1234567890"), QStringLiteral("9999999")}) {
        SCOPED_TRACE(value.toStdString());
        dialogs().clear();
        // Each value is refused with one dialog, and the item stays as the snapshot taken before
        // the loop.
        EXPECT_FALSE(enterMonth(In, 3, value)) << "too long for the field, or the total overflows";
        ASSERT_EQ(dialogs().shown().size(), 1);
        EXPECT_EQ(session.item(), before);
    }
}

TEST_F(EditSessionTest, PlannedQuantitiesRecomputeRatesOnlyAndNeverReportAShortage)
{
    // A lone item with 5 issued in month 1 and no previous stock, total stored as " 5". It
    // replaces the ledger, so it is record 1.
    ItemRecord shortItem = MakeEditItem({QStringLiteral("S1"), QString(), QString()});
    shortItem.setQty(Out, 1, QStringLiteral("5"));
    shortItem.setQty(Out, QtyColumn::Total, QStringLiteral(" 5"));
    WriteEditItems(client.ledgerPath(), {shortItem});
    session.startCorrect(1);
    session.selectMonthCell(In, QtyColumn::Planned);
    EXPECT_TRUE(session.commitEntry(QStringLiteral("150")));
    session.selectMonthCell(Out, QtyColumn::Planned);
    // Planned cells only recompute rates. 5 issued against 4 planned gives 125.0, which the record
    // keeps as 1250 and the cell shows with its decimal point; no shortage is reported, though the
    // stock would be negative.
    EXPECT_TRUE(session.commitEntry(QStringLiteral("4")));
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_EQ(session.item().qty(Out, QtyColumn::Rate), QStringLiteral("1250"));
    EXPECT_EQ(session.cells().month[Out][QtyColumn::Rate], QStringLiteral("125.0"));
    // Rate cells are not entry cells, so selecting one is refused with a message.
    EXPECT_FALSE(session.selectMonthCell(In, QtyColumn::Rate));
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("  入力枠ではありません。　"));
}

TEST_F(EditSessionTest, ItemNumberEntryAsksAboutANumberAnotherItemHas)
{
    session.startNew();
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    // A2 is record 2's number, so a new item typed with it raises the duplicate question. Yes
    // keeps the previous, still empty, number.
    enterItemNumber(QStringLiteral("A2"));
    ASSERT_EQ(dialogs().shown().size(), 1);
    EXPECT_EQ(dialogs().shown()[0].text,
              QStringLiteral("  2 項目に同一在庫品Noがあります。\r入力在庫品NOをを修修正目に戻します。　"));
    EXPECT_EQ(session.item().text(ItemField::Number), QString()) << "Yes keeps the old number";

    dialogs().queueAnswer(Dialogs::Answer::No);
    enterItemNumber(QStringLiteral("A2"));
    EXPECT_EQ(session.item().text(ItemField::Number), QStringLiteral("A2")) << "No accepts the duplicate";
    // The number label shows the number followed by a space.
    EXPECT_EQ(session.cells().itemNumber, QStringLiteral("A2 "));

    dialogs().clear();
    // Record 2 holds A2 itself, so entering A2 there asks nothing.
    session.startCorrect(2);
    enterItemNumber(QStringLiteral("A2"));
    EXPECT_TRUE(dialogs().shown().isEmpty()) << "the item's own number is no duplicate";
}

TEST_F(EditSessionTest, CopyOnlyFromACorrectionAndNoKeepsTheCaption)
{
    session.startNew();
    EXPECT_FALSE(session.copy());
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("新規画面では複写機能は実行できません。　"));

    session.startCorrect(1);
    // No answer is queued, so the question is answered No. The caption still switches to Copy,
    // while the mode and record number stay those of the correction.
    EXPECT_FALSE(session.copy());  // answered No
    EXPECT_EQ(session.modeCaption(), ModeCaption::Copy);
    EXPECT_EQ(session.mode(), 1);
    EXPECT_EQ(session.recordNo(), 1);

    session.startCorrect(1);
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    // After Yes the copy becomes mode 2 at record 4, the next free record after the three items.
    // It keeps the number and previous stock but drops the month quantities and the start of use.
    ASSERT_TRUE(session.copy());
    EXPECT_EQ(session.mode(), 2);
    EXPECT_EQ(session.recordNo(), 4);
    const ItemRecord& copy = session.item();
    EXPECT_EQ(copy.text(ItemField::Number), QStringLiteral("A1"));
    EXPECT_EQ(copy.text(ItemField::PreviousStock), QStringLiteral("10"));
    EXPECT_EQ(copy.qty(In, 1), QString());
    EXPECT_EQ(copy.text(ItemField::StartOfUse), QString());
}

TEST_F(EditSessionTest, ClearInOutKeepsTheItemWhileClearAllEmptiesTheNumberToo)
{
    session.startCorrect(1);
    session.clearInOut();
    const ItemRecord& item = session.item();
    // Fields are checked by raw index: 0, 1, 5, 7 and 8 stay filled, while 6, 9, 10 and 11 are
    // emptied along with the month quantities.
    for (int field : {0, 1, 5, 7, 8})
        EXPECT_FALSE(item.text(field).isEmpty()) << field;
    for (int field : {6, 9, 10, 11})
        EXPECT_TRUE(item.text(field).isEmpty()) << field;
    EXPECT_EQ(item.qty(In, 1), QString());
    EXPECT_EQ(session.cells().item[ItemColumn::StartOfUse], QString());

    // clearAll empties the item number as well, but keeps the mode and the record number.
    session.clearAll();
    EXPECT_EQ(session.item().text(ItemField::Number), QString());
    EXPECT_EQ(session.cells().itemNumber, QString());
    EXPECT_EQ(session.recordNo(), 1) << "mode and record number stay";
}

TEST_F(EditSessionTest, EnterMovesThroughTheTextColumnsAndWordsComeFromTheList)
{
    session.startNew();
    EXPECT_EQ(session.selectItemCell(ItemColumn::Name), CellAction::TextEntry);
    QList<int> visited;
    // Each Enter returns the column moved to. "w2" was typed third, in column 2, so the maker
    // field holds it, and after column 3 the move wraps to 0.
    for (int k = 0; k < 4; ++k)
        visited.append(session.enterText(QStringLiteral("w%1").arg(k)));
    EXPECT_EQ(visited, (QList<int>{1, 2, 3, 0}));
    EXPECT_EQ(session.item().text(ItemField::Maker), QStringLiteral("w2"));
    session.selectItemCell(ItemColumn::Unit);
    // In the unit column Enter stays at 0 and the typed text remains in the entry.
    EXPECT_EQ(session.enterText(QStringLiteral("箱")), 0);
    EXPECT_EQ(session.entryText(), QStringLiteral("箱"));

    // List 3 gets "M8" as word 1, and its count line says 2, so entry 2 is the empty end mark. The
    // list is written to its file.
    state().tables.Vocabulary.setEntry(3, 1, {QString(), QStringLiteral("M8")});
    state().setup.SharedSettings[ListCountLine(3)] = QStringLiteral("2");
    ASSERT_TRUE(WriteVocabularyLists(state()));
    session.selectItemCell(ItemColumn::Shiyo);
    EXPECT_TRUE(session.pickWord(1));
    EXPECT_EQ(session.item().text(ItemField::Shiyo), QStringLiteral("M8"));
    // Picking the end mark is refused and the shiyo field keeps "M8".
    EXPECT_FALSE(session.pickWord(2)) << "the empty end mark";
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("仕様が入力されていません。"));
    EXPECT_EQ(session.item().text(ItemField::Shiyo), QStringLiteral("M8"));

    // "追記": the word typed last goes to the end of the list and into its file.
    session.selectItemCell(ItemColumn::Shiyo);
    session.enterText(QStringLiteral("M10"));
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    // The added word takes position 2, after the last word, and is written to list 3's file.
    session.addWordToList();
    EXPECT_EQ(state().tables.Vocabulary.entry(3, 2).word, QStringLiteral("M10"));
    EXPECT_TRUE(TempClient::readBytes(VocabularyPath(state().setup, 3)).contains("M10"));
    dialogs().queueAnswer(Dialogs::Answer::Yes);
    // Adding the same word a second time reports AlreadyPresent.
    EXPECT_EQ(session.addWordToList(), AddWordOutcome::AlreadyPresent);
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("項目リストに同じ語句があります。"));
    // Asked first; No adds nothing.
    session.enterText(QStringLiteral("M12"));
    dialogs().queueAnswer(Dialogs::Answer::No);
    // The question comes before any change, so No leaves the list at 2 entries.
    EXPECT_EQ(session.addWordToList(), AddWordOutcome::Declined);
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("項目リストに M12 を追加しますか？\r※リスト最下部に追加され"));
    EXPECT_EQ(state().tables.Vocabulary.wordCount(3), 2);
}

} // namespace
