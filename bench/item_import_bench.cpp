// The item import of 50 009 items from an .xlsx workbook: reading the workbook, checking it
// into a plan and committing the plan, into a data folder of its own.
#include "bench_ledger.h"
#include "core/excel_import/item_import.h"
#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/workbook/workbook_operations.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// The ledger workbook of the benchmark ledger, written once.
QString workbookOfTheBenchLedger(const QString& folder)
{
    // The workbook is exported from the shared benchmark ledger, whose state first gets a template
    // folder, a template and captions.
    AppState& source = BenchLedger::instance().state();
    if (source.setup.ClientFolder.isEmpty())
        source.setup.ClientFolder = source.setup.DataFolder;
    QDir().mkpath(source.setup.ClientFolder + QStringLiteral("原本Excel"));
    // Only a missing template is written; a failed save ends the process through qFatal.
    if (!QFile::exists(TemplateWorkbookPath(source.setup)))
        if (const WorkbookStatus saved = Workbook::createBlank(TemplateWorkbookPath(source.setup))->save(); !saved.ok())
            qFatal("the template cannot be written: %s", qPrintable(saved.detail));
    RebuildColumnCaptions(source.setup);
    // The workbook goes into the caller's folder, so it is removed with that temporary folder.
    const QString path = folder + QStringLiteral("Mb在庫品INP.xlsx");
    if (!ExportLedgerWorkbook(source, nullptr, path).status)
        return QString();
    return path;
}

void BM_ItemImport(benchmark::State& run)
{
    // The import target is a data folder of its own, apart from the benchmark ledger it was
    // exported from.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString path = workbookOfTheBenchLedger(folder);
    if (path.isEmpty()) {
        run.SkipWithError("the workbook cannot be written");
        return;
    }
    SilentDialogs dialogs;
    AppState state;
    state.setup.ClientFolder = folder;
    state.setup.DataFolder = folder;
    state.setup.ClientSettings[1] = folder;

    int written = 0;
    // Each iteration times the whole import: opening the workbook, reading the plan from its sheet
    // and committing the plan.
    for (auto _ : run) {
        std::unique_ptr<Workbook> book;
        if (!OpenForReading(path, book)) {
            run.SkipWithError("read failed");
            break;
        }
        const ItemImportPlan plan = ReadItemImport(book->sheet(), false);
        // Called once the plan is read, before the commit.
        FinishAfterReading(book);
        const ItemImportResult result = ApplyItemImport(dialogs, state, plan);
        if (!result.commit.ok()) {
            run.SkipWithError("commit failed");
            break;
        }
        // Only the last iteration's count is reported.
        written = result.written;
    }
    run.counters["items"] = written;
    // kIsRate divides by elapsed time: 50 009 items over 3 iterations in 6 seconds gives about 25
    // 004 items per second.
    run.counters["items_per_second"] =
        benchmark::Counter(double(written) * double(run.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ItemImport)->Unit(benchmark::kMillisecond);

} // namespace
