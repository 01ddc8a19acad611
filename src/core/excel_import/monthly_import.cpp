/*
 * Turns a workbook of row pairs into month values of the ledger. From row 4, each receipts row and
 * the issues row paired with it give a year-month in B, an item number in C and a monthly total in
 * G. MonthlyImportReader collects MonthlyPair values through RowPairs as rows stream in.
 * ApplyMonthlyImport then places each pair in the record with that item number inside one
 * CommitLedgerEdit, recomputing the record's totals, stock, rates and value. One unusable cell
 * anywhere refuses the whole write, and check-only mode runs the same edit without committing; the
 * remaining functions build the question, refusal and note texts around the import.
 */
#include "core/excel_import/monthly_import.h"

#include "core/excel_import/import_cell_values.h"
#include "core/excel_import/import_problems.h"
#include "core/excel_import/import_sheet_rows.h"
#include "core/excel_import/row_pairs.h"

#include "core/ledger/column_captions.h"
#include "core/ledger/stock_computation.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/item_record.h"
#include "core/workbook/cell_address.h"
#include "core/workbook/sheet_row_cells.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

namespace {

// Column numbers are 1-based (B is 2); the receipts row of the first pair is worksheet row 4.
constexpr int FirstPairRow = 4;
constexpr int YearMonthColumn = 2; // B
constexpr int ItemNumberColumn = 3; // C
constexpr int MonthTotalColumn = 7; // G
// Items listed per group in the note after the import; the rest are counted.
constexpr int NoteListLimit = 20;

// B as "yyyy/MM". A year-month typed into a cell formatted as General becomes a date, which the
// workbook keeps as its serial number (days from 1899-12-30): it is taken as the date's year
// and month, from either file format.
QString yearMonthOf(const SheetRowCells& row)
{
    // A serial from 1 through 2958465, the last day of year 9999, is read as a date, with the time
    // of day dropped by floor. Example: serial 61.5 is 1899-12-30 plus 61 days, 1900-03-01, giving
    // "1900/03". Any other number falls through to the cell's text.
    if (row.kind(YearMonthColumn) == CellKind::Number) {
        const double serial = row.number(YearMonthColumn);
        if (serial >= 1 && serial < 2958466) {
            const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
            return date.toString(QStringLiteral("yyyy/MM"));
        }
    }
    return FieldText(row.text(YearMonthColumn));
}

// A monthly total as the month field stores it. Formula results of summed decimals are taken
// to 15 significant digits (0.1 + 0.2 is "0.3"); "1,200" and full-width digits typed as text
// are numbers. A cell without a usable total is listed in the pair.
void readMonthTotal(const SheetRowCells& row, QString& into, MonthlyPair& pair)
{
    using Why = UnusableTotal::Why;
    // ReadImportNumber does the parsing; the switch only maps its problem to the reason that is
    // listed, with error values and other non-numbers sharing one reason.
    const ImportNumber cell = ReadImportNumber(row, MonthTotalColumn);
    std::optional<Why> why;
    switch (cell.problem) {
    case ImportNumber::Problem::None:
        break;
    case ImportNumber::Problem::NoResult:
        why = Why::NoResult;
        break;
    case ImportNumber::Problem::Date:
        why = Why::Date;
        break;
    case ImportNumber::Problem::ErrorValue:
    case ImportNumber::Problem::NotANumber:
        why = Why::NotANumber;
        break;
    }
    // Quantities are zero or more: a negative receipt would take stock away, and a negative
    // issue add it, past the stock check an issue gets.
    if (!why && !cell.text.isEmpty() && ReadNumber(cell.text) < 0)
        why = Why::Negative;
    else if (!why && cell.text.size() > ItemRecord::QtyWidth)
        why = Why::TooLong;
    if (!why) {
        into = cell.text;
        return;
    }
    UnusableTotal unusable;
    unusable.row = row.row();
    // A cell with a reading problem is shown as the spreadsheet shows it; a negative or too long
    // number is shown by the number text that was read.
    unusable.text = cell.problem == ImportNumber::Problem::None ? cell.text : cell.shown;
    unusable.why = *why;
    // `into` is left untouched, and this entry later stops ApplyMonthlyImport from writing
    // anything.
    pair.unusable.append(unusable);
}

// Sums of decimal quantities are rounded to a millionth, as the edit frame rounds them.
double tidy(double value)
{
    // Example: 0.1 + 0.2 gives 0.30000000000000004; times 1e6 and rounded this is 300000, so the
    // result is 0.3.
    return std::round(value * 1e6) / 1e6;
}

double rowTotal(const ItemRecord& record, int row)
{
    // Sums the month columns of one row from scratch, so the stored total field plays no part in
    // the new total.
    double sum = 0;
    for (int month = QtyColumn::FirstMonth; month <= QtyColumn::LastMonth; ++month)
        sum += record.qtyNumber(row, month);
    return tidy(sum);
}

enum class Recomputed { Done, NegativeStock, TooLong };

// Totals, stock, rates and stock value of an item after its month values changed. A negative
// stock, or a result that its field cannot hold, leaves all of them as they were.
Recomputed recompute(ItemRecord& record, double& stock)
{
    // Stock is previous stock plus the year's receipts minus its issues. Example: previous 10,
    // received 5, issued 20 gives -5, so NegativeStock is returned with stock set to -5 for the
    // note, and the record keeps its old totals.
    const double received = rowTotal(record, QtyRow::Received);
    const double issued = rowTotal(record, QtyRow::Issued);
    stock = tidy(record.textNumber(ItemField::PreviousStock) + received - issued);
    if (stock < 0)
        return Recomputed::NegativeStock;
    // Every result is checked against its field width before any field is set, so one value that
    // does not fit changes none of them.
    const QString receivedText = StoredNumberText(received).trimmed();
    const QString issuedText = StoredNumberText(issued).trimmed();
    const QString stockText = StoredNumberText(stock).trimmed();
    const QString valueText = StoredNumberText(record.textNumber(ItemField::UnitPrice) * stock);
    if (receivedText.size() > ItemRecord::QtyWidth || issuedText.size() > ItemRecord::QtyWidth
        || stockText.size() > ItemRecord::TextWidth || valueText.size() > ItemRecord::TextWidth)
        return Recomputed::TooLong;
    // The work is done on a copy: if RecalculateRates refuses the rates, the record keeps its
    // earlier totals and stock. The month values the caller already set stay either way.
    ItemRecord updated = record;
    updated.setQty(QtyRow::Received, QtyColumn::Total, receivedText);
    updated.setQty(QtyRow::Issued, QtyColumn::Total, issuedText);
    updated.setText(ItemField::Stock, stockText);
    if (!RecalculateRates(updated).accepted())
        return Recomputed::TooLong;
    updated.setText(ItemField::StockValue, valueText);
    record = updated;
    return Recomputed::Done;
}

// The month m (1..12) of the ledger year whose heading starts with `yearMonth`; 0 when none does.
int monthOfLedgerYear(const std::array<QString, 12>& headings, const QString& yearMonth)
{
    // Only the first seven characters of a heading are compared, so a heading "2026/04月" matches
    // "2026/04".
    for (int m = 1; m <= MonthsInYear; ++m)
        if (headings[size_t(m - 1)].left(7) == yearMonth)
            return m;
    return 0;
}

QString monthValue(const QString& total)
{
    // A total that reads as zero, such as "0", empties the month field instead of storing the
    // zero.
    return ReadNumber(total) != 0 ? total : QString();
}

void appendItemLines(QStringList& lines, const QList<NegativeStockItem>& items)
{
    // Example: 25 items list 20 lines and end with "ほか 5 件".
    const int shown = std::min(int(items.size()), NoteListLimit);
    for (int k = 0; k < shown; ++k) {
        const NegativeStockItem& item = items[k];
        lines.append(QStringLiteral("　No %1　%2　%3　在庫数 %4")
                         .arg(item.recordNo)
                         .arg(item.itemNumber, item.name, StoredNumberText(item.stock).trimmed()));
    }
    if (items.size() > shown)
        lines.append(QStringLiteral("　ほか %1 件").arg(items.size() - shown));
}

} // namespace

MonthlyImportReader::MonthlyImportReader()
    : m_rowPairs(std::make_unique<RowPairs>(FirstPairRow, [this](const SheetRowCells& receipts, const SheetRowCells& issues) {
          MonthlyPair pair;
          // A pair is identified by its receipts row; the year-month and item number are read from
          // that row only, not from the issues row.
          pair.row = receipts.row();
          pair.yearMonth = yearMonthOf(receipts);
          pair.itemNumber = FieldText(receipts.text(ItemNumberColumn));
          // A year-month or item number whose formula was saved without its result would end
          // the pairs or skip this one unseen.
          bool unknown = false;
          // An unreadable formula in B or C is listed with its column and no total reason;
          // ApplyMonthlyImport treats any entry outside G as a pair it cannot place.
          for (const int column : {YearMonthColumn, ItemNumberColumn}) {
              if (receipts.kind(column) == CellKind::UnreadableFormula) {
                  UnusableTotal cell;
                  cell.row = receipts.row();
                  cell.column = column;
                  pair.unusable.append(cell);
                  unknown = true;
              }
          }
          // Two empty key cells end the pairs only when both were readable; a pair with an
          // unreadable key is kept so that its cell can be named.
          if (!unknown && pair.yearMonth.isEmpty() && pair.itemNumber.isEmpty())
              return false;
          // Receipts G becomes the received total and issues G the issued total; problems from
          // either row are gathered in the same pair.
          readMonthTotal(receipts, pair.received, pair);
          readMonthTotal(issues, pair.issued, pair);
          m_pairs.push_back(std::move(pair));
          return true;
      }))
{
}

MonthlyImportReader::~MonthlyImportReader() = default;

bool MonthlyImportReader::take(const SheetRowCells& row)
{
    return m_rowPairs->take(row);
}

std::vector<MonthlyPair> MonthlyImportReader::finish()
{
    m_rowPairs->finish();
    return std::move(m_pairs);
}

// Reads a worksheet already in memory with the same reader that ImportMonthlyWorkbook feeds from a
// stream.
std::vector<MonthlyPair> ReadMonthlyImport(const Worksheet& sheet)
{
    MonthlyImportReader reader;
    VisitWorksheetRows(sheet, [&reader](const SheetRowCells& row) { return reader.take(row); });
    return reader.finish();
}

MonthlyImportResult ApplyMonthlyImport(Dialogs& dialogs, AppState& state, const std::vector<MonthlyPair>& pairs,
                                       const CommitProgress& progress, MonthlyImportWrite write)
{
    MonthlyImportResult result;
    result.checkOnly = write == MonthlyImportWrite::CheckOnly;
    // The ledger year comes from the start month held in state.setup when the import begins.
    const std::array<QString, 12> headings = MonthHeadings(state.setup.SharedSettings[SharedLine::StartMonth]);
    // Set inside the edit: they show whether the edit ran and how many records it saw, which
    // check-only mode reports at the end.
    bool edited = false;
    int editedCount = 0;

    // Runs inside CommitLedgerEdit on the current records; its return value decides whether they
    // are written, and it is false whenever a cell is unusable and in check-only mode.
    const LedgerEdit edit = [&](std::vector<ItemRecord>& records) {
        edited = true;
        editedCount = int(records.size());
        // Item numbers of the ledger as it is now, each to its lowest record.
        QHash<QString, int> recordOf;
        recordOf.reserve(qsizetype(records.size()));
        // Walking downward lets a lower record overwrite a higher one with the same number: with
        // "A1" at indexes 2 and 6, recordOf gives 2, and only index 2 receives its months.
        for (int k = int(records.size()) - 1; k >= 0; --k)
            recordOf.insert(records[size_t(k)].text(ItemField::Number), k);

        struct Kept {
            Recomputed why;
            double stock;
        };
        // A std::map keeps listed items in record order; an entry is erased when a later pair for
        // the same record recomputes cleanly, since that recomputation covers every month.
        std::map<int, Kept> kept; // by record index: items whose totals were left as they were
        // The receipts row of the first pair of each record index and month: a second pair for
        // the same item and month would silently replace the first one's totals.
        QHash<qint64, int> placed;
        for (const MonthlyPair& pair : pairs) {
            // Without its year-month or item number a pair cannot be placed: it is no skip.
            const bool unplaced = std::any_of(pair.unusable.begin(), pair.unusable.end(),
                                              [](const UnusableTotal& cell) { return cell.column != MonthTotalColumn; });
            if (unplaced) {
                result.unusable.append(pair.unusable);
                continue;
            }
            const int month = monthOfLedgerYear(headings, pair.yearMonth);
            // An empty item number, or a year-month outside the twelve ledger headings, counts as
            // skipped and the pair is dropped.
            if (pair.itemNumber.isEmpty() || month == 0) {
                ++result.skipped;
                continue;
            }
            const auto found = recordOf.constFind(pair.itemNumber);
            // An unknown item number ends the loop: pairs after it are neither applied nor
            // checked, while pairs before it stay applied and are committed when no cell was
            // unusable.
            if (found == recordOf.constEnd()) {
                result.unknownRow = pair.row;
                result.unknownItem = pair.itemNumber;
                break;
            }
            // Months run 1..12, below 16, so index and month give distinct keys. Example: record
            // index 5, month 3 gives 83.
            const qint64 key = qint64(*found) * 16 + month;
            // The duplicate names the earlier receipts row; the pair's own unusable cells are
            // listed too, and its totals are not placed.
            if (const auto earlier = placed.constFind(key); earlier != placed.constEnd()) {
                UnusableTotal duplicate;
                duplicate.row = pair.row;
                duplicate.column = ItemNumberColumn;
                duplicate.text = pair.itemNumber;
                duplicate.why = UnusableTotal::Why::Duplicate;
                duplicate.earlierRow = *earlier;
                duplicate.yearMonth = pair.yearMonth;
                result.unusable.append(duplicate);
                result.unusable.append(pair.unusable);
                continue;
            }
            // Recorded before the unusable check, so duplicates are still caught after the first
            // unusable cell.
            placed.insert(key, pair.row);
            if (!pair.unusable.isEmpty() || !result.unusable.isEmpty()) {
                // Nothing is written; the rest of the pairs are looked at only to name every cell.
                result.unusable.append(pair.unusable);
                continue;
            }
            ItemRecord& record = records[size_t(*found)];
            record.setQty(QtyRow::Received, month, monthValue(pair.received));
            record.setQty(QtyRow::Issued, month, monthValue(pair.issued));
            double stock = 0;
            const Recomputed outcome = recompute(record, stock);
            if (outcome == Recomputed::Done)
                kept.erase(*found);
            else
                kept[*found] = Kept{outcome, stock};
            // Counts pairs whose month values were set, including those whose totals were kept.
            ++result.applied;
        }
        // Any unusable cell refuses the commit, discarding the month values earlier pairs already
        // set; negatives and unfitting items are then not listed.
        if (!result.unusable.isEmpty())
            return false;
        for (const auto& [index, item] : kept) {
            const ItemRecord& record = records[size_t(index)];
            // Record numbers are shown 1-based: index 0 is No 1.
            NegativeStockItem listed{index + 1, record.text(ItemField::Number), record.text(ItemField::Name), item.stock};
            (item.why == Recomputed::NegativeStock ? result.negatives : result.unfitting).append(listed);
        }
        // Check-only returns false so nothing is written, while result still carries the counts
        // and lists.
        return write == MonthlyImportWrite::Commit;
    };
    result.commit = CommitLedgerEdit(dialogs, state, edit, progress, {ChangeOperation::MonthlyImport, true});
    // When the edit ran and found nothing unusable, a check-only commit that wrote nothing is
    // reported as success with the record count the edit saw; if the edit never ran, the commit's
    // own failure stays.
    if (result.checkOnly && edited && result.unusable.isEmpty()) {
        result.commit.io = IoResult::success();
        result.commit.recordCount = editedCount;
    }
    return result;
}

MonthlyImportResult ImportMonthlyWorkbook(Dialogs& dialogs, AppState& state, const QString& path,
                                          const CommitProgress& progress,
                                          MonthlyImportWrite write)
{
    MonthlyImportReader reader;
    FirstSheetView view;
    // Rows stream from the file into the reader, and view is filled during the same read for the
    // sheet check below.
    const WorkbookStatus status =
        ReadImportRows(path, [&reader](const SheetRowCells& row) { return reader.take(row); }, &view);
    // The reader is finished even when the read failed; its pairs are then unused.
    const std::vector<MonthlyPair> pairs = reader.finish();
    // A result carrying the workbook status and a failed io, so callers see that nothing was
    // written.
    const auto notWritten = [&](const QString& why) {
        MonthlyImportResult result;
        result.workbook = status;
        result.checkOnly = write == MonthlyImportWrite::CheckOnly;
        result.commit.io = IoResult::failure(path, ENOENT, why);
        return result;
    };
    if (!status)
        return notWritten(QStringLiteral("the workbook was not read"));
    QList<ImportProblem> sheet;
    AddSheetViewProblem(view, sheet);
    // Asked before the ledger is locked: nothing under the lock waits on a person.
    if (!sheet.isEmpty() && write == MonthlyImportWrite::Commit
        && dialogs.askDefaultNo(ImportProblemTitle(), ImportProblemQuestion(sheet)) != Dialogs::Answer::Yes) {
        MonthlyImportResult result = notWritten(QStringLiteral("the sheet read was not confirmed"));
        result.sheet = sheet;
        result.declined = true;
        return result;
    }
    MonthlyImportResult result = ApplyMonthlyImport(dialogs, state, pairs, progress, write);
    result.sheet = sheet;
    return result;
}

QString MonthlyEditQuestion()
{
    return joinLines({QStringLiteral("日毎予備品入出庫編集"),
                      QStringLiteral("日毎入出庫数量Excelシートの編集を行います。（編集Excelを開きます）"),
                      QStringLiteral("　※編集後は上書き保存"),
                      QStringLiteral("　※編集Excelの日毎入出庫数量の入力（編集）により月毎合計値を"),
                      QStringLiteral("　　入出庫転記により当ソフトデーターとしてインポートします。　")});
}

QString MonthlyImportQuestion()
{
    return joinLines({QStringLiteral("日毎予備品入出庫数量取り込み"), QStringLiteral("入出庫転記→M在庫資料フォルダーの"),
                      QStringLiteral("日毎入出庫数量入力後l、月合計数量を集計"),
                      QStringLiteral("月毎合計値データを当システムデーターとしてインポートします。")});
}

QString MonthlyImportDoneMessage()
{
    return QStringLiteral("　　月毎在庫入出庫数量のインポートを完了しました。　　　　");
}

QString MonthlyImportDoneTitle()
{
    return QStringLiteral("確認");
}

// Returns the first refusal that applies, in this order: workbook not read, sheet problems
// declined, unusable cells; an empty string when none does. Lines are joined with CR.
QString MonthlyImportRefusal(const MonthlyImportResult& result, const QString& path)
{
    const QString unchanged = QStringLiteral("　在庫品台帳は変更していません。");
    if (!result.workbook.ok()) {
        // FileNotFound and PathNotFound both say the file was not found; every other error says it
        // could not be read, with a detail line for three of them.
        const bool missing = result.workbook.error == WorkbookError::FileNotFound
            || result.workbook.error == WorkbookError::PathNotFound;
        const QString what = missing ? QStringLiteral("　日毎入出庫数量のExcelファイルが見つかりません。")
                                     : QStringLiteral("　日毎入出庫数量のExcelファイルを読み込めません。");
        QStringList lines{what, QStringLiteral("　") + path};
        if (result.workbook.error == WorkbookError::TooLarge)
            lines.append(QStringLiteral("　ファイルが大きすぎます。") + WorkbookSizeText(result.workbook));
        else if (result.workbook.error == WorkbookError::NotAWorkbook)
            lines.append(QStringLiteral("　ファイルが壊れているか、Excelファイルではありません。"));
        else if (result.workbook.error == WorkbookError::InUse)
            lines.append(QStringLiteral("　ファイルを開けません。使用中でないか確認してください。"));
        lines.append(unchanged);
        return lines.join(u'\r');
    }
    if (result.declined) {
        QStringList lines;
        for (const ImportProblem& problem : result.sheet)
            lines.append(QStringLiteral("　") + ImportProblemLine(problem));
        lines.append(QStringLiteral("　取り込むシートを先頭に置いて表示し、そのシートを開いた状態で上書き保存してから、もう一度入出庫転記してください。"));
        lines.append(unchanged);
        return lines.join(u'\r');
    }
    if (!result.unusable.isEmpty()) {
        using Why = UnusableTotal::Why;
        QStringList lines;
        bool duplicates = false;
        // At most 20 cells are named; the rest are counted on one line.
        const int shown = std::min(int(result.unusable.size()), NoteListLimit);
        for (int k = 0; k < shown; ++k) {
            const UnusableTotal& cell = result.unusable[k];
            // A G cell is named as the month total, and a B or C cell by its column letters.
            const QString place = cell.column == MonthTotalColumn
                ? QStringLiteral("　%1行目のG列（月合計）").arg(cell.row)
                : QStringLiteral("　%1行目の%2列").arg(cell.row).arg(QString::fromLatin1(ColumnLetters(cell.column)));
            switch (cell.why) {
            case Why::NoResult:
                lines.append(place + QStringLiteral("の計算結果が保存されていないため読み取れません。"));
                break;
            case Why::NotANumber:
                lines.append(place + QStringLiteral("の「%1」は数値ではないため月の数量として取り込めません。").arg(cell.text));
                break;
            case Why::Date:
                lines.append(place + QStringLiteral("の「%1」は日付・時刻のため月の数量として取り込めません。").arg(cell.text));
                break;
            case Why::Negative:
                lines.append(place + QStringLiteral("の「%1」はマイナスの数量のため取り込めません。").arg(cell.text));
                break;
            case Why::TooLong:
                lines.append(place + QStringLiteral("の「%1」は7桁を超えるため取り込めません。").arg(cell.text));
                break;
            case Why::Duplicate:
                duplicates = true;
                lines.append(QStringLiteral("　%1行目：在庫品No「%2」の %3 は %4行目と重複しています。")
                                 .arg(cell.row)
                                 .arg(cell.text, cell.yearMonth)
                                 .arg(cell.earlierRow));
                break;
            }
        }
        if (result.unusable.size() > shown)
            lines.append(QStringLiteral("　ほか %1 件").arg(result.unusable.size() - shown));
        // The hint on merging pairs is added once, however many duplicates were listed.
        if (duplicates)
            lines.append(QStringLiteral("　同じ在庫品・同じ年月の入出庫は1組（入庫・出庫の2行）にまとめてください。"));
        lines.append(QStringLiteral("　月合計は0以上、7桁以内の数値にしてください。"));
        lines.append(QStringLiteral("　Excelで開いて計算結果を確かめ、上書き保存してから、もう一度入出庫転記してください。"));
        lines.append(unchanged);
        return lines.join(u'\r');
    }
    return QString();
}

// Notes for an import that went ahead: the unknown item that ended it, then negative stock, then
// results too long for their fields, then skipped pairs, each group after a blank line; empty when
// there is nothing to note.
QString MonthlyImportNotes(const MonthlyImportResult& result)
{
    QStringList lines;
    if (result.unknownRow != 0) {
        lines.append(QStringLiteral("　在庫品No「%1」（%2行目）は在庫品台帳にありません。").arg(result.unknownItem).arg(result.unknownRow));
        lines.append(QStringLiteral("　取り込みはこの行で終了し、以降の行は取り込んでいません。"));
    }
    // Each group says only the month values were stored while totals, stock and value stayed, and
    // lists at most 20 items.
    const auto group = [&lines](const QList<NegativeStockItem>& items, const QString& reason) {
        if (items.isEmpty())
            return;
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(reason);
        lines.append(QStringLiteral("　月の数量だけを登録し、入出庫計・在庫数・在庫金額は元のままです。"));
        appendItemLines(lines, items);
    };
    group(result.negatives, QStringLiteral("　次の在庫品は在庫数がマイナスになります。"));
    group(result.unfitting, QStringLiteral("　次の在庫品は入出庫計か達成率が7桁の入力枠に収まりません。"));
    if (result.skipped > 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("　年月が在庫品台帳の年度にないか、在庫品Noのない %1 組（入庫・出庫の2行）は取り込んでいません。")
                         .arg(result.skipped));
    }
    return lines.join(u'\r');
}
