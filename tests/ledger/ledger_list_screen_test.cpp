// The list of the ledger screen: paging by its buttons, what a page draws, the reads a page
// change makes, list clicks, "次　項" of the edit frame and the movable panels.
#include "ledger_screen_fixture.h"

#include "ui/ledger/colour_label_widget.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/ledger_control_names.h"
#include "ui/ledger/paging_controller.h"

#include <QPushButton>
#include <QTest>

namespace {

// Builds one ledger item for PageDrawsNumbersAndStockColours, in which only the number, stock,
// proper stock and the issued row's rate vary. The fixed unit price 1200 lets the test check the
// formatted "1,200". The fixed stock value 1234567 lets it check the total of six items, 6 × 1 234
// 567 = 7 407 402.
ItemRecord item(const QString& number, const char* stock, const char* proper, const char* rate = "")
{
    ItemRecord record;
    record.setText(ItemField::Number, number);
    record.setText(ItemField::UnitPrice, QStringLiteral("1200"));
    record.setText(ItemField::StockValue, QStringLiteral("1234567"));
    record.setText(ItemField::ProperStock, QString::fromLatin1(proper));
    record.setText(ItemField::Stock, QString::fromLatin1(stock));
    record.setText(ItemField::StartOfUse, QStringLiteral("2025/06"));
    // The received quantity is 5 in column 1 and 0 in column 2; the list shows the first and
    // leaves the second cell blank.
    record.setQty(QtyRow::Received, 1, QStringLiteral("5"));
    record.setQty(QtyRow::Received, 2, QStringLiteral("0"));
    record.setQty(QtyRow::Issued, QtyColumn::Rate, QString::fromLatin1(rate));
    return record;
}

// static_cast does no type check, so only widgets that are QPushButtons may be passed.
void click(QWidget* button)
{
    static_cast<QPushButton*>(button)->click();
}

// Each record takes two grid rows (received, then issued), so a page holds twelve items: item k
// sits at row 2k − 1, and rows 11 and 13 hold the sixth and seventh items. Thirty records give the
// pages A1–A12, A13–A24 and A25–A30. Next from page 3 and Previous from page 1 wrap around.
TEST_F(LedgerScreenTest, PageButtonsTurnThePagesOfThirtyRecords)
{
    WriteTestLedger(client.ledgerPath(), 30);
    LedgerScreen* screen = openLedger();
    FlexGrid* grid = list();
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 1"));
    EXPECT_EQ(labelText("countLabel"), QStringLiteral("総数 30"));
    // Opening leaves the edit session on record 30, the record count here.
    EXPECT_EQ(screen->editing()->session().recordNo(), 30);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->textMatrix(23, 1), QStringLiteral("A12"));
    // Row 2 is the first item's issued row, and column 13 holds its row caption.
    EXPECT_EQ(grid->textMatrix(2, 13), QStringLiteral("出庫"));

    const struct {
        const char* button;
        const char* label;
        const char* row1;
        const char* row11;
        const char* row13;
    } steps[] = {
        {"pageNextButton", " P 2", "A13", "A18", "A19"},
        {"pageNextButton", " P 3", "A25", "A30", ""},
        {"pageNextButton", " P 1", "A1", "A6", "A7"},
        {"pagePreviousButton", " P 3", "A25", "A30", ""},
    };
    for (const auto& s : steps) {
        click(control(s.button));
        EXPECT_EQ(labelText("pageLabel"), QString::fromLatin1(s.label));
        EXPECT_EQ(grid->textMatrix(1, 1), QString::fromLatin1(s.row1)) << s.label;
        EXPECT_EQ(grid->textMatrix(11, 1), QString::fromLatin1(s.row11)) << s.label;
        EXPECT_EQ(grid->textMatrix(13, 1), QString::fromLatin1(s.row13)) << s.label;
        EXPECT_EQ(grid->textMatrix(0, 14), QStringLiteral("2026/04月"));
        EXPECT_EQ(cellColour(grid, 14, 3), LedgerColour::CaptionBlue) << "the shading survives the page change";
        // Each page change puts the cursor back on row 1.
        EXPECT_EQ(grid->currentRow(), 1);
    }
    // Row 14 is the seventh item's issued row, which is empty on page 3 because that page's last
    // item, A30, is its sixth.
    EXPECT_TRUE(grid->textMatrix(14, 13).isEmpty());
}

// Twenty hits, records 2, 4, … 40, of a 40-record ledger. Page 1 shows hits 1–12, with A24 at row
// 23. Page 2 shows the remaining eight from record 26, which leaves row 17 onward empty.
TEST_F(LedgerScreenTest, FilterPageButtonsPageTheHitList)
{
    WriteTestLedger(client.ledgerPath(), 40);
    LedgerScreen* screen = openLedger();
    // The view state is filled directly instead of running a filter, so the test shows the hit
    // page and its buttons itself; filterMode and the first page are set before showHitListPage
    // reads the view.
    for (int k = 1; k <= 20; ++k)
        screen->view().HitList.append(2 * k);
    screen->view().filterMode = true;
    screen->view().page = FirstPage();
    screen->paging()->showHitListPage();
    control(LedgerControl::HitPageButtons)->show();
    EXPECT_EQ(list()->textMatrix(1, 1), QStringLiteral("A2"));

    click(control("hitPageNextButton"));
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 2"));
    EXPECT_EQ(list()->textMatrix(1, 0), QStringLiteral("26"));
    EXPECT_EQ(list()->textMatrix(17, 1), QString());
    EXPECT_FALSE(control(LedgerControl::HitPageButtons)->isHidden()) << "paging the result keeps its buttons";
    click(control("hitPagePreviousButton"));
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 1"));
    EXPECT_EQ(list()->textMatrix(23, 1), QStringLiteral("A24"));
}

// With the ledger at its capacity of 50 009 records, each page change reads thirteen records,
// starting one after the previous page's twelfth: Next from page 1 starts at 13, then at 25.
// Previous from page 1 wraps to page 4168. The 4167 × 12 = 50 004 records before that page leave
// five, 50 005 to 50 009, so only five reads are made.
TEST_F(LedgerScreenTest, EachPageChangeOfAFullLedgerReadsAtMostThirteenRecords)
{
    WriteTestLedger(client.ledgerPath(), LedgerFiles::MaxRecords);
    LedgerScreen* screen = openLedger();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(labelText("countLabel"), QStringLiteral("総数 50009"));
    EXPECT_EQ(list()->textMatrix(23, 1), QStringLiteral("A12"));

    std::vector<int> reads;
    const RecordReader ledger = LedgerRecordReader(state());
    // The wrapper logs each record number asked for and then reads it from the ledger, so the
    // pages drawn stay the same while the reads are counted.
    screen->paging()->setRecordReader([&](int n) {
        reads.push_back(n);
        return ledger(n);
    });
    const struct {
        const char* button;
        int firstRead;
        size_t count;
    } steps[] = {
        {"pageNextButton", 13, 13},
        {"pageNextButton", 25, 13},
        {"pagePreviousButton", 13, 13},
        {"pagePreviousButton", 1, 13},
        {"pagePreviousButton", 50005, 5},  // wrapped to the last page: 50 005 .. 50 009
    };
    for (const auto& s : steps) {
        // Cleared on each click so that each step counts only its own reads.
        reads.clear();
        click(control(s.button));
        ASSERT_EQ(reads.size(), s.count) << s.button;
        EXPECT_EQ(reads.front(), s.firstRead);
    }
    EXPECT_EQ(labelText("pageLabel"), QStringLiteral(" P 4168"));
    // Row 9 holds the fifth and last item of page 4168.
    EXPECT_EQ(list()->textMatrix(9, 1), QStringLiteral("A50009"));
    client.dialogs.clear(); // the capacity message at every open
}

// There are six items of two rows each, so item k, counted from 0, has its received row at 2k + 1
// and its stock in column 11. The expected colours follow from each stock against the proper stock
// of 10. The loop runs once with decimals off and once with them on; with them on, non-zero stock
// gains one decimal place, while 0 and an empty stock stay as they are.
TEST_F(LedgerScreenTest, PageDrawsNumbersAndStockColours)
{
    writeItems({item(QStringLiteral("Z0"), "0", "10", "1234"), item(QStringLiteral("M1"), "-1", "10"),
                item(QStringLiteral("M2"), "-2", "10"), item(QStringLiteral("E10"), "10", "10", "5"),
                item(QStringLiteral("B7"), "7", "10"), item(QStringLiteral("N"), "", "10", "0")});
    for (const bool decimals : {false, true}) {
        SCOPED_TRACE(decimals);
        // The settings are rewritten and the ledger reopened on each pass, so the page is drawn
        // with that decimal setting.
        writeSettings({}, {{SharedLine::Decimals, decimals ? On : QStringLiteral("0")}});
        openLedger();
        FlexGrid* grid = list();
        const struct {
            const char* stockText;
            quint32 colour;
        } expected[] = {{"0", LedgerColour::ZeroStock}, {decimals ? "-1.0" : "-1", LedgerColour::BelowProper},
                        {decimals ? "-2.0" : "-2", LedgerColour::ZeroStock}, {decimals ? "10.0" : "10", LedgerColour::WindowBackground},
                        {decimals ? "7.0" : "7", LedgerColour::BelowProper}, {"", LedgerColour::WindowBackground}};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(grid->textMatrix(2 * k + 1, 11), QString::fromLatin1(expected[k].stockText)) << k;
            EXPECT_EQ(cellColour(grid, 2 * k + 1, 11), expected[k].colour) << k;
        }
        EXPECT_EQ(grid->textMatrix(1, 6), QStringLiteral("1,200"));
        EXPECT_EQ(grid->textMatrix(1, 14), decimals ? QStringLiteral("5.0") : QStringLiteral("5"));
        EXPECT_EQ(grid->textMatrix(1, 15), QString());
        // Column 27 of an issued row shows the rate with its last digit after the point: 1234
        // becomes 123.4 on row 2, 5 becomes .5 on row 8 (E10), and 0 on row 12 (N) leaves the cell
        // empty.
        EXPECT_EQ(grid->textMatrix(2, 27), QStringLiteral("123.4"));
        EXPECT_EQ(grid->textMatrix(8, 27), QStringLiteral(".5"));
        EXPECT_EQ(grid->textMatrix(12, 27), QString());
        EXPECT_EQ(grid->textMatrix(1, 28), QString()) << "no start-of-use column";
        EXPECT_EQ(labelText("stockValueLabel"), QStringLiteral("7,407,402"));
    }
    // Turning to an empty page gives the stock cells back their background.
    click(control("pageNextButton"));
    // Six items fit on page 1, so page 2 draws no item, and row 1's stock cell has neither text
    // nor a stock colour.
    EXPECT_EQ(cellColour(list(), 1, 11), LedgerColour::WindowBackground);
    EXPECT_EQ(list()->textMatrix(1, 11), QString());
}

// Eleven records fill rows 1–21, and row 23 stays empty. From row 21 the next item is row 23, with
// nothing to load. The step after that wraps to row 1, loads record 1 and switches the screen to
// mode 1 with its 訂 正 caption; the next goes to row 3, record 2.
TEST_F(LedgerScreenTest, NextItemOfTheEditFrameWalksThePage)
{
    WriteTestLedger(client.ledgerPath(), 11);
    LedgerScreen* screen = openLedger();
    FlexGrid* grid = list();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(21, 2)).center());
    EXPECT_EQ(grid->currentRow(), 21);
    EXPECT_EQ(grid->currentColumn(), 2);

    click(control("nextItemButton"));
    EXPECT_EQ(grid->currentRow(), 23);
    EXPECT_EQ(screen->editing()->session().recordNo(), 11) << "nothing loaded";

    click(control("nextItemButton"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(screen->editing()->session().recordNo(), 1);
    EXPECT_EQ(screen->editing()->session().item().text(ItemField::Number), QStringLiteral("A1"));
    EXPECT_EQ(screen->view().LedgerMode, 1);
    EXPECT_EQ(control<ColourLabel>("modeCaption")->text(), QStringLiteral("訂 正"));
    EXPECT_EQ(control<ColourLabel>("modeCaption")->colourValue(), LedgerColour::ModeCaption);
    EXPECT_EQ(labelText("recordNoLabel"), QStringLiteral(" No 1"));

    click(control("nextItemButton"));
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(screen->editing()->session().recordNo(), 2);
}

// Narrow sets columns 1 and 2 to 1400 twips and hides columns 3–9, while column 10 stays shown.
// Wide shows columns 1–9 again at the widths listed.
TEST_F(LedgerScreenTest, NarrowAndWideColumns)
{
    openLedger();
    FlexGrid* grid = list();
    QTest::mouseClick(control("narrowColumnsPicture"), Qt::LeftButton);
    EXPECT_EQ(grid->colWidthTwips(1), 1400);
    EXPECT_EQ(grid->colWidthTwips(2), 1400);
    for (int col = 3; col <= 9; ++col)
        EXPECT_TRUE(grid->isColumnHidden(col)) << col;
    EXPECT_FALSE(grid->isColumnHidden(10));
    QTest::mouseClick(control("wideColumnsPicture"), Qt::LeftButton);
    // Index 0 only pads the array so that wide[col] matches the column number; column 0 is not
    // checked.
    const int wide[] = {0, 2400, 2400, 2400, 2400, 1800, 1000, 1000, 1000, 1000};
    for (int col = 1; col <= 9; ++col) {
        EXPECT_FALSE(grid->isColumnHidden(col)) << col;
        EXPECT_EQ(grid->colWidthTwips(col), wide[col]) << col;
    }
}

// Each panel has two preset places, ▼ low and ▲ high, plus a drag handle. Presets and releases are
// kept within the background, and during the drag the panel follows the pointer pixel for pixel.
TEST_F(LedgerScreenTest, PanelsMoveByDragAndByTheirPresets)
{
    openLedger();
    QWidget* frame = control(LedgerControl::EditFrame);
    QWidget* filter = control(LedgerControl::Filter);
    const QSize area = control("backgroundPicture")->size();
    frame->show();
    filter->show();
    // The frame is too wide for a left of 1660 and the filter panel too high for a top of 8880:
    // both are kept at the background's right and bottom edges.
    const int frameLeft = area.width() - frame->width();
    const int filterBottomTop = area.height() - filter->height();

    QTest::mouseClick(control("editFrameLowPicture"), Qt::LeftButton);
    // Low puts the frame's top at 6700 twips and high puts it at 3360; the left stays at the right
    // edge computed above.
    EXPECT_EQ(frame->pos(), QPoint(frameLeft, pixels(0, 6700).y()));
    QTest::mouseClick(control("editFrameHighPicture"), Qt::LeftButton);
    EXPECT_EQ(frame->pos(), QPoint(frameLeft, pixels(0, 3360).y()));
    QTest::mouseClick(control("filterPanelLowPicture"), Qt::LeftButton);
    // The filter's low preset keeps its left at 12000 and clamps its top to the bottom edge; the
    // high preset gives 12000, 1640.
    EXPECT_EQ(filter->pos(), QPoint(pixels(12000, 0).x(), filterBottomTop));
    QTest::mouseClick(control("filterPanelHighPicture"), Qt::LeftButton);
    EXPECT_EQ(filter->pos(), pixels(12000, 1640));

    // Dragged by the handle the panel follows the pointer, then stays within its bounds.
    QWidget* handle = control("editFrameHandle");
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(handle, QPoint(5 - 50, 5 + 50));
    // While the button is held, the frame moves by the pointer's offset, 50 pixels left and 50
    // down.
    EXPECT_EQ(frame->pos(), QPoint(frameLeft - 50, pixels(0, 3360).y() + 50));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-2000, -2000));
    // Releasing far past the top left clamps the frame to 500, 900, the same corner ClampEditFrame
    // returns in the paging test.
    EXPECT_EQ(frame->pos(), pixels(500, 900));

    QWidget* filterHandle = control("filterPanelHandle");
    QTest::mousePress(filterHandle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(filterHandle, Qt::LeftButton, {}, QPoint(3000, 3000));
    // Released past the bottom right, the filter keeps to the right edge with a top of 8040;
    // released past the top left, it clamps to 500, 0.
    EXPECT_EQ(filter->pos(), QPoint(area.width() - filter->width(), pixels(0, 8040).y()));
    QTest::mousePress(filterHandle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(filterHandle, Qt::LeftButton, {}, QPoint(-2000, -2000));
    EXPECT_EQ(filter->pos(), pixels(500, 0));
}

} // namespace
