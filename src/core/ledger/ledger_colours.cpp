/*
 * Picks a stock cell's colour from its stored stock text and proper stock text.
 */
#include "core/ledger/ledger_colours.h"

#include "core/storage/field_text.h"

quint32 StockCellColour(const QString& stock, const QString& properStock)
{
    if (FieldText(stock).isEmpty())
        return LedgerColour::WindowBackground;
    const double value = ReadNumber(stock);
    // For example, stock -1 with proper stock 5 gives BelowProper, while stock -2 gives ZeroStock.
    if (value == 0 || value < -1)
        return LedgerColour::ZeroStock;
    return value >= ReadNumber(properStock) ? LedgerColour::WindowBackground : LedgerColour::BelowProper;
}
