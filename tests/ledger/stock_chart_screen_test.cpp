// "グラフ" of the edit frame: the chart of the item shown (as the frame shows it, unsaved entries
// included), its months as the month table labels them, and "PNG保存".
#include "core/excel_output/output_paths.h"
#include "ledger/ledger_screen_fixture.h"
#include "ui/ledger/edit_frame_screen.h"
#include "ui/ledger/stock_chart_panel.h"
#include "ui/ledger/stock_chart_widget.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture with one stored item: previous-year stock 10, proper stock 8, 5 received in month 1 and
// 9 issued in month 2, so month 1 ends at 15 and month 2 at 6. The ledger screen is opened on it.
class StockChartScreenTest : public LedgerScreenTest {
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        ItemRecord item;
        item.setText(ItemField::Number, u"B/7"_s);
        item.setText(ItemField::Name, u"ベアリング"_s);
        item.setText(ItemField::PreviousStock, u"10"_s);
        item.setText(ItemField::ProperStock, u"8"_s);
        item.setQty(QtyRow::Received, 1, u"5"_s);
        item.setQty(QtyRow::Issued, 2, u"9"_s);
        writeItems({item});
        screen = openLedger();
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // The panel is looked up by object name on every call, so this returns null once the panel has
    // been deleted. The close check at the end relies on that.
    StockChartPanel* panel() { return screen->findChild<StockChartPanel*>(u"stockChartPanel"_s); }

    LedgerScreen* screen = nullptr;
};

} // namespace

TEST_F(StockChartScreenTest, ShowsTheItemAsTheFrameHoldsItAndSavesItAsPng)
{
    // Picks the stored item in the list and opens it in the edit frame for correction.
    list()->setCurrentCell(1, 1);
    click("correctButton");
    // An entry not stored yet is in the chart: the chart draws what the frame shows.
    EditSession& session = screen->editing()->session();
    // This issue of 6 in month 3 is committed only to the edit session and is not written to
    // storage. With month 2 ending at 6, it brings month 3 to 0, and the chart has to show that.
    ASSERT_TRUE(session.selectMonthCell(QtyRow::Issued, 3));
    ASSERT_TRUE(session.commitEntry(u"6"_s));
    // Clearing the dialogs here means the save check below counts only the message about the saved
    // file.
    client.dialogs.clear();

    EXPECT_EQ(control<QPushButton>("chartButton")->text(), u"グラフ"_s);
    click("chartButton");
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    const StockChartData& chart = panel()->chartView()->chart();
    EXPECT_EQ(chart.itemNumber, u"B/7"_s);
    // The labels come from the month table. The first and last of the twelve lie a ledger year
    // apart, across the turn of the calendar year.
    EXPECT_EQ(chart.months.front(), u"2026/04月"_s);
    EXPECT_EQ(chart.months.back(), u"2027/03月"_s);
    EXPECT_EQ(chart.stock[0], 15);
    EXPECT_EQ(chart.stock[1], 6);
    EXPECT_EQ(chart.stock[2], 0);
    // Month 2 ends at 6, below the proper stock of 8. Month 3 is exactly 0. Month 1 ends at 15,
    // which is above 8, so it carries no mark.
    EXPECT_EQ(chart.marks[1], StockChartData::Mark::BelowProper);
    EXPECT_EQ(chart.marks[2], StockChartData::Mark::Zero);
    EXPECT_EQ(chart.marks[0], StockChartData::Mark::None);

    click("chartSaveButton");
    // The file goes to the documents folder, named through StockChartFileName, so the slash in the
    // number becomes an underscore.
    const QString path = DocumentsFolderPath(state().setup) + u"在庫推移_B_7.png"_s;
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_TRUE(client.dialogs.shown()[0].text.contains(path)) << client.dialogs.shown()[0].text.toStdString();
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    // The image is rendered at the chart widget's own size.
    EXPECT_EQ(saved.size(), panel()->chartView()->size());

    click("chartCloseButton");
    // Closing deletes the panel later through the event loop. Flushing the deferred deletes makes
    // that happen now, so the lookup finds nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(StockChartScreenTest, ANewItemWithoutNumberHasNoChart)
{
    click("newButton");
    client.dialogs.clear();
    // A new item has no number yet, so the chart button opens no panel and shows one message
    // instead.
    click("chartButton");
    EXPECT_EQ(panel(), nullptr);
    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].text, u"　在庫品Noが入力されていません。"_s);
}
