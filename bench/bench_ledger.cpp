/*
 * Builds the one benchmark ledger on first use: a temporary folder serves as client and data
 * folder and is filled with Records synthetic items from Seed, or the process exits.
 */
#include "bench_ledger.h"

#include "core/storage/ledger_append.h"
#include "core/storage/synthetic_items.h"

#include <cstdio>
#include <cstdlib>

BenchLedger& BenchLedger::instance()
{
    static BenchLedger ledger;
    return ledger;
}

BenchLedger::BenchLedger()
{
    m_state.setup.ClientFolder = m_dir.path() + u'/';
    m_state.setup.DataFolder = m_state.setup.ClientFolder;
    m_state.setup.ClientSettings[1] = m_state.setup.ClientFolder;
    // An invalid temporary folder or unstored items end the run with status 1, so no benchmark
    // runs on an empty ledger.
    if (!m_dir.isValid() || !AppendSyntheticItems(m_dialogs, m_state, Records, Seed).stored()) {
        std::fprintf(stderr, "tev_bench: the benchmark ledger cannot be written\n");
        std::exit(1);
    }
}
