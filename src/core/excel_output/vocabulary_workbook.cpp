/*
 * Writes the list-vocabulary workbook. ExportVocabularyWorkbook opens the template under the
 * output path, has WriteVocabularySheet fill the first sheet, then saves it or hands it over
 * through FinishForUser. The sheet is filled from what is in memory: words from
 * state.tables.Vocabulary, captions and list counts from state.setup. LargestListCount, not the
 * number of words found, sets how many rows are ruled.
 */
#include "core/excel_output/vocabulary_workbook.h"

#include "core/excel_output/output_paths.h"
#include "core/storage/app_state.h"
#include "core/storage/field_text.h"
#include "core/storage/vocabulary.h"
#include "core/workbook/workbook.h"
#include "core/workbook/workbook_operations.h"

#include <algorithm>

namespace {
constexpr long long CaptionColour = 16777164; // RGB 204, 255, 255
// Column numbers are 1-based; the word loop uses the list number itself as the column.
enum : int { ColA = 1, ColB = 2, ColE = 5, ColF = 6 };
constexpr int CaptionRow = 4;
} // namespace

QString VocabularyWorkbookPath(const ClientSetup& setup, const QDate& date)
{
    return OutputFolderPath(setup) + QStringLiteral("在庫品項目") + OutputMonthText(date) + QStringLiteral(".xlsx");
}

int LargestListCount(const ClientSetup& setup)
{
    int largest = 0;
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list) {
        const double count = ReadNumber(setup.SharedSettings[ListCountLine(list)]);
        // A count line that does not fit the list's capacity cannot stretch the ruling further.
        largest = std::max(largest, int(std::clamp(count, 0.0, double(VocabularyTable::EntryCapacity))));
    }
    return largest;
}

void WriteVocabularySheet(Workbook& book, const AppState& state)
{
    book.Cells().setTextNumberFormat();
    book.Cells(3, ColB).setValue(QStringLiteral("在庫品リストBox項目"));
    book.Cells(1, ColA).setColumnWidth(4);
    for (int column = ColB; column <= ColE; ++column)
        book.Cells(1, column).setColumnWidth(20);

    const int largest = LargestListCount(state.setup);
    for (int i = 0; i < 4; ++i)
        book.Cells(CaptionRow, ColB + i).setValue(state.setup.ColumnCaptions[size_t(3 + i)]);
    book.Cells(CaptionRow, ColF).setValue(state.setup.ColumnCaptions[9]);

    Worksheet& sheet = book.sheet();
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list) {
        // k starts at 1, so the first word lands one row under the captions; a list stops at its
        // first empty word or before EntryCapacity, so words after a gap are not written.
        for (int k = 1; k < VocabularyTable::EntryCapacity; ++k) {
            const QString word = FieldText(state.tables.Vocabulary.entry(list, k).word);
            if (word.isEmpty())
                break;
            // Text, so that a word of digits keeps its leading zeros.
            sheet.setText(CaptionRow + k, list, word);
        }
    }
    book.Range(book.Cells(CaptionRow, ColB), book.Cells(CaptionRow, ColF)).setInteriorColor(CaptionColour);
    // The ruled block runs from the caption row down `largest` rows: a largest count of 12 rules
    // rows 4 to 16.
    SheetRange table = book.Range(book.Cells(CaptionRow, ColB), book.Cells(CaptionRow + largest, ColF));
    // Every border index from EdgeLeft through InsideHorizontal gets a continuous line, so these
    // indexes must be consecutive.
    for (int index = BorderIndex::EdgeLeft; index <= BorderIndex::InsideHorizontal; ++index)
        table.setBorderLineStyle(index, LineStyle::Continuous);
}

VocabularyWorkbookResult ExportVocabularyWorkbook(AppState& state, DesktopHandover* desktop, const QString& outputPath)
{
    VocabularyWorkbookResult result;
    result.path = outputPath.isEmpty() ? VocabularyWorkbookPath(state.setup, QDate::currentDate()) : outputPath;
    std::unique_ptr<Workbook> book;
    result.status = OpenOutputFromTemplate(TemplateWorkbookPath(state.setup), result.path, book);
    if (!result.status)
        return result;
    book->ScreenUpdating = false;
    WriteVocabularySheet(*book, state);
    // Without a desktop the result is the status of the save alone.
    result.status = desktop ? FinishForUser(book, *desktop) : book->save();
    return result;
}
