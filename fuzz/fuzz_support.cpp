/*
 * Helpers shared by the fuzzers. A failed check prints its condition and location, then aborts.
 * Scratch files get a name unique to the process. A sheet is read cell by cell, so every accessor
 * runs and the ordering of columns is checked.
 */
#include "fuzz_support.h"

#include "core/workbook/worksheet.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

QString ScratchPath(const char* suffix)
{
    // Computed once per process. /dev/shm is used when writable, so scratch files stay in memory;
    // otherwise the system temp folder is used.
    static const QString folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        ? QStringLiteral("/dev/shm")
        : QDir::tempPath();
    // The pid keeps parallel fuzzer processes apart. For example, pid 4242 with suffix "xlsx"
    // gives /dev/shm/tev-fuzz-4242.xlsx.
    return QStringLiteral("%1/tev-fuzz-%2.%3").arg(folder).arg(getpid()).arg(QString::fromLatin1(suffix));
}

size_t ReadWholeSheet(const Worksheet& sheet)
{
    // The sum means nothing beyond the reads that fed it; returning it keeps those reads in use.
    size_t digest = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const SheetRow* row = sheet.row(r);
        FUZZ_CHECK(row != nullptr);
        // Starting at 0 requires the first column of a row to be at least 1.
        int previous = 0;
        for (const SheetCell& cell : row->cells) {
            FUZZ_CHECK(cell.column > previous); // cells stay ordered by column, each once
            previous = cell.column;
            digest += size_t(sheet.text(r, cell.column).size());
            digest += size_t(sheet.kind(r, cell.column));
            digest += sheet.number(r, cell.column) != 0 ? 1 : 0;
            digest += sheet.formatOf(r, cell.column).key().size();
        }
    }
    return digest;
}
