/*
 * Computes the cell texts of a ledger list page from records, so the screen only has to draw.
 * readPage moves view.page.DisplayCursor forward one position at a time and reads one record per
 * position through the RecordReader. It records each shown record number in view.ShownRecordNo and
 * lays each item over two rows; positions past the count become blank rows. The whole-ledger page
 * and the hit-list page differ only in their count, their row limit and how a position maps to a
 * record number. ItemRowsOf turns one record into its two formatted rows using the number_format
 * rules.
 */
#include "core/ledger/list_page.h"

#include "core/ledger/column_captions.h"
#include "core/ledger/ledger_colours.h"
#include "core/ledger/ledger_view_state.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_file.h"

namespace {

// Grid column numbers. Together with the header's constants they lay out the 29 columns of a row.
constexpr int ReceivedTotalColumn = 12;
constexpr int InOutColumn = 13;
constexpr int PlannedColumn = 26;
constexpr int RateColumn = 27;

// Columns 12..27 of one quantity row.
void fillQuantities(ListRow& row, const ItemRecord& record, int qtyRow, const ListOptions& options)
{
    row[InOutColumn] = qtyRow == QtyRow::Received ? QStringLiteral("入庫") : QStringLiteral("出庫");
    row[ReceivedTotalColumn] = QuantityFormatB(record.qty(qtyRow, QtyColumn::Total), options.decimals);
    // A month index m goes to column FirstMonthColumn + m - 1.
    for (int month = QtyColumn::FirstMonth; month <= QtyColumn::LastMonth; ++month)
        row[FirstMonthColumn + month - 1] = QuantityFormatB(record.qty(qtyRow, month), options.decimals);
    row[PlannedColumn] = QuantityFormatB(record.qty(qtyRow, QtyColumn::Planned), options.decimals);
    // Rates are stored in tenths of a percent; RateFormat divides by ten.
    row[RateColumn] = RateFormat(record.qty(qtyRow, QtyColumn::Rate));
}

// The reading loop of both kinds of page. `lastRow` is the rows-used limit of the loop (24
// for the whole ledger, which reads one record past a full page; 23 for a filter result).
ListPage readPage(AppState& state, LedgerViewState& view, const RecordReader& read, int count, int lastRow,
                  const std::function<int(int position)>& recordAt)
{
    ListPage page;
    const ListOptions options = ListOptionsOf(state.setup);
    // cursor is a reference, so the page advances the view's own cursor and the next page starts
    // where this one stopped.
    int& cursor = view.page.DisplayCursor;
    int rowsUsed = 0;
    // Trace with lastRow 24: twelve items fill rows 1..24, leaving rowsUsed at 24, so the loop
    // runs once more. That pass reads the next record, or meets the end of the count, and raises
    // rowsUsed to 25 without showing anything. The cursor therefore ends one past the last item
    // shown. With lastRow 23 the loop stops at 24, with no look-ahead.
    while (rowsUsed <= lastRow) {
        ++cursor;
        // Each position past the count uses up one row. The row is listed as blank only if it is a
        // real grid row (24 or less), so count 1 blanks rows 3..24.
        if (cursor > count) {
            ++rowsUsed;
            if (rowsUsed <= LastListRow)
                page.blankRows.push_back(rowsUsed);
            continue;
        }
        const int recordNo = recordAt(cursor);
        // recordsRead counts every read attempted, including the look-ahead read and a read that
        // fails.
        ++page.recordsRead;
        const std::optional<ItemRecord> record = read(recordNo);
        // A failed read blanks every row after those already used and ends the page. The cursor
        // has already moved past the failed position.
        if (!record) {
            for (int row = rowsUsed + 1; row <= LastListRow; ++row)
                page.blankRows.push_back(row);
            break;
        }
        // Positions beyond the ShownRecordNo array (LedgerCapacity) are not recorded.
        if (cursor < int(view.ShownRecordNo.size()))
            view.ShownRecordNo[cursor] = recordNo;
        // The received row is rowsUsed after this increment, and the issued row is the next one.
        // On the look-ahead pass rowsUsed reaches 25, so nothing is added.
        ++rowsUsed;
        if (rowsUsed <= LastListRow) {
            page.items.push_back({rowsUsed, ItemRowsOf(*record, recordNo, options)});
            ++rowsUsed;
        }
    }
    return page;
}

} // namespace

// Both options come from shared settings lines read with ReadFlag, in the struct's field order.
ListOptions ListOptionsOf(const ClientSetup& setup)
{
    return ListOptions{ReadFlag(setup.SharedSettings[SharedLine::Decimals]),
                       ReadFlag(setup.SharedSettings[SharedLine::StartOfUse])};
}

ListRow ListCaptionRow(const ClientSetup& setup, bool startOfUse)
{
    ListRow row;
    // ColumnCaptions is read one ahead: grid column c takes caption c + 1, so columns 0..13 show
    // captions 1..14.
    for (int col = 0; col <= InOutColumn; ++col)
        row[col] = setup.ColumnCaptions[col + 1];
    // The twelve headings begin at the configured start month and fill columns 14..25.
    const auto months = MonthHeadings(setup.SharedSettings[SharedLine::StartMonth]);
    for (int k = 0; k < 12; ++k)
        row[FirstMonthColumn + k] = months[k];
    row[PlannedColumn] = QStringLiteral("予定数量");
    row[RateColumn] = QStringLiteral("達成率(%)");
    // Without the option, column 28 keeps an empty caption.
    if (startOfUse)
        row[StartOfUseColumn] = QStringLiteral("使用開始年");
    return row;
}

ListItemRows ItemRowsOf(const ItemRecord& record, int shownRecordNo, const ListOptions& options)
{
    ListItemRows rows;
    ListRow& r = rows.received;
    // Column 0 holds the shown record number, which ShownRecordNo and clicks later read back.
    r[0] = QString::number(shownRecordNo);
    for (int field = ItemField::Number; field <= ItemField::Place; ++field)
        r[field + 1] = record.text(field);
    r[6] = IntegerFormat(record.text(ItemField::UnitPrice));
    r[7] = IntegerFormat(record.text(ItemField::StockValue));
    r[8] = record.text(ItemField::Unit);
    r[9] = QuantityFormatA(record.text(ItemField::PreviousStock), options.decimals);
    r[10] = QuantityFormatA(record.text(ItemField::ProperStock), options.decimals);
    const QString stock = record.text(ItemField::Stock);
    r[StockColumn] = QuantityFormatA(stock, options.decimals);
    // The colour is worked out from the raw stock text, before the zero override below.
    rows.stockColour = StockCellColour(stock, record.text(ItemField::ProperStock));
    // The quantity formats give empty text for 0. A stock that is entered but reads as 0 is shown
    // as "0" instead, while an empty stock stays empty.
    if (!stock.isEmpty() && ReadNumber(stock) == 0)
        r[StockColumn] = QStringLiteral("0");
    fillQuantities(r, record, QtyRow::Received, options);
    if (options.startOfUse)
        r[StartOfUseColumn] = record.text(ItemField::StartOfUse);
    // The issued row fills only columns 12..27; its text and stock columns stay empty.
    fillQuantities(rows.issued, record, QtyRow::Issued, options);
    return rows;
}

RecordReader LedgerRecordReader(AppState& state)
{
    // The reader captures state by reference, so it must not be used after state is gone.
    return [&state](int recordNo) { return ReadRecord(state.ledger, recordNo); };
}

ListPage ReadFullListPage(AppState& state, LedgerViewState& view, const RecordReader& read)
{
    LedgerCloser closer(state.ledger);
    // A ledger that cannot be opened stays closed: every read below finds nothing, an empty page.
    (void)OpenLedger(state);
    // RecordCount is read after OpenLedger, so the page uses the count from this opening.
    // Positions map to themselves, and the limit LastListRow allows the look-ahead read.
    return readPage(state, view, read, state.ledger.RecordCount, LastListRow, [](int position) { return position; });
}

ListPage ReadHitListPage(AppState& state, LedgerViewState& view, const RecordReader& read)
{
    LedgerCloser closer(state.ledger);
    // A ledger that cannot be opened stays closed: every read below finds nothing, an empty page.
    (void)OpenLedger(state);
    const QList<int>& hits = view.HitList;
    // A limit of 23 stops after twelve items with no look-ahead. Position p maps to HitList index
    // p - 1; QList::value gives 0 for an index outside the list.
    return readPage(state, view, read, view.hitCount(), LastListRow - 1,
                    [&hits](int position) { return hits.value(position - 1); });
}
