/*
 * Runs the editor's operations on one word list as a vector indexed from row 1: a list is copied
 * out of the VocabularyTable, changed as a copy and written back with StoreListEntries. The
 * previews return a changed copy and leave their input alone; SwapEntries and StoreWord change the
 * vector in place and then call keepWordsReachable, because an empty word ends a list when read
 * again. Every row argument is checked against 1..size, and an invalid row changes nothing.
 */
#include "core/settings/vocabulary_editing.h"

#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/field_text.h"

#include <algorithm>

namespace {

bool validRow(const VocabularyEntries& entries, int row)
{
    // Rows are 1-based: row 1 is element 0 and row size is the last element.
    return row >= 1 && row <= static_cast<int>(entries.size());
}

// Both the id and the word are the blank.
const VocabularyEntry BlankEntry{VocabularyEditing::BlankWord, VocabularyEditing::BlankWord};

// Empty words before the last word become blanks.
void keepWordsReachable(VocabularyEntries& entries)
{
    // Finds the last non-empty word from the end; from there toward the front each empty word
    // becomes a blank. With A, "", B, "" the second entry becomes a blank and the trailing one
    // stays empty.
    auto lastWord = std::find_if(entries.rbegin(), entries.rend(), [](const VocabularyEntry& e) { return !e.word.isEmpty(); });
    for (auto it = lastWord; it != entries.rend(); ++it)
        if (it->word.isEmpty())
            it->word = VocabularyEditing::BlankWord;
}

} // namespace

int EditorRowCount(const ClientSetup& setup, int list)
{
    const double count = ReadNumber(setup.SharedSettings[ListCountLine(list)]);
    // A count below 1, zero or negative, gives an empty editor.
    if (count < 1)
        return 0;
    // The cast truncates, so 2.7 gives 2; a count above the capacity is clamped to it.
    return static_cast<int>(std::min<double>(count, VocabularyTable::EntryCapacity));
}

VocabularyEntries ListEntries(const VocabularyTable& table, int list, int count)
{
    VocabularyEntries entries;
    // A negative count reserves nothing and the loop adds no entries.
    entries.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i)
        entries.push_back(table.entry(list, i));
    return entries;
}

void StoreListEntries(VocabularyTable& table, int list, const VocabularyEntries& entries)
{
    for (size_t i = 0; i < entries.size(); ++i)
        table.setEntry(list, static_cast<int>(i) + 1, entries[i]);
}

VocabularyEntries InsertPreview(const VocabularyEntries& entries, int row)
{
    VocabularyEntries working = entries;
    if (!validRow(entries, row))
        return working;
    // Moves rows row..size−1 down by one, overwriting the last entry: row 2 of A B C D gives A B B
    // C, then A blank B C.
    std::move_backward(working.begin() + (row - 1), working.end() - 1, working.end());
    working[size_t(row - 1)] = BlankEntry;
    return working;
}

bool InsertDropsAWord(const VocabularyEntries& entries)
{
    if (entries.empty())
        return false;
    // A last entry that FieldText leaves empty, or that holds the blank, would not be lost by an
    // insert.
    const QString last = FieldText(entries.back().word);
    return !last.isEmpty() && last != VocabularyEditing::BlankWord;
}

VocabularyEntries DeletePreview(const VocabularyEntries& entries, int row)
{
    VocabularyEntries working = entries;
    if (!validRow(entries, row))
        return working;
    // Row 2 of A B C D gives A C D, then an empty last entry as the end mark.
    std::move(working.begin() + row, working.end(), working.begin() + (row - 1));
    working.back() = VocabularyEntry{};
    return working;
}

VocabularyEntries ClearBelowPreview(const VocabularyEntries& entries, int row)
{
    VocabularyEntries working = entries;
    if (!validRow(entries, row))
        return working;
    // Row 3 of A B C D gives A B blank blank.
    std::fill(working.begin() + (row - 1), working.end(), BlankEntry);
    return working;
}

void SwapEntries(VocabularyEntries& entries, int first, int second)
{
    if (!validRow(entries, first) || !validRow(entries, second))
        return;
    std::swap(entries[size_t(first - 1)], entries[size_t(second - 1)]);
    // A swap can move an empty end mark in front of a word, so empties before the last word become
    // blanks afterwards.
    keepWordsReachable(entries);
}

WordEntryCheck CheckWordEntry(const QString& typed)
{
    WordEntryCheck check;
    // The limit counts cp932 bytes, so a full-width character takes two and 14 of them fit; a
    // refused text is cut by characters, not bytes.
    if (Cp932::encode(typed).size() > VocabularyEditing::MaxWordBytes) {
        check.cutText = typed.left(VocabularyEditing::CutWordCharacters);
        return check;
    }
    check.accepted = true;
    // The accepted word is the text as FieldText gives it.
    check.word = FieldText(typed);
    return check;
}

void StoreWord(VocabularyEntries& entries, int row, const QString& word)
{
    if (!validRow(entries, row))
        return;
    entries[size_t(row - 1)].word = word;
    // Storing an empty word before a later word turns it into a blank, keeping the words after it
    // in the list.
    keepWordsReachable(entries);
}
