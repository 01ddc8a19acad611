#include "core/excel_import/item_import.h"

#include "core/excel_import/import_cell_values.h"
#include "core/excel_import/import_sheet_rows.h"
#include "core/excel_import/large_pages.h"
#include "core/excel_import/plain_field_values.h"
#include "core/excel_import/row_pairs.h"

#include "core/ledger/stock_computation.h"
#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/ledger_file.h"
#include "core/storage/ledger_image.h"
#include "core/storage/ledger_lock.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"
#include "core/workbook/cell_address.h"
#include "core/workbook/sheet_row_cells.h"
#include "core/workbook/worksheet.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>

namespace {

// Columns of the import workbook (the ledger workbook's layout).
enum : int {
    ColItemNumber = 3, // C .. M are text[0] .. text[10]
    ColName = 4,
    ColTotal = 14,
    ColFirstMonth = 16, // P .. AA are months 1 .. 12
    ColPlanned = 28,
    ColRate = 29,
    ColStartOfUse = 30,
};
constexpr int FirstItemRow = 5;
constexpr int StartMonthRow = 4; // O4, or P4: the first month caption

bool isNumberField(int field)
{
    return field == ItemField::UnitPrice || field == ItemField::StockValue || field == ItemField::PreviousStock
        || field == ItemField::ProperStock || field == ItemField::Stock;
}

// True when `value` takes at most `width` bytes in cp932 (no character is ever wider than two).
bool fitsWidth(const QString& value, int width)
{
    return value.size() * 2 <= width || Cp932::encode(value).size() <= width;
}

// A number as the ledger holds it (StoredNumberText's layout): one leading space when it is not
// negative and the space fits, so that an item exported and imported again keeps its bytes.
QString LedgerNumberLayout(const QString& plain, int width)
{
    if (plain.isEmpty() || plain.startsWith(u'-') || plain.size() + 1 > width)
        return plain;
    return u' ' + plain;
}

// Plain decimal text (optional minus, digits with at most one point) as its number.
std::optional<double> plainDecimal(std::string_view text)
{
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    int digits = 0, points = 0;
    for (size_t k = at; k < text.size(); ++k) {
        if (text[k] == '.')
            ++points;
        else if (text[k] >= '0' && text[k] <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return at ? -value : value;
}

// The record keeps the old bytes of a field whose text the import does not change: the same text,
// or in a number field the same plain number in another layout ("5" and " 5", "0.50" and " 0.5").
// Only a field whose text changes is written, so an import of the ledger's own workbook changes no
// record and logs no line.
void keepUnchangedFields(ItemRecord& record, const char* old)
{
    const auto keep = [&](int at, int width, bool number) {
        char* now = record.data() + at;
        if (std::memcmp(now, old + at, size_t(width)) == 0)
            return;
        const std::string_view was = FieldBytes(old + at, width), is = FieldBytes(now, width);
        bool same = was == is;
        if (!same && number) {
            const auto a = plainDecimal(was), b = plainDecimal(is);
            same = a && b && *a == *b;
        }
        if (same)
            std::memcpy(now, old + at, size_t(width));
    };
    for (int field = 0; field < ItemRecord::TextCount; ++field)
        keep(ItemRecord::textOffset(field), ItemRecord::TextWidth, isNumberField(field));
    for (int r = 0; r < ItemRecord::QtyRows; ++r)
        for (int c = 0; c < ItemRecord::QtyColumns; ++c)
            keep(ItemRecord::qtyOffset(r, c), ItemRecord::QtyWidth, true);
}

bool isYearMonth(const QString& text)
{
    if (text.size() != 7 || text[4] != u'/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6})
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    const int month = text.mid(5, 2).toInt();
    return month >= 1 && month <= 12;
}

// Reads the items of the row pairs into the plan, checking each value as it goes.
class PlanReader {
public:
    PlanReader(ItemImportPlan& plan, bool startOfUse) : m_plan(plan), m_startOfUse(startOfUse) {}

    // One pair of rows; false after the last item (a receipts row without a name).
    bool takeItem(const SheetRowCells& receipts, const SheetRowCells& issues)
    {
        // The items end at the first receipts row without a name; a name whose formula was saved
        // without its result is not an end (the items after it would be dropped unseen).
        if (nameIsEmpty(receipts))
            return false;
        const int row = receipts.row();
        ++m_plan.itemsInWorkbook;
        if (int(m_plan.items.size()) >= LedgerFiles::MaxRecords) {
            if (m_plan.itemsInWorkbook == LedgerFiles::MaxRecords + 1)
                problem(ImportProblem::Kind::OverCapacity, row, 0, QString());
            return true;
        }
        ItemRecord& record = m_plan.items.emplace_back();
        readItem(record, receipts, issues);
        // The item numbers are compared as the records hold them (the bytes of the same text).
        const std::string_view number = FieldBytes(record.data() + ItemRecord::textOffset(ItemField::Number), ItemRecord::TextWidth);
        if (!number.empty()) {
            const auto [at, added] = m_numbers.try_emplace(std::string(number), row);
            if (!added)
                problem(ImportProblem::Kind::DuplicateNumber, row, ColItemNumber, record.text(ItemField::Number));
        }
        return true;
    }

private:
    // The items end at a receipts row whose name is empty (spaces count as empty).
    static bool nameIsEmpty(const SheetRowCells& receipts)
    {
        const RowCell* name = receipts.find(ColName);
        if (name && name->kind == CellKind::Text)
            return receipts.utf8(*name).find_first_not_of(' ') == std::string_view::npos;
        return receipts.kind(ColName) != CellKind::UnreadableFormula && FieldText(receipts.text(ColName)).isEmpty();
    }

    void readItem(ItemRecord& record, const SheetRowCells& receipts, const SheetRowCells& issues)
    {
        for (int field = ItemField::Number; field <= ItemField::Stock; ++field)
            readField(record, ItemRecord::textOffset(field), ItemRecord::TextWidth, receipts, ColItemNumber + field,
                      isNumberField(field));
        readQuantities(record, receipts, QtyRow::Received);
        readQuantities(record, issues, QtyRow::Issued);
        if (m_startOfUse)
            readField(record, ItemRecord::textOffset(ItemField::StartOfUse), ItemRecord::TextWidth, receipts,
                      ColStartOfUse, false);
    }

    // One field from its cell: the short way when the cell needs no check, otherwise read and
    // checked in full (a text that passes is remembered for the short way).
    void readField(ItemRecord& record, int offset, int width, const SheetRowCells& cells, int column, bool number)
    {
        char* field = record.data() + offset;
        if (number ? m_plain.storeNumber(field, width, cells, column) : m_plain.storeText(field, width, cells, column))
            return;
        const qsizetype problems = m_plan.problems.size();
        const auto value = readValue(cells, column, width, number);
        if (!value)
            return;
        const QByteArray bytes = Cp932::encodeToWidth(*value, width);
        std::memcpy(field, bytes.constData(), size_t(bytes.size()));
        std::memset(field + bytes.size(), ' ', size_t(width - bytes.size()));
        if (!number && m_plan.problems.size() == problems)
            m_plain.remember(field, width, cells, column);
    }

    void readQuantities(ItemRecord& record, const SheetRowCells& cells, int r)
    {
        auto store = [&](int column, int c) {
            readField(record, ItemRecord::qtyOffset(r, c), ItemRecord::QtyWidth, cells, column, true);
        };
        store(ColTotal, QtyColumn::Total);
        for (int month = QtyColumn::FirstMonth; month <= QtyColumn::LastMonth; ++month)
            store(ColFirstMonth + month - 1, month);
        store(ColPlanned, QtyColumn::Planned);

        // The rate is computed from what the fields hold; text counts as 0 and gives no rate.
        const double total = record.qtyNumber(r, QtyColumn::Total);
        const double planned = record.qtyNumber(r, QtyColumn::Planned);
        if (total == 0 || planned == 0)
            return;
        const double rate = AchievementRate(total, planned);
        if (WriteWholeQtyNumber(record.data() + ItemRecord::qtyOffset(r, QtyColumn::Rate), rate))
            return;
        if (const auto text = QtyFieldText(rate))
            record.setQty(r, QtyColumn::Rate, *text);
        else // a cut number would be a wrong number: the field stays empty
            problem(ImportProblem::Kind::RateTooLong, cells.row(), ColRate, QString::number(rate, 'f', 0));
    }

    // The value a field gets from the cell, or nothing when the cell gives it none: a formula
    // without its result, a line break (a record and its change-log line are one line each).
    // Each is a problem of the check.
    std::optional<QString> readValue(const SheetRowCells& cells, int column, int width, bool number)
    {
        using Kind = ImportProblem::Kind;
        if (number)
            return readNumber(cells, column, width);
        const int row = cells.row();
        const ImportCell cell = ReadImportCell(cells, column);
        if (cell.unreadable) {
            problem(Kind::NoResult, row, column, QString());
            return std::nullopt;
        }
        const QString& value = cell.text;
        if (value.isEmpty())
            return value;
        if (HasLineBreak(value)) {
            problem(Kind::LineBreak, row, column, value);
            return std::nullopt;
        }
        if (const QString missing = Cp932::missingCharacters(value); !missing.isEmpty())
            problem(Kind::MissingCharacters, row, column, missing);
        if (!fitsWidth(value, width))
            problem(Kind::TextCut, row, column, value);
        return value;
    }

    // A number field's value: a number, or one typed as text with thousands separators or
    // full-width digits, as a plain number. Anything else (text, TRUE, a date, an error value, a
    // formula without its result) is a problem that refuses the import; a number too long for
    // the field is not stored (a cut number would be a wrong number).
    std::optional<QString> readNumber(const SheetRowCells& cells, int column, int width)
    {
        using Kind = ImportProblem::Kind;
        using Problem = ImportNumber::Problem;
        const int row = cells.row();
        const ImportNumber cell = ReadImportNumber(cells, column);
        switch (cell.problem) {
        case Problem::None:
            break;
        case Problem::NoResult:
            problem(Kind::NoResult, row, column, QString());
            return std::nullopt;
        case Problem::ErrorValue:
            problem(Kind::ErrorValue, row, column, cell.shown);
            return std::nullopt;
        case Problem::Date:
            problem(Kind::DateInNumber, row, column, cell.shown);
            return std::nullopt;
        case Problem::NotANumber:
            problem(Kind::TextInNumber, row, column, cell.shown);
            return std::nullopt;
        }
        if (!fitsWidth(cell.text, width)) {
            problem(Kind::NumberTooLong, row, column, cell.text);
            return QString();
        }
        return LedgerNumberLayout(cell.text, width);
    }

    void problem(ImportProblem::Kind kind, int row, int column, const QString& value)
    {
        const QString letters = column > 0 ? QString::fromLatin1(ColumnLetters(column)) : QString();
        m_plan.problems.append(ImportProblem{kind, row, letters, value});
    }

    ItemImportPlan& m_plan;
    bool m_startOfUse;
    std::unordered_map<std::string, int> m_numbers; // item number bytes: its first row
    PlainFieldValues m_plain;
};

} // namespace

struct ItemImportReader::Pairs {
    Pairs(ItemImportPlan& plan, bool startOfUse)
        : reader(plan, startOfUse),
          pairs(FirstItemRow, [this](const SheetRowCells& receipts, const SheetRowCells& issues) {
              return reader.takeItem(receipts, issues);
          })
    {
    }
    PlanReader reader;
    RowPairs pairs;
};

ItemImportReader::ItemImportReader(bool startOfUse) : m_pairs(std::make_unique<Pairs>(m_plan, startOfUse))
{
    m_plan.startOfUseRead = startOfUse;
    // Room for a full ledger at once: no copy of the items while they grow, and the pages a
    // smaller workbook does not fill are never touched.
    m_plan.items.reserve(LedgerFiles::MaxRecords);
    AdviseLargePages(m_plan.items.data(), m_plan.items.capacity() * sizeof(ItemRecord));
}

ItemImportReader::~ItemImportReader() = default;

bool ItemImportReader::take(const SheetRowCells& row)
{
    // A year-month typed into a General cell becomes a date: read as its date text
    // ("2020/05/01"), whose first seven characters are the year-month, from either file format.
    if (row.row() == StartMonthRow)
        m_plan.startMonth = ImportStartMonth(ReadImportCell(row, 15).text, ReadImportCell(row, 16).text);
    return m_pairs->pairs.take(row);
}

ItemImportPlan ItemImportReader::finish()
{
    m_pairs->pairs.finish();
    return std::move(m_plan);
}

QString ImportStartMonth(const QString& o4, const QString& p4)
{
    for (const QString& cell : {o4, p4}) {
        const QString start = FieldText(cell).left(7);
        if (isYearMonth(start))
            return start;
    }
    return QString();
}

ItemImportPlan ReadItemImport(const Worksheet& sheet, bool startOfUse)
{
    ItemImportReader reader(startOfUse);
    VisitWorksheetRows(sheet, [&reader](const SheetRowCells& row) { return reader.take(row); });
    return reader.finish();
}

WorkbookStatus ReadItemImportWorkbook(const QString& path, bool startOfUse, ItemImportPlan& plan)
{
    ItemImportReader reader(startOfUse);
    FirstSheetView view;
    const WorkbookStatus status =
        ReadImportRows(path, [&reader](const SheetRowCells& row) { return reader.take(row); }, &view);
    plan = reader.finish();
    AddSheetViewProblem(view, plan.problems);
    return status;
}

ItemImportResult ApplyItemImport(Dialogs& dialogs, AppState& state, ItemImportPlan plan, const CommitProgress& progress)
{
    ItemImportResult result;
    // The start month counts the months of the records, so it goes with them: written under the
    // ledger lock once the records stand, into the settings as they are then (line 9 only). A
    // commit that fails or is cancelled writes none, and nothing is written back: the value this
    // screen read may be days old, and another client may have rolled the year over since.
    const QString startMonth = plan.startMonth;
    IoResult settingsUnfit;
    const auto settingsSound = [&] {
        if (!startMonth.isEmpty())
            settingsUnfit = CheckSettingsFileSound(SharedSettingsPath(state.setup));
        return settingsUnfit.ok;
    };
    const auto writeStartMonth = [&]() -> IoResult {
        if (startMonth.isEmpty())
            return IoResult::success();
        const IoResult saved = ChangeSharedSettings(dialogs, state.setup, {{SharedLine::StartMonth, startMonth}});
        result.settingsSaved = saved.ok;
        return saved;
    };
    if (plan.items.empty()) {
        // Nothing to write: the ledger is not touched; the start month is written under its lock.
        if (!startMonth.isEmpty()) {
            LedgerLock lock(dialogs, state, ChangeOperation::ItemImport);
            if (!(result.commit.io = lock.take()) || !(result.commit.io = writeStartMonth()))
                return result;
        }
        const qint64 length = QFileInfo(LedgerPath(state.setup)).size();
        result.commit.recordCount = int(std::min<qint64>(RecordCountForLength(length), LedgerFiles::MaxRecords));
        return result;
    }

    const size_t count = plan.items.size();
    // The plan's items become the records: a ledger of 50 009 items is not held twice over.
    // Without the start-of-use column an item keeps its start of use: the records are new, the
    // dates must not go with the old ones. Matched by item number on the ledger as it is under
    // the lock (the first record of a number).
    const bool keepStartOfUse = !plan.startOfUseRead;
    const LedgerFrontAdjustment adjust = [&](const LedgerImage& current, std::vector<ItemRecord>& front) {
        // Settings the start month could not be written into stop the import before the records.
        if (!settingsSound())
            return false;
        // The records of one item number in their order, as the change log pairs them: the first
        // in `firstOf`, each one's next in `nextOf` (0 ends). The start of use comes from the first
        // record of a number; the unchanged fields from the record the log compares with.
        QHash<QByteArray, int> firstOf;
        firstOf.reserve(current.count);
        std::vector<int> nextOf(size_t(current.count) + 1, 0);
        const int numberAt = ItemRecord::textOffset(ItemField::Number);
        const auto numberOf = [numberAt](const char* record) {
            return QByteArray::fromRawData(record + numberAt, ItemRecord::TextWidth);
        };
        for (int n = current.count; n >= 1; --n) {
            int& first = firstOf[numberOf(current.record(n))];
            nextOf[size_t(n)] = first;
            first = n;
        }
        QHash<QByteArray, int> unclaimed = firstOf;
        const int startAt = ItemRecord::textOffset(ItemField::StartOfUse);
        for (ItemRecord& record : front) {
            const QByteArray number = numberOf(record.data());
            if (keepStartOfUse && !FieldBytes(record.data() + numberAt, ItemRecord::TextWidth).empty()) {
                if (const auto first = firstOf.constFind(number); first != firstOf.constEnd())
                    std::memcpy(record.data() + startAt, current.record(*first) + startAt, ItemRecord::TextWidth);
            }
            const auto next = unclaimed.find(number);
            if (next == unclaimed.end() || *next == 0)
                continue;
            const int was = *next;
            *next = nextOf[size_t(was)];
            keepUnchangedFields(record, current.record(was));
        }
        return true;
    };
    LedgerEditLog log{ChangeOperation::ItemImport, true};
    log.whileLocked = writeStartMonth;
    result.commit = CommitLedgerFront(dialogs, state, std::move(plan.items), progress, log, adjust);
    if (!settingsUnfit)
        result.commit.io = settingsUnfit;
    if (!result.commit.ok())
        return result;
    result.settings = result.commit.finished;
    result.written = int(count);
    state.tables.ItemTableLoaded = false;
    return result;
}

QString ItemImportStartMonthNotSavedMessage(const IoResult& io)
{
    return QStringLiteral("在庫品は取り込みましたが、在庫管理開始年月を保存できませんでした。") + u'\r'
        + FileFailureLines(io) + u'\r' + QStringLiteral("設定画面で在庫管理開始年月を確かめてください。");
}

QString ItemImportDoneMessage()
{
    return QStringLiteral(" 在庫品INPExcel　インポートを。") + u'\r' + QStringLiteral(" 完了しました。");
}

QString ImportDoneTitle()
{
    return QStringLiteral("登録確認");
}

QString ItemImportCapacityMessage()
{
    return QStringLiteral("在庫品インポートデータが許容量件数 %1を超えました").arg(LedgerFiles::MaxRecords) + u'\r'
        + QStringLiteral("　確認してください。");
}
