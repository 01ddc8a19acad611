/*
 * Prepares a comparison data folder and fills its ledger. PrepareCompareFolder comes first: it
 * points the folder settings at an absolute path with a trailing slash and creates what the
 * workbook output needs. GenerateCompareLedger then appends synthetic items with a fixed seed.
 */
#include "compare_data.h"

#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/storage/synthetic_items.h"
#include "core/workbook/workbook.h"

#include <QDir>
#include <QFile>

namespace {
constexpr std::uint32_t BenchSeed = 2023;
}

bool PrepareCompareFolder(AppState& state, const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(u'/'))
        path += u'/';
    state.setup.ClientFolder = path;
    state.setup.DataFolder = path;
    state.setup.ClientSettings[1] = path;
    if (!QDir().mkpath(path + QStringLiteral("原本Excel")) || !QDir().mkpath(OutputFolderPath(state.setup)))
        return false;
    // An existing template is kept; only a missing one is replaced by a saved blank workbook.
    if (!QFile::exists(TemplateWorkbookPath(state.setup)) && !Workbook::createBlank(TemplateWorkbookPath(state.setup))->save())
        return false;
    // The month captions of the workbook: a business year from April 2023.
    state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2023/04");
    // The captions are rebuilt only after the start month is set, since they are the months of
    // that year.
    RebuildColumnCaptions(state.setup);
    return true;
}

bool GenerateCompareLedger(Dialogs& dialogs, AppState& state, int count)
{
    return AppendSyntheticItems(dialogs, state, count, BenchSeed).stored();
}
