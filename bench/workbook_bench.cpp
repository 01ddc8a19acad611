// The ledger workbook of 8 600 and of 50 009 items, and reading the 50 009-item workbook back.
#include "bench_ledger.h"
#include "core/excel_output/ledger_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/ledger/column_captions.h"
#include "core/workbook/workbook_operations.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {
// Gives the shared benchmark state what the workbook export needs: a client folder, the template
// folder, a template, the output folder and the column captions.
AppState& preparedState()
{
    AppState& state = BenchLedger::instance().state();
    // An empty ClientFolder falls back to the data folder.
    if (state.setup.ClientFolder.isEmpty())
        state.setup.ClientFolder = state.setup.DataFolder;
    QDir().mkpath(state.setup.ClientFolder + QStringLiteral("原本Excel"));
    // The shipped template is this blank workbook.
    if (!QFile::exists(TemplateWorkbookPath(state.setup)))
        if (const WorkbookStatus saved = Workbook::createBlank(TemplateWorkbookPath(state.setup))->save(); !saved.ok())
            qFatal("the template cannot be written: %s", qPrintable(saved.detail));
    // The output folder must exist before any workbook is written into it.
    QDir().mkpath(OutputFolderPath(state.setup));
    RebuildColumnCaptions(state.setup);
    return state;
}

void BM_LedgerWorkbook(benchmark::State& run)
{
    AppState& state = preparedState();
    // The records to output are 1 to the argument, so 8600 gives records 1 to 8600.
    QList<int> records;
    for (int n = 1; n <= run.range(0); ++n)
        records.append(n);
    const QString path = OutputFolderPath(state.setup) + QStringLiteral("bench.xlsx");
    for (auto _ : run) {
        // Passing the record list limits the workbook to those records.
        const LedgerWorkbookResult result = ExportLedgerWorkbook(state, nullptr, path, &records);
        if (!result.status)
            run.SkipWithError("output failed");
    }
    run.counters["items"] = double(run.range(0));
}
BENCHMARK(BM_LedgerWorkbook)->Arg(8600)->Arg(BenchLedger::Records)->Unit(benchmark::kMillisecond);

void BM_ReadLedgerWorkbook(benchmark::State& run)
{
    AppState& state = preparedState();
    const QString path = OutputFolderPath(state.setup) + QStringLiteral("bench-read.xlsx");
    // Without a record list the whole ledger is written, once, before timing.
    if (!ExportLedgerWorkbook(state, nullptr, path).status) {
        run.SkipWithError("output failed");
        return;
    }
    for (auto _ : run) {
        std::unique_ptr<Workbook> book;
        if (!OpenForReading(path, book))
            run.SkipWithError("read failed");
        // One cell's text is used so that the load is not optimised away.
        benchmark::DoNotOptimize(book->sheet().text(5, 3));
        FinishAfterReading(book);
    }
}
BENCHMARK(BM_ReadLedgerWorkbook)->Unit(benchmark::kMillisecond);
} // namespace
