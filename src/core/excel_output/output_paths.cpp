#include "core/excel_output/output_paths.h"

#include "core/storage/app_state.h"
#include "core/storage/paths.h"

QString TemplateWorkbookPath(const AppState& state)
{
    return state.setup.ClientFolder + DataFileName::TemplateFolder + PathSeparator + QStringLiteral("在庫出力台帳.xlsx");
}

QString OutputFolderPath(const AppState& state)
{
    return state.setup.DataFolder + DataFileName::OutputFolder + PathSeparator;
}

QString DocumentsFolderPath(const AppState& state)
{
    return state.setup.DataFolder + DataFileName::DocumentsFolder + PathSeparator;
}

QString OutputMonthText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy年MM月"));
}
