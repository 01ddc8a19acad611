/*
 * Advises huge pages only for the whole 2 MiB pages inside the block, rounding the start up and
 * the end down; a block holding no whole page gets no call.
 */
#include "core/excel_import/large_pages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void AdviseLargePages(void* block, size_t size)
{
#ifdef __linux__
    // The whole large pages inside the block.
    constexpr uintptr_t Page = 2 * 1024 * 1024;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + Page - 1) & ~(Page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(Page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}
