/*
 * Finds or makes the daily in/out workbook the user edits, and builds the blank form it is copied
 * from. PrepareDailyInOutWorkbook hands back an existing workbook as it is; otherwise it copies
 * the form from the client folder into the documents folder and reports each failure as CR-joined
 * lines ending with the path looked at. WriteDailyInOutBlankForm lays the form out: a caption row,
 * day-number columns and in/out row pairs with a sum each.
 */
#include "core/excel_import/daily_inout_workbook.h"

#include "core/excel_import/import_workbook_path.h"
#include "core/excel_output/output_paths.h"
#include "core/storage/app_state.h"
#include "core/storage/file_error.h"
#include "core/storage/paths.h"
#include "core/storage/safe_file.h"
#include "core/workbook/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString BlankFormName = QStringLiteral("Mb入出庫月報.xlsx");
// With 50 pairs from row 4 the form's rows run to 4 + 2 * 50 - 1 = 103.
constexpr int CaptionRow = 3;
constexpr int FirstPairRow = 4;
constexpr int PairCount = 50;
}

QString DailyInOutBlankFormPath(const ClientSetup& setup)
{
    return setup.ClientFolder + QStringLiteral("原本INP") + PathSeparator + BlankFormName;
}

DailyWorkbookForEditing PrepareDailyInOutWorkbook(const ClientSetup& setup)
{
    DailyWorkbookForEditing result;
    result.path = DailyInOutWorkbookPath(setup);
    // An existing workbook is returned with created false and an empty problem; the form never
    // overwrites it.
    if (QFileInfo(result.path).isFile())
        return result;

    const QString folder = DocumentsFolderPath(setup);
    if (!QDir(folder).exists()) {
        result.problem = QStringLiteral("　M在庫資料フォルダーが見つかりません。") + u'\r' + QStringLiteral("　") + folder;
        return result;
    }
    const QString form = DailyInOutBlankFormPath(setup);
    QFile source(form);
    if (!source.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("　日毎入出庫数量の原本Excelファイルが見つかりません。") + u'\r' + QStringLiteral("　")
            + form;
        return result;
    }
    const QByteArray bytes = source.readAll();
    // Written whole or not at all: a half-copied form would later be taken for the workbook.
    result.path = folder + BlankFormName;
    const IoResult written = WriteFileAtomically(result.path, bytes);
    if (!written) {
        result.problem = QStringLiteral("　日毎入出庫数量のExcelファイルを作成できません。") + u'\r' + QStringLiteral("　")
            + DescribeFileError(ClassifyFileError(written.errorCode, result.path)) + u'\r' + QStringLiteral("　")
            + result.path;
        return result;
    }
    result.created = true;
    return result;
}

WorkbookStatus WriteDailyInOutBlankForm(const QString& path)
{
    auto book = Workbook::createBlank(path);
    // Captions fill columns 2 to 7 (B..G) of row 3; the day numbers 1..31 then take columns 8..38,
    // H..AL.
    int column = 2;
    for (const char16_t* caption : {u"年月", u"在庫品No", u"品名", u"仕様", u"入出庫", u"月合計"}) {
        book->sheet().setText(CaptionRow, column, QString::fromUtf16(caption));
        book->Cells(CaptionRow, column).setFontBold(true);
        ++column;
    }
    for (int day = 1; day <= 31; ++day)
        book->sheet().setNumber(CaptionRow, 7 + day, day);
    const int lastRow = FirstPairRow + 2 * PairCount - 1;
    for (int row = FirstPairRow; row <= lastRow; ++row) {
        // Even rows are 入庫 and odd rows 出庫, so each pair starts with 入庫: row 4 入庫, row 5 出庫.
        book->sheet().setText(row, 6, QString::fromUtf16(row % 2 == 0 ? u"入庫" : u"出庫"));
        const std::string sum = "SUM(H" + std::to_string(row) + ":AL" + std::to_string(row) + ")";
        // Each row's G sums its own days, e.g. row 4 gets SUM(H4:AL4).
        book->sheet().setFormula(row, 7, sum, 0);
    }
    // A spreadsheet program takes "2026/04" typed into a General cell for a date.
    book->Range(book->Cells(FirstPairRow, 2), book->Cells(lastRow, 3)).setTextNumberFormat();
    return book->save();
}
