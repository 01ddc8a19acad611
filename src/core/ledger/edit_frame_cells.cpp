/*
 * Turns an item record into the texts and stock colour that the edit frame shows. FilledCells
 * starts from EmptyCells and fills every part of the frame. ShowRecalculation, ShowStockValue and
 * ShowRates rewrite only some cells of a FrameCells that already exists. Every number cell goes
 * through FrameNumber, which leaves a zero blank when decimals are on.
 */
#include "core/ledger/edit_frame_cells.h"

#include "core/ledger/ledger_colours.h"
#include "core/ledger/number_format.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/item_record.h"

int FieldOfItemColumn(int column)
{
    // Indexed by column, so the order must follow the ItemColumn values 0 to 10; entry 4
    // (UnitPrice) gives ItemField::UnitPrice.
    static constexpr int fields[ItemColumn::Count] = {
        ItemField::Name,          ItemField::Shiyo, ItemField::Maker, ItemField::Place,
        ItemField::UnitPrice,     ItemField::StockValue,    ItemField::Unit,  ItemField::PreviousStock,
        ItemField::ProperStock,   ItemField::Stock,         ItemField::StartOfUse,
    };
    // Any column outside 0..Count-1 gives -1; for example, 11 or -1 gives -1.
    return column >= 0 && column < ItemColumn::Count ? fields[column] : -1;
}

// With decimals off, zero is still formatted by `pattern`. With decimals on, 0 gives an empty
// string, and any other value uses `decimalPattern`.
QString FrameNumber(double value, bool decimals, const QString& pattern, const QString& decimalPattern)
{
    if (!decimals)
        return FormatNumber(value, pattern);
    return value == 0 ? QString() : FormatNumber(value, decimalPattern);
}

QString QuantityCell(double value, bool decimals)
{
    return FrameNumber(value, decimals, NumberPattern::ShortInteger, NumberPattern::ShortDecimal);
}

namespace {

QString priceCell(double value, bool decimals)
{
    return FrameNumber(value, decimals, NumberPattern::Integer, QStringLiteral("#,###,###.0"));
}

void showMonths(FrameCells& cells, const ItemRecord& record, bool decimals)
{
    // Covers both data rows, from the first month through Planned; the Rate column is left to
    // ShowRates.
    for (int row = QtyRow::Received; row <= QtyRow::Issued; ++row) {
        for (int col = QtyColumn::FirstMonth; col <= QtyColumn::Planned; ++col)
            cells.month[row][col] = QuantityCell(record.qtyNumber(row, col), decimals);
    }
}

} // namespace

FrameCells EmptyCells()
{
    FrameCells cells;
    cells.stockColour = LedgerColour::WindowBackground;
    return cells;
}

FrameCells FilledCells(const ItemRecord& record, bool decimals)
{
    // Starting from EmptyCells gives the default stock colour and empty cells for anything not set
    // below.
    FrameCells cells = EmptyCells();
    cells.itemNumber = record.text(ItemField::Number) + u' ';
    for (int col : {int(ItemColumn::Name), int(ItemColumn::Shiyo), int(ItemColumn::Maker),
                    int(ItemColumn::Place), int(ItemColumn::Unit), int(ItemColumn::StartOfUse)})
        cells.item[col] = record.text(FieldOfItemColumn(col));
    cells.item[ItemColumn::UnitPrice] = priceCell(record.textNumber(ItemField::UnitPrice), decimals);
    cells.item[ItemColumn::StockValue] = priceCell(record.textNumber(ItemField::StockValue), decimals);
    for (int col : {int(ItemColumn::PreviousStock), int(ItemColumn::ProperStock), int(ItemColumn::Stock)})
        cells.item[col] = QuantityCell(record.textNumber(FieldOfItemColumn(col)), decimals);
    // The colour is chosen from the raw field texts of stock and proper stock, not from the
    // formatted cells.
    cells.stockColour = StockCellColour(record.text(ItemField::Stock), record.text(ItemField::ProperStock));
    showMonths(cells, record, decimals);
    ShowRates(cells, record);
    return cells;
}

void ShowRecalculation(FrameCells& cells, const ItemRecord& record, bool decimals)
{
    showMonths(cells, record, decimals);
    const double stock = record.textNumber(ItemField::Stock);
    // A zero stock shows "0" even with decimals on, where FrameNumber would leave the cell blank.
    cells.item[ItemColumn::Stock] = stock == 0
        ? QStringLiteral("0")
        : FrameNumber(stock, decimals, QStringLiteral("##,###,###"), QStringLiteral("#,###,###.0"));
    cells.stockColour = RecalculatedStockColour(record);
    ShowRates(cells, record);
    ShowStockValue(cells, record, decimals);
}

void ShowStockValue(FrameCells& cells, const ItemRecord& record, bool decimals)
{
    const double value = record.textNumber(ItemField::StockValue);
    // Any value below 1, such as 0.5 or a negative one, shows "0" whatever the decimal setting.
    cells.item[ItemColumn::StockValue] = value < 1
        ? QStringLiteral("0")
        : FrameNumber(value, decimals, NumberPattern::Integer, NumberPattern::Decimal);
}

void ShowRates(FrameCells& cells, const ItemRecord& record)
{
    // Rates are formatted by RateFormat from the raw quantity text, whatever the decimal setting.
    for (int row = QtyRow::Received; row <= QtyRow::Issued; ++row)
        cells.month[row][QtyColumn::Rate] = RateFormat(record.qty(row, QtyColumn::Rate));
}
