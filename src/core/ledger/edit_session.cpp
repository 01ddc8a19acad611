/*
 * Keeps one item under edit in the ledger screen: the record as edited (m_item), the record as
 * read with a stamp of the ledger file and year, and the cells the frame draws. The start,
 * correct, copy and clear calls set the mode, caption and record number. Cell selections write the
 * entry target and vocabulary list into the shared LedgerViewState, which padStartValue and
 * pickWord then read. Each load or clear increments m_itemSerial, so an EntryPlace taken earlier
 * no longer compares equal. Edits raise AppState::EditPending, and ledger reads run inside a
 * LedgerCloser block.
 */
#include "core/ledger/edit_session.h"

#include "core/ledger/ledger_view_state.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_checks.h"
#include "core/storage/vocabulary.h"

namespace {

// The dialog title used by most messages in this file.
const QString Title = QStringLiteral("登録確認");

bool isTextColumn(int column)
{
    return column == ItemColumn::Name || column == ItemColumn::Shiyo || column == ItemColumn::Maker
        || column == ItemColumn::Place || column == ItemColumn::Unit;
}

// Text columns 0, 1, 2, 3 and 6 are entry targets 17..21 and vocabulary lists 2..6.
int textIndex(int column)
{
    // Unit is column 6 but text index 4, so the five text columns map onto indexes 0..4: Place 3
    // gives 3, Unit 6 gives 4.
    return column == ItemColumn::Unit ? 4 : column;
}
// Reverse of textIndex: target FirstText+4 gives Unit, and FirstText+2 gives column 2 (Maker).
int columnOfTextTarget(int target)
{
    const int index = target - EntryTargetCode::FirstText;
    return index == 4 ? int(ItemColumn::Unit) : index;
}

void emptyMonthData(ItemRecord& item)
{
    // Both data rows are cleared from the first month through the rate column.
    for (int col = QtyColumn::FirstMonth; col <= QtyColumn::Rate; ++col) {
        item.setQty(QtyRow::Received, col, QString());
        item.setQty(QtyRow::Issued, col, QString());
    }
}

void emptyMonthCells(FrameCells& cells)
{
    for (int col = QtyColumn::FirstMonth; col <= QtyColumn::Rate; ++col) {
        cells.month[QtyRow::Received][col].clear();
        cells.month[QtyRow::Issued][col].clear();
    }
}

} // namespace

EditSession::EditSession(Dialogs& dialogs, AppState& state, LedgerViewState& view)
    : m_dialogs(dialogs), m_state(state), m_view(view)
{
    m_cells = EmptyCells();
}

EntryPlace EditSession::entryPlace() const
{
    // Bundles everything that must still match when the entry pad confirms, including the serial.
    return {m_recordNo, m_itemSerial, m_caption, m_view.EntryTarget, m_entryColumn, m_monthRow, m_monthColumn};
}

int EditSession::mode() const
{
    return m_view.LedgerMode;
}

bool EditSession::decimals() const
{
    // Read again on every call, so a changed decimal setting applies at the next fill.
    return ReadFlag(m_state.setup.SharedSettings[SharedLine::Decimals]);
}

void EditSession::setMode(int mode, const QString& caption)
{
    m_view.LedgerMode = mode;
    m_caption = caption;
}

void EditSession::showItem(const ItemRecord& item)
{
    // Increments the serial so that any entry pad opened for the previous item no longer matches
    // entryPlace().
    ++m_itemSerial;
    m_item = item;
    m_cells = FilledCells(m_item, decimals());
}

EditSession::LedgerStamp EditSession::currentStamp() const
{
    // The stamp is the identity of the ledger file plus the start-month line as stored in the
    // settings file.
    return {IdentityOfFile(LedgerPath(m_state.setup)), SharedSettingsLineInFile(m_state.setup, SharedLine::StartMonth)};
}

void EditSession::rememberLoaded(const ItemRecord& record, std::optional<LedgerStamp> stampBeforeRead)
{
    m_loaded = record;
    // A stamp passed by the caller was taken before the read; without one, the stamp is taken now.
    m_loadedStamp = stampBeforeRead ? std::move(stampBeforeRead) : currentStamp();
}

void EditSession::startNew()
{
    setMode(0, ModeCaption::New);
    ++m_itemSerial;
    // A new item is appended after the last record.
    m_recordNo = m_state.ledger.RecordCount + 1;
    m_item.clear();
    m_loaded.reset();
    m_cells = EmptyCells();
    m_acceptedDuplicate.clear();
}

void EditSession::startCorrect(int recordNo)
{
    std::optional<ItemRecord> read;
    // Taken before the ledger is opened, so a rewrite during the read leaves a stamp that no
    // longer matches.
    const LedgerStamp stamp = currentStamp();
    // A record number of 0 or below, a ledger that fails to open, or a failed read all fall
    // through to startNew.
    if (recordNo > 0) {
        LedgerCloser closer(m_state.ledger);
        if (OpenLedger(m_state))
            read = ReadRecord(m_state.ledger, recordNo);
    }
    if (!read) {
        startNew();
        return;
    }
    takeLoadedRecord(recordNo, *read);
    // Replaces the stamp that rememberLoaded took after the read with the one taken before it.
    m_loadedStamp = stamp;
}

void EditSession::takeLoadedRecord(int recordNo, const ItemRecord& record)
{
    m_recordNo = recordNo;
    setMode(1, ModeCaption::Correct);
    rememberLoaded(record);
    m_acceptedDuplicate.clear();
    showItem(record);
}

bool EditSession::copy()
{
    // Copying is allowed only from the correct caption; the new and copy captions are refused.
    if (m_caption != ModeCaption::Correct) {
        m_dialogs.inform(Title, QStringLiteral("新規画面では複写機能は実行できません。　"));
        return false;
    }
    m_caption = ModeCaption::Copy;
    if (m_dialogs.ask(Title, QStringLiteral("当データーを新規に複写します。") + u'\r'
                                       + QStringLiteral("　入出庫数量を削除します。　"))
        != Dialogs::Answer::Yes)
        return false;
    setMode(2, ModeCaption::Copy);
    // The copy becomes a new record: the record number goes past the end, and dropping m_loaded
    // leaves no loaded record to compare against.
    m_recordNo = m_state.ledger.RecordCount + 1;
    m_loaded.reset();
    emptyMonthData(m_item);
    for (int field : {6, 9, 10, 11, 13, 14})
        m_item.setText(field, QString());
    // showItem rebuilds every cell from the emptied record and increments the serial.
    showItem(m_item);
    return true;
}

// Keeps the mode, the record number and the text columns. Only the month data, the listed fields
// and the stock-related cells are emptied; the cells are cleared directly, not recomputed.
void EditSession::clearInOut()
{
    ++m_itemSerial;
    emptyMonthData(m_item);
    emptyMonthCells(m_cells);
    for (int col : {int(ItemColumn::StockValue), int(ItemColumn::ProperStock), int(ItemColumn::Stock),
                    int(ItemColumn::StartOfUse)})
        m_cells.item[col].clear();
    // Resets the colour to the one an empty frame has.
    m_cells.stockColour = EmptyCells().stockColour;
    for (int field : {6, 9, 10, 11, 13, 14})
        m_item.setText(field, QString());
    m_state.EditPending = true;
}

// Empties fields 0 through 11 and field 14, the month data and every cell, including the item
// number. The mode and record number stay.
void EditSession::clearAll()
{
    ++m_itemSerial;
    for (QString& cell : m_cells.item)
        cell.clear();
    for (int field = 0; field <= 11; ++field)
        m_item.setText(field, QString());
    m_item.setText(14, QString());
    m_cells.stockColour = EmptyCells().stockColour;
    emptyMonthData(m_item);
    emptyMonthCells(m_cells);
    m_cells.itemNumber.clear();
    m_state.EditPending = true;
}

// Each accepted column first refreshes its cell from the field's raw text, so the cell shows what
// will be edited rather than the formatted value.
CellAction EditSession::selectItemCell(int column)
{
    m_entryColumn = column;
    const int field = FieldOfItemColumn(column);
    if (isTextColumn(column)) {
        m_cells.item[column] = m_item.text(field);
        m_entryText = m_cells.item[column];
        // For example, Unit gives target FirstText+4 and vocabulary list FirstUsedList+4.
        m_view.EntryTarget = EntryTargetCode::FirstText + textIndex(column);
        m_view.VocabularyListNumber = VocabularyTable::FirstUsedList + textIndex(column);
        return CellAction::TextEntry;
    }
    switch (column) {
    case ItemColumn::UnitPrice:
    case ItemColumn::PreviousStock:
    case ItemColumn::ProperStock:
        m_cells.item[column] = m_item.text(field);
        // The three numeric columns share one ItemRow target; padStartValue tells them apart by
        // m_entryColumn.
        m_view.EntryTarget = EntryTargetCode::ItemRow;
        return CellAction::EntryPad;
    // Stock is calculated, not entered, so this column only explains that and shows the raw text.
    case ItemColumn::Stock:
        m_dialogs.inform(
            Title, joinLines({QStringLiteral("自動計算枠です,変更は前年在庫を修正することで実施してください。　"),
                              QStringLiteral("※計算　在庫数量＝前年在庫＋入庫計－出庫計　　"), QStringLiteral("セル色　"),
                              QStringLiteral("　①適正在庫 > 在庫数 ※在庫数が適正数量未満になった場合に薄青着色　"),
                              QStringLiteral("　②在庫数　ゼロの場合に薄ピンう着色")}));
        m_cells.item[column] = m_item.text(field);
        return CellAction::None;
    case ItemColumn::StartOfUse:
        m_cells.item[column] = m_item.text(field);
        return CellAction::YearMonthChooser;
    // StockValue and any unknown column open nothing.
    default:
        return CellAction::None;
    }
}

bool EditSession::selectMonthCell(int row, int column)
{
    // The row and column are recorded even when the cell is refused.
    m_monthColumn = column;
    m_monthRow = row;
    const bool dataRow = row == QtyRow::Received || row == QtyRow::Issued;
    if (dataRow && column >= QtyColumn::FirstMonth && column <= QtyColumn::LastMonth) {
        m_view.EntryTarget = row == QtyRow::Received ? EntryTargetCode::Received : EntryTargetCode::Issued;
        return true;
    }
    if (dataRow && column == QtyColumn::Planned) {
        m_view.EntryTarget = row == QtyRow::Received ? EntryTargetCode::PlannedReceived : EntryTargetCode::PlannedIssued;
        return true;
    }
    m_dialogs.inform(Title, QStringLiteral("  入力枠ではありません。　"));
    return false;
}

// The cell shows the raw number, without the trailing space that FilledCells adds.
void EditSession::selectItemNumber()
{
    m_entryText = m_item.text(ItemField::Number);
    m_cells.itemNumber = m_entryText;
    m_view.EntryTarget = EntryTargetCode::ItemNumber;
}

// The field's own text, never the formatted cell: a month cell showing "1,200" starts the pad
// at "1200", so that confirming it unchanged keeps the number.
QString EditSession::padStartValue() const
{
    switch (m_view.EntryTarget) {
    case EntryTargetCode::ItemNumber:
        return m_item.text(ItemField::Number);
    case EntryTargetCode::ItemRow:
        return m_item.text(FieldOfItemColumn(m_entryColumn));
    case EntryTargetCode::Received:
    case EntryTargetCode::Issued:
        return m_item.qty(m_monthRow, m_monthColumn);
    case EntryTargetCode::PlannedReceived:
    case EntryTargetCode::PlannedIssued:
        // Planned targets always start from the Planned column, whatever month column was
        // recorded.
        return m_item.qty(m_monthRow, QtyColumn::Planned);
    default:
        return QString();
    }
}

int EditSession::enterText(const QString& text)
{
    // Returns -1 when the selected column is not a text column, for example after a price cell was
    // clicked.
    if (!isTextColumn(m_entryColumn))
        return -1;
    const int field = FieldOfItemColumn(m_entryColumn);
    m_item.setText(field, text);
    // Kept trimmed, so that "追記" offers the word itself and not its padded field.
    m_entryText = m_item.text(field);
    m_state.EditPending = true;
    m_cells.item[m_entryColumn] = m_entryText;
    // Moves through the text columns: Name 0, then 1, then Maker 2, then Place 3, and Place wraps
    // back to 0. Unit also goes to 0.
    const int next = (m_entryColumn == ItemColumn::Place || m_entryColumn == ItemColumn::Unit) ? 0 : m_entryColumn + 1;
    // The list shown stays the one of the column typed into, so that "追記" offers the word to it.
    m_entryColumn = next;
    return next;
}

bool EditSession::pickWord(int wordNumber)
{
    const int target = m_view.EntryTarget;
    // Only text targets take a word; pad and month targets refuse.
    if (target < EntryTargetCode::FirstText || target > EntryTargetCode::LastText)
        return false;
    // The word is looked up in the list currently shown and trimmed by FieldText.
    const QString word = FieldText(m_state.tables.Vocabulary.entry(m_view.VocabularyListNumber, wordNumber).word);
    if (word.isEmpty()) {
        // The field keeps its text: an empty pick never blanks what the cell still shows.
        m_dialogs.inform(QStringLiteral("在庫品台帳確認"), target == EntryTargetCode::FirstText + 1
                                                                     ? QStringLiteral("仕様が入力されていません。")
                                                                     : QStringLiteral("品名が入力されていません。"));
        // The second argument of inform picks the message: the text target after the first gets
        // the specification message, and every other text target gets the name message.
        return false;
    }
    const int column = columnOfTextTarget(target);
    m_item.setText(FieldOfItemColumn(column), word);
    m_state.EditPending = true;
    // A picked word resets FilterConditionCount to 0.
    m_view.FilterConditionCount = 0;
    m_cells.item[column] = m_item.text(FieldOfItemColumn(column));
    m_entryText = word;
    return true;
}

void EditSession::pickStartOfUse(const QString& yearMonth)
{
    m_item.setText(ItemField::StartOfUse, yearMonth);
    m_cells.item[ItemColumn::StartOfUse] = m_item.text(ItemField::StartOfUse);
    m_state.EditPending = true;
}

AddWordOutcome EditSession::addWordToList()
{
    // The last entered text, trimmed; if it is empty, nothing is asked.
    const QString word = FieldText(m_entryText);
    if (word.isEmpty()) {
        m_dialogs.inform(Title, QStringLiteral("追記する語句がありません。"));
        return AddWordOutcome::Declined;
    }
    if (m_dialogs.ask(Title, AddWordQuestion(word)) != Dialogs::Answer::Yes)
        return AddWordOutcome::Declined;
    const AddWordResult added = AddWordToList(m_dialogs, m_state, m_view.VocabularyListNumber, word);
    // Shows the add result's message only when it has one.
    if (!added.message.isEmpty())
        m_dialogs.inform(Title, added.message);
    return added.outcome;
}

// Rereads m_recordNo and takes the stamp before opening the ledger. On failure it returns false
// and leaves the item and cells unchanged.
bool EditSession::reloadFromLedger()
{
    const LedgerStamp stamp = currentStamp();
    std::optional<ItemRecord> record;
    {
        LedgerCloser closer(m_state.ledger);
        if (OpenLedger(m_state))
            record = ReadRecord(m_state.ledger, m_recordNo);
    }
    if (!record)
        return false;
    rememberLoaded(*record, stamp);
    showItem(*record);
    CheckStopAll(m_dialogs, m_state);
    return true;
}
