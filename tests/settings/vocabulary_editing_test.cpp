// The vocabulary editor's operations on a copy of one list: the previews of insert, delete and
// clear-below, the swap, the 28-byte rule of Enter, and lists far beyond the old 2 010 entries.
#include "core/settings/vocabulary_editing.h"
#include "core/storage/settings_lines.h"
#include "support/temp_client_support.h"

#include <gtest/gtest.h>

namespace {

// Blank is the placeholder that keeps a row inside the list, while an empty QString is the end
// mark, so the expected lists below must keep the two apart.
const QString Blank = VocabularyEditing::BlankWord;

// Entries whose ids follow their words ("a" has the id "#a"), blanks and end marks included.
VocabularyEntries entriesOf(const QStringList& words)
{
    VocabularyEntries entries;
    // Empty words and Blank use their own text as the id, so an end mark's id is empty and a
    // blank's id is Blank; any other word gets "#" in front, e.g. "b" becomes "#b".
    for (const QString& word : words)
        entries.push_back({word.isEmpty() || word == Blank ? word : QStringLiteral("#") + word, word});
    return entries;
}

// Flattens entries to their words in order, so whole lists can be compared with a QStringList in
// one assertion.
QStringList wordsOf(const VocabularyEntries& entries)
{
    QStringList words;
    for (const VocabularyEntry& e : entries)
        words.append(e.word);
    return words;
}

QStringList idsOf(const VocabularyEntries& entries)
{
    QStringList ids;
    for (const VocabularyEntry& e : entries)
        ids.append(e.id);
    return ids;
}

// One row of the table-driven preview test: the preview is chosen through a function pointer so
// insert, delete and clear-below share one loop; rows are 1-based, as deleting row 1 removes "a".
struct PreviewCase {
    const char* name;
    VocabularyEntries (*preview)(const VocabularyEntries&, int);
    int row;
    QStringList expected;
};

TEST(VocabularyEditingTest, PreviewsShiftBlankAndDropEntriesOfAFourRowList)
{
    const QStringList fourRows{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()};
    // Inserting at row 4 puts a Blank in the end mark's place and drops the end mark; deleting row
    // 1 fills the tail with end marks; row 0, or row 5 of four rows, must give back the list
    // unchanged.
    const PreviewCase cases[] = {
        {"insert at row 2", &InsertPreview, 2, {QStringLiteral("a"), Blank, QStringLiteral("b"), QStringLiteral("c")}},
        {"insert at the last row", &InsertPreview, 4, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), Blank}},
        {"delete row 1", &DeletePreview, 1, {QStringLiteral("b"), QStringLiteral("c"), QString(), QString()}},
        {"delete the last row", &DeletePreview, 4, fourRows},
        {"clear below row 2", &ClearBelowPreview, 2, {QStringLiteral("a"), Blank, Blank, Blank}},
        {"insert at row 0", &InsertPreview, 0, fourRows},
        {"delete past the end", &DeletePreview, 5, fourRows},
        {"clear below row 0", &ClearBelowPreview, 0, fourRows},
    };
    for (const PreviewCase& c : cases) {
        const VocabularyEntries before = entriesOf(fourRows);
        // The preview returns a new list, and the check below confirms the input keeps its words.
        const VocabularyEntries after = c.preview(before, c.row);
        EXPECT_EQ(wordsOf(after), c.expected) << c.name;
        // Ids travel with their words; blanks carry a blank id.
        EXPECT_EQ(idsOf(after), idsOf(entriesOf(c.expected))) << c.name;
        EXPECT_EQ(wordsOf(before), fourRows) << c.name << ": the list itself is untouched";
    }
}

TEST(VocabularyEditingTest, AnInsertThatWouldPushOutAWordIsRecognised)
{
    // An insert pushes the last row off the end, so a word is lost only when the last row holds a
    // real word; an end mark, a Blank or an empty list loses nothing.
    EXPECT_FALSE(InsertDropsAWord(entriesOf({QStringLiteral("a"), QString()})));
    EXPECT_FALSE(InsertDropsAWord(entriesOf({QStringLiteral("a"), Blank})));
    EXPECT_FALSE(InsertDropsAWord(entriesOf({})));
    EXPECT_TRUE(InsertDropsAWord(entriesOf({QStringLiteral("a"), QStringLiteral("b")})));
}

TEST(VocabularyEditingTest, SwapExchangesIdAndWordAndNeverStrandsAWordBehindAnEndMark)
{
    VocabularyEntries entries = entriesOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                           QStringLiteral("e"), QString()});
    // Rows 3 and 5 are indices 2 and 4, and their ids move with their words.
    SwapEntries(entries, 3, 5);
    EXPECT_EQ(wordsOf(entries), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("d"),
                                             QStringLiteral("c"), QString()}));
    EXPECT_EQ(entries[2].id, QStringLiteral("#e"));
    EXPECT_EQ(entries[4].id, QStringLiteral("#c"));

    // The end mark swapped in front of a word would end the list there when it is read again.
    VocabularyEntries withEnd = entriesOf({QStringLiteral("a"), QStringLiteral("b"), QString()});
    // Swapping "b" with the end mark after it leaves a Blank in row 2 instead of the end mark, so
    // "b" in row 3 is still read as part of the list.
    SwapEntries(withEnd, 2, 3);
    EXPECT_EQ(wordsOf(withEnd), (QStringList{QStringLiteral("a"), Blank, QStringLiteral("b")}));
}

TEST(VocabularyEditingTest, AnEmptyWordBeforeAnotherWordIsStoredAsABlank)
{
    VocabularyEntries entries = entriesOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()});
    // Clearing "b" while "c" follows stores a Blank, not an end mark, which would cut "c" off.
    StoreWord(entries, 2, QString());
    EXPECT_EQ(wordsOf(entries), (QStringList{QStringLiteral("a"), Blank, QStringLiteral("c"), QString()}));
    EXPECT_EQ(entries[1].id, QStringLiteral("#b")) << "the id stays";
    StoreWord(entries, 3, QString()); // the last word: the list simply ends earlier
    EXPECT_EQ(wordsOf(entries), (QStringList{QStringLiteral("a"), Blank, QString(), QString()}));
}

TEST(VocabularyEditingTest, EnterAcceptsUpTo28Cp932BytesAndCutsARefusedTextTo20Characters)
{
    struct Case {
        const char* name;
        QString typed;
        bool accepted;
        QString result; // the stored word, or what the box keeps
    };
    // In CP932 a full-width character takes 2 bytes, so 14 of them make 28 bytes and are accepted
    // while 15 make 30 and are refused; half-width katakana take 1 byte, so 28 fit. A refused text
    // of 30 half-width characters is cut to 20.
    const Case cases[] = {
        {"14 full-width characters", QString(14, u'あ'), true, QString(14, u'あ')},
        {"15 full-width characters", QString(15, u'あ'), false, QString(15, u'あ')},
        {"20 full-width characters", QString(20, u'あ'), false, QString(20, u'あ')},
        {"30 half-width characters", QString(30, u'x'), false, QString(20, u'x')},
        {"20 half-width characters", QString(20, u'x'), true, QString(20, u'x')},
        {"28 half-width katakana", QString(28, u'ｱ'), true, QString(28, u'ｱ')},
        {"spaces around", QStringLiteral("  ボルト "), true, QStringLiteral("ボルト")},
        {"an empty box", QString(), true, QString()},
    };
    for (const Case& c : cases) {
        const WordEntryCheck check = CheckWordEntry(c.typed);
        EXPECT_EQ(check.accepted, c.accepted) << c.name;
        // For an accepted entry the stored word is compared; for a refused one, the text the box
        // keeps.
        EXPECT_EQ(c.accepted ? check.word : check.cutText, c.result) << c.name;
    }
    // A cut text that is still too long is refused again.
    EXPECT_FALSE(CheckWordEntry(CheckWordEntry(QString(15, u'あ')).cutText).accepted);
}

TEST(VocabularyEditingTest, ListsBeyondTwoThousandEntriesUpToTheTableCapacity)
{
    constexpr int count = VocabularyTable::EntryCapacity;
    TempClient client;
    AppState& state = client.state;
    // The list's count lives in the shared settings line for list 2; the loop fills rows 1 to
    // count-1 with words and empty ids.
    state.setup.SharedSettings[ListCountLine(2)] = QString::number(count);
    for (int i = 1; i < count; ++i)
        state.tables.Vocabulary.setEntry(2, i, {QString(), QStringLiteral("w%1").arg(i)});
    // The editor shows as many rows as the stored count while it stays within the table.
    ASSERT_EQ(EditorRowCount(state.setup, 2), count);

    const VocabularyEntries entries = ListEntries(state.tables.Vocabulary, 2, count);
    // Inserting at row 2500 puts the Blank at index 2499, shifts w2500 to index 2500 and moves the
    // word from index count-2 into the last index.
    const VocabularyEntries inserted = InsertPreview(entries, 2500);
    ASSERT_EQ(int(inserted.size()), count);
    EXPECT_EQ(inserted[2498].word, QStringLiteral("w2499"));
    EXPECT_EQ(inserted[2499].word, Blank);
    EXPECT_EQ(inserted[2500].word, QStringLiteral("w2500"));
    EXPECT_EQ(inserted[count - 1].word, QStringLiteral("w%1").arg(count - 1)) << "the end mark dropped out";

    // Deleting row 1 moves w2 to the front and leaves end marks at the last two indices.
    const VocabularyEntries deleted = DeletePreview(entries, 1);
    EXPECT_EQ(deleted[0].word, QStringLiteral("w2"));
    EXPECT_EQ(deleted[count - 2].word, QString());
    EXPECT_EQ(deleted[count - 1].word, QString());

    // Clearing below row 9000 keeps w8999 at index 8998 and turns every later row, up to the last,
    // into Blank.
    const VocabularyEntries cleared = ClearBelowPreview(entries, 9000);
    EXPECT_EQ(cleared[8998].word, QStringLiteral("w8999"));
    EXPECT_EQ(cleared[count - 1].word, Blank);

    StoreListEntries(state.tables.Vocabulary, 2, inserted);
    // Storing uses 1-based rows, so row count holds the word that was at index count-1.
    EXPECT_EQ(state.tables.Vocabulary.entry(2, count).word, QStringLiteral("w%1").arg(count - 1));

    // Counts that are not numbers or exceed the table.
    state.setup.SharedSettings[ListCountLine(3)] = QStringLiteral("20000");
    state.setup.SharedSettings[ListCountLine(4)] = QStringLiteral("abc");
    state.setup.SharedSettings[ListCountLine(5)] = QStringLiteral("-3");
    // A count above the table's capacity is clamped to it, while a count that is not a number or
    // is negative gives no rows.
    EXPECT_EQ(EditorRowCount(state.setup, 3), count);
    EXPECT_EQ(EditorRowCount(state.setup, 4), 0);
    EXPECT_EQ(EditorRowCount(state.setup, 5), 0);
}

} // namespace
