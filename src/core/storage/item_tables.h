#pragma once
// The tables kept in memory beside the ledger: the word lists, the item number table with the
// total stock value.
#include "core/storage/item_number_table.h"
#include "core/storage/vocabulary.h"

struct ItemTables {
    // Vocabulary lists 0..28 (lists 2..6 are used).
    VocabularyTable Vocabulary;

    ItemNumberTable ItemNumbers;
    bool ItemTableLoaded = false;
    double TotalStockValue = 0;
};
