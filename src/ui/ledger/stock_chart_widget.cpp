/*
 * Draws one item's twelve-month stock chart with QPainter, for both the on-screen widget and the
 * saved image. PaintStockChart first finds the value range over every month's received, issued and
 * stock values and the proper stock, always including zero. It rounds that range out to grid steps
 * chosen by axisStep. It then paints in layers, each over the last: shaded month columns, grid
 * lines with labels, the zero line, the bars with month names, the dashed proper line, the stock
 * line with its points, and the legend. RenderStockChart paints onto a white image, and
 * StockChartWidget keeps a copy of the data and repaints it on each paint event.
 */
#include "ui/ledger/stock_chart_widget.h"

#include "core/ledger/ledger_colours.h"
#include "ui/common/colours.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

const QColor ReceivedColour(70, 130, 180);  // steel blue
const QColor IssuedColour(230, 140, 60);    // orange
const QColor StockColour(30, 30, 30);
const QColor ProperColour(200, 30, 30);

// A round step for the value axis: 1, 2 or 5 times a power of ten, giving at most about 6 lines.
double axisStep(double span)
{
    // A zero or negative span would make log10 fail, so it gets step 1.
    if (span <= 0)
        return 1;
    // Example: a span of 730 gives raw 121.67 and power 100. Factor 1 (100) is too small and
    // factor 2 (200) fits, so the step is 200.
    const double raw = span / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

QString numberText(double value)
{
    // Twelve significant digits with 'g' drop trailing zeros, so 200 prints as "200" and 0.5 as
    // "0.5".
    return QString::number(value, 'g', 12);
}

} // namespace

void PaintStockChart(QPainter& painter, const QRect& area, const StockChartData& chart)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();

    // high starts at the proper stock and low at zero, so both the proper line and the zero line
    // always fall inside the axis.
    double high = chart.proper;
    double low = 0;
    for (int m = 0; m < MonthsInYear; ++m) {
        high = std::max({high, chart.received[size_t(m)], chart.issued[size_t(m)], chart.stock[size_t(m)]});
        low = std::min({low, chart.stock[size_t(m)], chart.received[size_t(m)], chart.issued[size_t(m)]});
    }
    const double step = axisStep(high - low);
    // Room above the highest value: up to the next grid line, one more when it lies on one.
    const double top = std::ceil(high / step) * step;
    // Example: high 730 with step 200 rounds up to 800. A high of exactly 800 becomes 1000. When
    // every value is zero, the step is 1 and high becomes 1, so high − low is never zero in yOf.
    high = top == high ? top + step : top;
    // Example: low −50 with step 200 floors to −200. A low of 0 stays 0.
    low = std::floor(low / step) * step;

    // The label width is measured on the negated larger magnitude so that a minus sign is always
    // allowed for. The 12 adds padding beyond the 6 kept between labels and plot.
    const int axisWidth = metrics.horizontalAdvance(numberText(-std::max(std::fabs(high), std::fabs(low)))) + 12;
    // Two text lines are kept above the plot for the legend, and two lines plus 8 pixels below it
    // for the month names.
    const QRect plot(area.left() + axisWidth, area.top() + line * 2, area.width() - axisWidth - 10,
                     area.height() - line * 4 - 8);
    // yOf maps low to the plot's bottom edge and high to its top edge, linearly in between.
    const auto yOf = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };
    // Each month gets an equal column: a 600 pixel plot gives 50 per month.
    const double slot = plot.width() / double(MonthsInYear);

    // Months at zero or below the proper stock, shaded as the ledger marks the stock cell.
    for (int m = 0; m < MonthsInYear; ++m) {
        const StockChartData::Mark mark = chart.marks[size_t(m)];
        if (mark == StockChartData::Mark::None)
            continue;
        const QColor shade = colourFromWindows(mark == StockChartData::Mark::Zero ? LedgerColour::ZeroStock
                                                                                   : LedgerColour::BelowProper);
        // The shade fills the month's whole column from the top of the plot to the bottom, behind
        // everything drawn later.
        painter.fillRect(QRectF(plot.left() + m * slot, plot.top(), slot, plot.height()), shade);
    }

    // The value axis with its grid lines.
    painter.setPen(QPen(QColor(210, 210, 210), 1));
    // The half-step tolerance keeps the top grid line when repeated adding of step lands just
    // above high.
    for (double value = low; value <= high + step / 2; value += step) {
        const double y = yOf(value);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The pen turns black for the label and then back to grey for the next grid line.
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2.0, axisWidth - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                         numberText(value));
        painter.setPen(QPen(QColor(210, 210, 210), 1));
    }
    painter.setPen(QPen(Qt::black, 1));
    // The zero line is drawn black over the grey grid, so negative values read against it.
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));

    // Receipts and issues as two bars per month.
    const double barWidth = slot * 0.3;
    for (int m = 0; m < MonthsInYear; ++m) {
        // The received bar sits just left of the month's centre and the issued bar just right of
        // it, each 30% of the column wide.
        const double centre = plot.left() + (m + 0.5) * slot;
        const auto bar = [&](double value, double left, const QColor& colour) {
            // Bars hang from zero: a positive value runs from the value down to zero, a negative
            // one from zero down to the value.
            const double top = yOf(std::max(value, 0.0));
            const double bottom = yOf(std::min(value, 0.0));
            painter.fillRect(QRectF(left, top, barWidth, bottom - top), colour);
        };
        bar(chart.received[size_t(m)], centre - barWidth, ReceivedColour);
        bar(chart.issued[size_t(m)], centre, IssuedColour);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() + m * slot, plot.bottom() + 4, slot, line), Qt::AlignCenter,
                         chart.months[size_t(m)]);
    }

    // The proper stock, dashed.
    if (chart.proper != 0) {
        QPen dashed(ProperColour, 1.5, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(plot.left(), yOf(chart.proper)), QPointF(plot.right(), yOf(chart.proper)));
    }

    // The stock at each month's end, a line with a point per month.
    QPainterPath path;
    for (int m = 0; m < MonthsInYear; ++m) {
        const QPointF at(plot.left() + (m + 0.5) * slot, yOf(chart.stock[size_t(m)]));
        // The first month starts the path and each later month extends it.
        m == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    painter.setPen(QPen(StockColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(StockColour);
    // The points are filled with the stock colour after the path is drawn without a brush, so the
    // line itself stays unfilled.
    for (int m = 0; m < MonthsInYear; ++m)
        painter.drawEllipse(QPointF(plot.left() + (m + 0.5) * slot, yOf(chart.stock[size_t(m)])), 3, 3);

    // The legend above the plot.
    const struct {
        QString text;
        QColor colour;
    } legend[] = {{QStringLiteral("入庫"), ReceivedColour},
                  {QStringLiteral("出庫"), IssuedColour},
                  {QStringLiteral("月末在庫"), StockColour},
                  {QStringLiteral("適正在庫"), ProperColour}};
    int x = plot.left();
    const int y = area.top() + line / 2;
    for (const auto& entry : legend) {
        painter.fillRect(QRect(x, y, 14, line / 2), entry.colour);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 18, y + line / 2), entry.text);
        // Each entry moves right by its text width plus fixed room for the swatch and the spacing,
        // so the entries never overlap.
        x += 24 + metrics.horizontalAdvance(entry.text) + 16;
    }
    painter.restore();
}

QImage RenderStockChart(const StockChartData& chart, const QSize& size)
{
    // RGB32 has no alpha and the image is filled white, so the PNG has an opaque background like
    // the widget's.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintStockChart(painter, image.rect(), chart);
    return image;
}

StockChartWidget::StockChartWidget(QWidget* parent) : QWidget(parent)
{
    // The white window palette with auto-fill paints the area around the chart white, matching
    // RenderStockChart.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void StockChartWidget::setChart(const StockChartData& chart)
{
    m_chart = chart;
    // update only schedules a repaint; paintEvent draws the copied data.
    update();
}

void StockChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintStockChart(painter, rect(), m_chart);
}
