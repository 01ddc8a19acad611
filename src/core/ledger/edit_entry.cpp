// The entry pad's commit into the item being edited (modes 101..106) and the recalculation
// each target calls for.
#include "core/ledger/column_captions.h"
#include "core/ledger/edit_session.h"
#include "core/ledger/ledger_colours.h"
#include "core/ledger/ledger_texts.h"
#include "core/ledger/ledger_view_state.h"
#include "core/ledger/number_entry.h"
#include "core/ledger/number_format.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/item_number_file.h"

namespace {

const QString Title = QStringLiteral("登録確認");

// `width` is in CP932 bytes; half of it is the count of full-width characters, so 20 gives 10.
QString tooWideMessage(int width)
{
    return QStringLiteral(" 入力できるのは半角") + QString::number(width) + QStringLiteral("文字（全角")
        + QString::number(width / 2) + QStringLiteral("文字）までです。") + u'\r'
        + QStringLiteral("入力以前の数値に戻します。　");
}

} // namespace

QString DuplicateNumberQuestion(int recordNo)
{
    return QStringLiteral(" ") + u' ' + QString::number(recordNo) + QStringLiteral(" 項目に同一在庫品Noがあります。")
        + u'\r' + QStringLiteral("入力在庫品NOをを修修正目に戻します。　");
}

// Validates the typed text for the current EntryTarget, stores it in m_item and m_cells and
// recalculates; returns true only when the entry is kept. A later refusal restores m_item and
// m_cells from the copies taken before the switch.
bool EditSession::commitEntry(const QString& typed)
{
    QString value = FieldText(typed);
    const int target = m_view.EntryTarget;
    // The quantity targets are the codes from Received through PlannedIssued, so these codes must
    // stay consecutive.
    const bool quantity = target >= EntryTargetCode::Received && target <= EntryTargetCode::PlannedIssued;
    // Unit price, previous-year and proper stock and the quantities are numbers: text that is
    // none would be stored as typed and count as 0 in the stock and its value.
    if (quantity || target == EntryTargetCode::ItemRow) {
        const std::optional<QString> number = NumberEntryText(value);
        if (!number) {
            m_dialogs.inform(Title, NotANumberMessage(value));
            return false;
        }
        // The text from NumberEntryText replaces what was typed, so the width check measures what
        // will be stored.
        value = *number;
    }
    const int width = quantity ? ItemRecord::QtyWidth : ItemRecord::TextWidth;
    // A value longer than its field would be stored cut off: refused before anything changes.
    if (Cp932::encode(value).size() > width) {
        m_dialogs.inform(Title, tooWideMessage(width));
        return false;
    }
    const ItemRecord before = m_item;
    const FrameCells beforeCells = m_cells;
    const bool dec = decimals();

    switch (target) {
    case EntryTargetCode::ItemNumber:
        commitItemNumber(value);
        // Item number and item-field edits pass 0 as the month limit; month edits pass their own
        // month column.
        return recalculate(0, before, beforeCells);
    case EntryTargetCode::ItemRow: {
        const int field = FieldOfItemColumn(m_entryColumn);
        // Only unit price, previous-year stock and proper stock are taken here; any other column
        // returns false with nothing changed.
        if (field != ItemField::UnitPrice && field != ItemField::PreviousStock && field != ItemField::ProperStock)
            return false;
        m_item.setText(field, value);
        const double number = m_item.textNumber(field);
        // A unit price changes only the stock value, so it skips RecalculateStock and is never
        // refused for a shortage.
        if (field == ItemField::UnitPrice) {
            m_cells.item[m_entryColumn] = FrameNumber(number, dec, NumberPattern::Integer, QStringLiteral("#,###,###.0"));
            RecalculateStockValue(m_item);
            ShowStockValue(m_cells, m_item, dec);
            m_state.EditPending = true;
            return true;
        }
        m_cells.item[m_entryColumn] = field == ItemField::PreviousStock
            ? QuantityCell(number, dec)
            : FrameNumber(number, dec, QStringLiteral("####,###"), QStringLiteral("##,###.0"));
        return recalculate(0, before, beforeCells);
    }
    case EntryTargetCode::Received:
    case EntryTargetCode::Issued: {
        if (m_monthColumn < QtyColumn::FirstMonth || m_monthColumn > QtyColumn::LastMonth)
            return false;
        const int row = target == EntryTargetCode::Received ? QtyRow::Received : QtyRow::Issued;
        m_item.setQty(row, m_monthColumn, value);
        m_cells.month[row][m_monthColumn] = QuantityCell(m_item.qtyNumber(row, m_monthColumn), dec);
        return recalculate(m_monthColumn, before, beforeCells);
    }
    case EntryTargetCode::PlannedReceived:
    case EntryTargetCode::PlannedIssued: {
        const int row = target == EntryTargetCode::PlannedReceived ? QtyRow::Received : QtyRow::Issued;
        m_item.setQty(row, QtyColumn::Planned, value);
        m_cells.month[row][QtyColumn::Planned] = QuantityCell(m_item.qtyNumber(row, QtyColumn::Planned), dec);
        // A planned quantity changes only the rates; a rate that does not fit its field refuses
        // the entry without reloading.
        const StockOutcome outcome = RecalculateRates(m_item);
        if (!outcome.accepted()) {
            refuse(TooLongMessage(outcome.field), before, beforeCells, false);
            return false;
        }
        ShowRates(m_cells, m_item);
        m_state.EditPending = true;
        return true;
    }
    default:
        return false;
    }
}

void EditSession::commitItemNumber(const QString& value)
{
    // The frame shows the typed number before the duplicate check; answering Yes puts the stored
    // number back, any other answer keeps the duplicate and records it in m_acceptedDuplicate.
    m_cells.itemNumber = value + u' ';
    // A new or copied item has no record of its own, so the search uses FindItemNumber; a
    // correction uses FindOtherItemNumber with its m_recordNo.
    const bool newItem = m_caption == ModeCaption::New || m_caption == ModeCaption::Copy;
    const std::optional<int> found =
        newItem ? FindItemNumber(m_state, value) : FindOtherItemNumber(m_state, value, m_recordNo);
    if (found && m_dialogs.ask(Title, DuplicateNumberQuestion(*found)) == Dialogs::Answer::Yes) {
        m_cells.itemNumber = m_item.text(ItemField::Number) + u' ';
        return;
    }
    if (found)
        m_acceptedDuplicate = value;
    m_item.setText(ItemField::Number, value);
}

bool EditSession::recalculate(int monthLimit, const ItemRecord& before, const FrameCells& beforeCells)
{
    const StockOutcome outcome = RecalculateStock(m_item, monthLimit);
    switch (outcome.status) {
    case StockOutcome::Status::Accepted:
        ShowRecalculation(m_cells, m_item, decimals());
        m_state.EditPending = true;
        return true;
    case StockOutcome::Status::ShortUpToMonth:
    case StockOutcome::Status::ShortOverYear: {
        // For a shortage up to a month, the message starts with that month's heading;
        // outcome.month is 1-based, so month 1 takes the first heading.
        const QString prefix = outcome.status == StockOutcome::Status::ShortUpToMonth
            ? MonthHeadings(m_state.setup.SharedSettings[SharedLine::StartMonth])[outcome.month - 1]
            : QString();
        m_cells.item[ItemColumn::Stock] = FormatNumber(outcome.shortStock, NumberPattern::Decimal);
        m_cells.stockColour = LedgerColour::ZeroStock;
        // A corrected item is read back as last stored; a new or copied one has no record yet and
        // returns to its state before this entry.
        refuse(ShortageMessage(prefix), before, beforeCells, mode() == 1);
        return false;
    }
    case StockOutcome::Status::TooLong:
        refuse(TooLongMessage(outcome.field), before, beforeCells, false);
        return false;
    }
    return false;
}

void EditSession::refuse(const QString& text, const ItemRecord& before, const FrameCells& beforeCells, bool reload)
{
    m_dialogs.inform(Title, text);
    // When the reload succeeds, the item is left as reloadFromLedger set it; when reload is false
    // or the reload fails, the copies from before the entry come back.
    if (reload && reloadFromLedger())
        return;
    m_item = before;
    m_cells = beforeCells;
}
