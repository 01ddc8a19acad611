#include "core/storage/item_number_file.h"

#include "core/storage/app_state.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "core/storage/moved_folder.h"
#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/safe_file.h"
#include "core/storage/shared_settings_change.h"

#include <algorithm>

namespace {

ItemNumberRow rowOf(const ItemRecord& record)
{
    return ItemNumberRow{record.text(ItemField::Number), record.text(ItemField::Name),
                         record.text(ItemField::Shiyo), record.text(ItemField::Maker),
                         record.text(ItemField::StockValue)};
}

QString todayText(const QDate& today)
{
    return today.toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<int> search(AppState& state, const QString& number, int skip)
{
    {
        LedgerCloser closer(state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one,
        // and the store that follows meets the failure itself.
        (void)OpenLedger(state);
    }
    const int found = state.tables.ItemNumbers.find(number, state.ledger.RecordCount, skip);
    return found != 0 ? std::optional<int>(found) : std::nullopt;
}

} // namespace

void RebuildItemNumberTable(AppState& state)
{
    LedgerCloser closer(state.ledger);
    state.tables.TotalStockValue = 0;
    if (!OpenLedger(state))
        return;
    state.tables.ItemNumbers.reset(state.ledger.RecordCount);
    ScanLedger(state, 1, state.ledger.RecordCount, [&](int n, const ItemRecord& record) {
        ItemNumberRow row = rowOf(record);
        state.tables.TotalStockValue += record.textNumber(ItemField::StockValue);
        state.tables.ItemNumbers.setRow(n, std::move(row));
    });
}

IoResult WriteItemNumberFile(AppState& state)
{
    if (const IoResult moved = RefuseWhenMoved(state.setup.DataFolder); !moved)
        return moved;
    {
        LedgerCloser closer(state.ledger);
        // The file has as many rows as the ledger has records: not from a count that may be stale.
        if (const IoResult opened = OpenLedger(state); !opened)
            return opened;
    }
    QStringList lines;
    lines.reserve(state.ledger.RecordCount);
    for (int n = 1; n <= state.ledger.RecordCount; ++n) {
        const ItemNumberRow& row = state.tables.ItemNumbers.row(n);
        lines.append(JoinQuotedLine({row.number, row.name, row.specification, row.maker, row.stockValue}));
    }
    return WriteTextLines(state.setup.DataFolder + DataFileName::ItemNumbers, lines);
}

namespace {

// One value of a line of the item number file from a field's bytes: up to the first NUL, without
// leading and trailing spaces (FieldText), quoted, a double quote inside written as an apostrophe
// (JoinQuotedLine). Space and '"' are never the second byte of a cp932 character.
void appendQuotedField(QByteArray& line, const char* data, qsizetype width)
{
    const std::string_view bytes = FieldBytes(data, width);
    line += '"';
    const qsizetype at = line.size();
    line.append(bytes.data(), qsizetype(bytes.size()));
    std::replace(line.begin() + at, line.end(), '"', '\'');
    line += '"';
}

} // namespace

IoResult SetItemNumbersOf(AppState& state, const std::vector<const char*>& records)
{
    static constexpr int Fields[] = {ItemField::Number, ItemField::Name, ItemField::Shiyo, ItemField::Maker,
                                     ItemField::StockValue};
    const int count = int(records.size());
    ItemNumberTable& table = state.tables.ItemNumbers;
    table.reset(count);
    state.tables.TotalStockValue = 0;
    QByteArray content;
    content.reserve(qsizetype(count) * 64);
    for (int n = 1; n <= count; ++n) {
        const char* record = records[size_t(n - 1)];
        const auto text = [record](int field) {
            return FieldText(record + ItemRecord::textOffset(field), ItemRecord::TextWidth);
        };
        table.setRow(n, ItemNumberRow{text(ItemField::Number), text(ItemField::Name), text(ItemField::Shiyo),
                                      text(ItemField::Maker), text(ItemField::StockValue)});
        state.tables.TotalStockValue +=
            ReadFieldNumber(record + ItemRecord::textOffset(ItemField::StockValue), ItemRecord::TextWidth);
        for (const int field : Fields) {
            if (field != Fields[0])
                content += ',';
            appendQuotedField(content, record + ItemRecord::textOffset(field), ItemRecord::TextWidth);
        }
        content += "\r\n";
    }
    if (const IoResult moved = RefuseWhenMoved(state.setup.DataFolder); !moved)
        return moved;
    return WriteFileAtomically(state.setup.DataFolder + DataFileName::ItemNumbers, content);
}

void ReadItemNumberFile(AppState& state)
{
    {
        LedgerCloser closer(state.ledger);
        // Only the record count is refreshed; a ledger that cannot be opened keeps the last one.
        (void)OpenLedger(state);
    }
    const auto lines = ReadTextLines(state.setup.DataFolder + DataFileName::ItemNumbersRead);
    if (!lines || lines->size() < state.ledger.RecordCount) {
        RebuildItemNumberTable(state);
        // The table in memory is whole; the program never reads this file back (it reads
        // "Ma在庫No.dat"), and the next commit writes it again.
        (void)WriteItemNumberFile(state);
        return;
    }
    state.tables.ItemNumbers.reset(state.ledger.RecordCount);
    for (int n = 1; n <= state.ledger.RecordCount; ++n) {
        const QStringList v = SplitQuotedLine(lines->at(n - 1));
        state.tables.ItemNumbers.setRow(n, ItemNumberRow{v.value(0), v.value(1), v.value(2), v.value(3), v.value(4)});
    }
}

void BringItemNumberTableUpToDate(Dialogs& dialogs, AppState& state, const QDate& today)
{
    if (state.tables.ItemTableLoaded) {
        ReadItemNumberFile(state);
        return;
    }
    QString& lastRebuild = state.setup.SharedSettings[SharedLine::LastRebuildDate];
    qint64 days = 1; // an unset or unreadable date always rebuilds
    if (lastRebuild.isEmpty()) {
        lastRebuild = todayText(today);
    } else {
        const QDate last = QDate::fromString(lastRebuild.left(10), QStringLiteral("yyyy/MM/dd"));
        if (last.isValid())
            days = last.daysTo(today);
    }
    if (days >= 1) {
        lastRebuild = todayText(today);
        // A date that cannot be stored only makes the next opening rebuild again.
        (void)ChangeSharedSettings(dialogs, state.setup, {{SharedLine::LastRebuildDate, lastRebuild}});
        RebuildItemNumberTable(state);
        // As above: the table in memory is whole and the next commit writes the file again.
        (void)WriteItemNumberFile(state);
    } else {
        ReadItemNumberFile(state);
    }
    state.tables.ItemTableLoaded = true;
}

double SumStockValue(AppState& state)
{
    LedgerCloser closer(state.ledger);
    double total = 0;
    if (!OpenLedger(state))
        return total;
    ScanLedger(state, 1, state.ledger.RecordCount,
               [&total](int, const ItemRecord& record) { total += record.textNumber(ItemField::StockValue); });
    return total;
}

double SumFilteredStockValue(AppState& state, const QList<int>& hitList)
{
    LedgerCloser closer(state.ledger);
    double total = 0;
    if (!OpenLedger(state))
        return total;
    for (int n : hitList) {
        if (const std::optional<ItemRecord> record = n != 0 ? ReadRecord(state.ledger, n) : std::nullopt)
            total += record->textNumber(ItemField::StockValue);
    }
    return total;
}

std::optional<int> FindItemNumber(AppState& state, const QString& number)
{
    return search(state, number, 0);
}

std::optional<int> FindOtherItemNumber(AppState& state, const QString& number, int skipRecordNo)
{
    return search(state, number, skipRecordNo);
}
