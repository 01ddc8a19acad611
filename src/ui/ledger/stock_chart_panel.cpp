/*
 * Opens the stock chart of one ledger record in a tool window of its own and saves that chart as a
 * PNG. ShowStockChart closes any chart panel already under the screen, found by object name. It
 * then refuses a record whose item number is blank, builds the chart data from the record and the
 * shared start month, and places the new panel over the screen. The panel holds a
 * StockChartWidget. saveAsPng renders that widget's chart at the widget's current size, writes it
 * into the documents folder taken from the setup, and reports the path or the classified error
 * through Dialogs.
 */
#include "ui/ledger/stock_chart_panel.h"

#include "core/excel_output/output_paths.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/file_error.h"
#include "core/storage/item_record.h"
#include "core/storage/safe_file.h"
#include "core/storage/settings_lines.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/widget_geometry.h"
#include "ui/ledger/stock_chart_widget.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int WidthTwips = 14400;
constexpr int HeightTwips = 7800;
const QString PanelName = QStringLiteral("stockChartPanel");

} // namespace

StockChartPanel::StockChartPanel(Dialogs& dialogs, AppState& state, const StockChartData& chart, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_dialogs(dialogs), m_state(state)
{
    // ShowStockChart finds an earlier panel by this object name, so changing it would leave old
    // chart windows open beside new ones.
    setObjectName(PanelName);
    setWindowTitle(QStringLiteral("在庫推移"));
    // Closing deletes the panel, so the pointer ShowStockChart returns is only usable while the
    // window is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsRect(0, 0, WidthTwips, HeightTwips).size());

    auto* caption = placed(new QLabel(this), QStringLiteral("chartCaption"), 120, 120, 10000, 320);
    caption->setText(QStringLiteral("在庫品No %1　%2").arg(chart.itemNumber, chart.name));
    // The buttons are measured from the right edge. "PNG保存" starts 2640 twips in and "閉じる" starts
    // 1320 in, each 1200 wide, which leaves a 120 twip gap after each.
    auto* save = placed(new QPushButton(QStringLiteral("PNG保存"), this), QStringLiteral("chartSaveButton"),
                        WidthTwips - 2640, 60, 1200, 400);
    auto* close = placed(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("chartCloseButton"),
                         WidthTwips - 1320, 60, 1200, 400);
    connect(save, &QPushButton::clicked, this, &StockChartPanel::saveAsPng);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The chart fills the window under the buttons with 120 twip margins: the width is 14400 −
    // 240, the top is 540 and the height is 7800 − 660, which leaves 120 at the bottom.
    m_view = placed(new StockChartWidget(this), QStringLiteral("stockChart"), 120, 540, WidthTwips - 240,
                    HeightTwips - 660);
    m_view->setChart(chart);
}

QString StockChartPanel::saveAsPng()
{
    const StockChartData& chart = m_view->chart();
    const QString folder = DocumentsFolderPath(m_state.setup);
    const QString path = folder + StockChartFileName(chart.itemNumber);
    IoResult written;
    {
        // The busy cursor is scoped to this block so it is gone before either dialog appears.
        BusyCursor busy;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image takes the widget's current pixel size, so the saved PNG matches what is on
        // screen.
        RenderStockChart(chart, m_view->size()).save(&buffer, "PNG");
        // mkpath also succeeds when the folder already exists. When it fails, an IoResult with
        // EACCES is built so the failure goes through the same error description as a failed
        // write.
        written = QDir().mkpath(folder) ? WriteFileAtomically(path, png)
                                        : IoResult::failure(folder, EACCES, QStringLiteral("cannot create the folder"));
    }
    if (!written) {
        m_dialogs.inform(QStringLiteral("異常確認"),
                         QStringLiteral("　グラフを保存できませんでした。") + u'\r' + QStringLiteral("　")
                             + DescribeFileError(ClassifyFileError(written.errorCode, written.path)) + u'\r'
                             + QStringLiteral("　") + path);
        return QString();
    }
    m_dialogs.inform(QStringLiteral("確認"),
                     QStringLiteral("　グラフを保存しました。") + u'\r' + QStringLiteral("　") + path);
    return path;
}

StockChartPanel* ShowStockChart(QWidget* screen, Dialogs& dialogs, AppState& state, const ItemRecord& record)
{
    // The old chart is closed before the record is checked, so even a record without an item
    // number removes it.
    if (auto* shown = screen->findChild<StockChartPanel*>(PanelName))
        shown->close();
    if (record.text(ItemField::Number).trimmed().isEmpty()) {
        dialogs.inform(QStringLiteral("確認"), QStringLiteral("　在庫品Noが入力されていません。"));
        return nullptr;
    }
    auto* panel = new StockChartPanel(dialogs, state,
                                      StockChartOf(record, state.setup.SharedSettings[SharedLine::StartMonth]), screen);
    // A zero-size twips rectangle only converts the 1200, 1200 offset. mapToGlobal is needed
    // because a Qt::Tool window is positioned in screen coordinates.
    panel->move(screen->mapToGlobal(twipsRect(1200, 1200, 0, 0).topLeft()));
    panel->show();
    return panel;
}
