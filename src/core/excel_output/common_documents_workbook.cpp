/*
 * Builds the list of shared item documents from the output template once, and afterwards only
 * hands the user's own file to the desktop. OpenCommonDocumentsWorkbook finds the path in the
 * output folder. An existing file goes to the desktop unchanged. A missing one is copied from the
 * template, filled by WriteCommonDocumentsSheet with title, captions, numbered rows and
 * formatting, then saved or handed over. `created` reports whether a new file now exists on disk.
 */
#include "core/excel_output/common_documents_workbook.h"

#include "core/excel_output/output_paths.h"
#include "core/storage/app_state.h"
#include "core/workbook/workbook.h"
#include "core/workbook/workbook_operations.h"

#include <QFileInfo>

namespace {
constexpr long long CaptionColour = 16777184; // RGB 224, 255, 255
// The six captions fill ColB to ColLast, columns 2 to 7. The widths array also covers column 1, so
// it has seven entries.
enum : int { ColB = 2, ColLast = 7 };
constexpr int CaptionRow = 4;
} // namespace

QString CommonDocumentsWorkbookPath(const ClientSetup& setup)
{
    return OutputFolderPath(setup) + QStringLiteral("0共通在庫資料.xlsx");
}

void WriteCommonDocumentsSheet(Workbook& book)
{
    book.Cells(3, ColB).setValue(QStringLiteral("在庫品共通資料一覧"));
    book.Cells(3, ColB).setFontSize(14);
    book.Cells(3, ColB).setFontBold(true);
    static const char16_t* const captions[] = {u"No", u"添付資料名", u"添付資料リンク先", u"更新年月日", u"更新者名",
                                               u"  備     考"};
    for (int i = 0; i < 6; ++i)
        book.Cells(CaptionRow, ColB + i).setValue(QString::fromUtf16(captions[i]));
    // With CommonDocumentRows at 30, lastRow is 4 + 30 = 34, so B5 to B34 are numbered 1 to 30 and
    // the ruled table spans rows 4 to 34.
    const int lastRow = CaptionRow + CommonDocumentRows;
    for (int n = 1; n <= CommonDocumentRows; ++n)
        book.Cells(CaptionRow + n, ColB).setValue(n);

    SheetRange captionRow = book.Range(book.Cells(CaptionRow, ColB), book.Cells(CaptionRow, ColLast));
    captionRow.setInteriorColor(CaptionColour);
    captionRow.setFontBold(true);
    SheetRange table = book.Range(book.Cells(CaptionRow, ColB), book.Cells(lastRow, ColLast));
    // Rules every border index from EdgeLeft through InsideHorizontal, so the order of
    // BorderIndex's values decides which edges are drawn.
    for (int index = BorderIndex::EdgeLeft; index <= BorderIndex::InsideHorizontal; ++index)
        table.setBorderLineStyle(index, LineStyle::Continuous);
    const double widths[] = {4, 6, 30, 40, 14, 14, 30};
    // widths[column - 1] maps column 1 (A) to 4 and column 7 (G) to 30.
    for (int column = 1; column <= ColLast; ++column)
        book.Cells(1, column).setColumnWidth(widths[column - 1]);
    book.Range(book.Cells(CaptionRow, ColB), book.Cells(lastRow, ColB)).setRowHeight(20);
}

CommonDocumentsResult OpenCommonDocumentsWorkbook(ClientSetup& setup, DesktopHandover* desktop)
{
    CommonDocumentsResult result;
    result.path = CommonDocumentsWorkbookPath(setup);
    // An existing file keeps the default status when there is no desktop: nothing is opened or
    // written, and created stays false.
    if (QFileInfo::exists(result.path)) {
        // The user's list: opened as it is, never rewritten.
        if (desktop)
            result.status = OpenForEditing(result.path, *desktop);
        return result;
    }
    std::unique_ptr<Workbook> book;
    result.status = OpenOutputFromTemplate(TemplateWorkbookPath(setup), result.path, book);
    // A template that cannot be copied or opened returns with created false and the status telling
    // why.
    if (!result.status)
        return result;
    book->ScreenUpdating = false;
    WriteCommonDocumentsSheet(*book);
    result.status = desktop ? FinishForUser(book, *desktop) : book->save();
    // Saved first, then handed over: a refusal of the desktop leaves the new file in place.
    result.created = result.status.ok() || result.status.error == WorkbookError::DesktopRefused;
    return result;
}
