/*
 * Builds the paths the workbook outputs use from a ClientSetup's folders, and the year-month text
 * of their file names; each folder path ends in PathSeparator so that a caller appends a file name
 * directly.
 */
#include "core/excel_output/output_paths.h"

#include "core/storage/app_state.h"
#include "core/storage/paths.h"

QString TemplateWorkbookPath(const ClientSetup& setup)
{
    return setup.ClientFolder + DataFileName::TemplateFolder + PathSeparator + QStringLiteral("在庫出力台帳.xlsx");
}

QString OutputFolderPath(const ClientSetup& setup)
{
    return setup.DataFolder + DataFileName::OutputFolder + PathSeparator;
}

QString DocumentsFolderPath(const ClientSetup& setup)
{
    return setup.DataFolder + DataFileName::DocumentsFolder + PathSeparator;
}

QString OutputMonthText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月"));
}
