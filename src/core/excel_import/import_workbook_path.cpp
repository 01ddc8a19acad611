/*
 * Locates import workbooks. FindImportWorkbook chooses between the .xlsx and .xls forms of a name.
 * ImportFolderPath reads the shared import folder setting. DailyInOutWorkbookPath applies the same
 * lookup to the documents folder.
 */
#include "core/excel_import/import_workbook_path.h"

#include "core/storage/app_state.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"

#include <QFileInfo>

QString FindImportWorkbook(const QString& folder, const QString& xlsName)
{
    const QString xlsPath = folder + xlsName;
    // Appending 'x' turns "X.xls" into "X.xlsx". A name already ending in .xlsx is used as it is,
    // and haveXls then stays false.
    QString xlsxPath = xlsPath + u'x';
    if (xlsName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        xlsxPath = xlsPath;
    const QFileInfo xlsx(xlsxPath);
    const QFileInfo xls(xlsPath);
    const bool haveXlsx = xlsx.isFile();
    const bool haveXls = xls.isFile() && xlsPath != xlsxPath;
    if (haveXlsx && haveXls)
        return xls.lastModified() > xlsx.lastModified() ? xlsPath : xlsxPath;
    if (haveXlsx)
        return xlsxPath;
    return xlsPath;
}

QString ImportFolderPath(const ClientSetup& setup)
{
    // A setting of only spaces counts as no folder.
    const QString folder = setup.SharedSettings[SharedLine::ImportFolder].trimmed();
    if (folder.isEmpty())
        return QString();
    return NormaliseFolder(folder);
}

QString DailyInOutWorkbookPath(const ClientSetup& setup)
{
    const QString folder = setup.DataFolder + DataFileName::DocumentsFolder + PathSeparator;
    return FindImportWorkbook(folder, ImportWorkbookName::DailyInOut);
}
