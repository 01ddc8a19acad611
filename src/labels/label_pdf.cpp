/*
 * Renders label items with QPainter. WriteLabelsPdf sets up a margin-free A4 QPdfWriter at 600 dpi
 * over an in-memory buffer and splits the items into pages of the sheet's perPage. PaintLabelPage
 * then places each item in its sheet rectangle through paintLabel. paintLabel lays labels out in
 * millimetres, converts to device units only when drawing, and sizes each text line through
 * FitTextToWidth. Numbers switched to QR codes are gathered in the LabelRun, and the finished
 * bytes go to disk in one write.
 */
#include "labels/label_pdf.h"

#include "core/storage/safe_file.h"
#include "labels/label_codes.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

constexpr int PdfResolution = 600; // dots per inch of the PDF's painting
constexpr double PaddingMm = 2;

QFont labelFont()
{
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// One label: codes on the left or the top, the texts beside or below them.
void paintLabel(QPainter& painter, double pxPerMm, const QRectF& labelMm, const LabelItem& item,
                const LabelOptions& options, QStringList* qrInstead)
{
    // Geometry stays in millimetres; px scales a rectangle to device units only for drawing.
    const auto px = [pxPerMm](const QRectF& mm) {
        return QRectF(mm.x() * pxPerMm, mm.y() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    const QRectF inner = labelMm.adjusted(PaddingMm, PaddingMm, -PaddingMm, -PaddingMm);
    const bool barcodeFits = FitsCode128(item.number);
    bool wantBarcode = options.codes != LabelCodes::Qr;
    bool wantQr = options.codes != LabelCodes::Barcode;
    // A number that Code 128 cannot hold gets a QR code even when only barcodes were asked for,
    // and is reported through qrInstead.
    if (wantBarcode && !barcodeFits) {
        wantBarcode = false;
        wantQr = true;
        if (qrInstead)
            qrInstead->append(item.number);
    }

    QRectF textArea = inner;
    if (wantQr) {
        // A square of at most 45% of the inner width, centred vertically. An inner area of 60 × 30
        // mm gives a 27 mm square, leaving 60 - 27 - 2 = 31 mm for the text.
        const double side = std::min(inner.height(), inner.width() * 0.45);
        const QRectF qr(inner.left(), inner.top() + (inner.height() - side) / 2, side, side);
        DrawCodeSymbol(painter, EncodeQrCode(item.number), px(qr), true);
        textArea.setLeft(qr.right() + PaddingMm);
    }
    if (wantBarcode) {
        // The barcode takes the top 45% of what the QR code left; the text goes below it after a
        // 0.5 mm gap.
        const QRectF bar(textArea.left(), textArea.top(), textArea.width(), textArea.height() * 0.45);
        DrawCodeSymbol(painter, EncodeCode128(item.number), px(bar), false);
        textArea.setTop(bar.bottom() + 0.5);
    }

    QStringList lines{item.number, item.name};
    if (options.withPlace && !item.place.isEmpty())
        lines.append(item.place);
    // Each line is at most 5 mm tall, and the size that fills it is 80% of its height in points: 5
    // / 25.4 × 72 ≈ 14.2, then × 0.8 ≈ 11.3 pt.
    const double lineMm = std::min(textArea.height() / lines.size(), 5.0);
    const double largest = lineMm / 25.4 * 72 * 0.8; // points that fill a line
    QFont font = labelFont();
    painter.setPen(Qt::black);
    for (int k = 0; k < lines.size(); ++k) {
        const QRectF lineRect(textArea.left(), textArea.top() + k * lineMm, textArea.width(), lineMm);
        // The width is given in device units to match the metrics FitTextToWidth takes from the
        // painter's device; the floor is 4 pt unless even the largest size is smaller.
        const FittedText fitted = FitTextToWidth(lines[k], font, lineRect.width() * pxPerMm, largest,
                                                 std::min(largest, 4.0), painter.device());
        font.setPointSizeF(fitted.pointSize);
        font.setBold(k == 0);
        painter.setFont(font);
        painter.drawText(px(lineRect), Qt::AlignLeft | Qt::AlignVCenter, fitted.text);
    }
}

} // namespace

FittedText FitTextToWidth(const QString& text, QFont font, double width, double largest, double smallest,
                          QPaintDevice* device)
{
    // Steps down by 0.5 pt; the tolerance lets a step that lands on smallest through despite
    // rounding. From 11.3 to 4, the loop tries 11.3, 10.8, … 4.3, and 3.8 ends it.
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font, device).horizontalAdvance(text) <= width)
            return {text, size};
    }
    // Nothing fit, so the text is set at smallest and shortened.
    font.setPointSizeF(smallest);
    const QFontMetricsF metrics(font, device);
    // Whole characters (a surrogate pair counts as one) are left out from the end.
    QString kept = text;
    // If not even the ellipsis fits, every character goes and the result is "…" alone.
    while (!kept.isEmpty() && metrics.horizontalAdvance(kept + QStringLiteral("…")) > width) {
        // A trailing low surrogate means the last two UTF-16 units form one character, so both are
        // removed together.
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    }
    return {kept + QStringLiteral("…"), smallest};
}

void PaintLabelPage(QPainter& painter, double pixelsPerMm, const QList<LabelItem>& items,
                    const LabelOptions& options, QStringList* qrInstead)
{
    // Items beyond one page's capacity are ignored; labelRect(k) gives label k's place in
    // millimetres.
    const int count = std::min<int>(int(items.size()), options.sheet.perPage());
    for (int k = 0; k < count; ++k)
        paintLabel(painter, pixelsPerMm, options.sheet.labelRect(k), items[k], options, qrInstead);
}

LabelRun WriteLabelsPdf(const QString& path, const QList<LabelItem>& items, const LabelOptions& options)
{
    LabelRun run;
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        // Zero margins make the sheet's millimetre coordinates count from the paper's edge.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QStringLiteral("在庫品ラベル"));
        writer.setCreator(QStringLiteral("TEV在庫管理"));
        QPainter painter(&writer);
        // 600 dpi / 25.4 ≈ 23.6 device units per millimetre.
        const double pxPerMm = PdfResolution / 25.4;
        const int perPage = options.sheet.perPage();
        // Pages round up: 50 items on a 24-label sheet give (50 + 23) / 24 = 3 pages, the last
        // holding items 48 and 49.
        run.pages = std::max(1, int((items.size() + perPage - 1) / perPage)); // an empty list: one empty page
        for (int page = 0; page < run.pages; ++page) {
            if (page > 0)
                writer.newPage();
            // Each page gets at most perPage items, starting at page × perPage.
            PaintLabelPage(painter, pxPerMm, items.mid(page * perPage, perPage), options, &run.qrInstead);
        }
        painter.end();
    }
    // Written only once the PDF is complete in memory; run.io carries the outcome.
    run.io = WriteFileAtomically(path, pdf);
    return run;
}
