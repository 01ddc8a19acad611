#pragma once
// Asks the system to back a large block that is about to be filled with large pages, where it
// can: the items of a whole ledger (46 MB) are then faulted in some twenty times instead of
// eleven thousand. Only advice: nothing changes where it is not followed.
#include <cstddef>

void AdviseLargePages(void* block, size_t size);
