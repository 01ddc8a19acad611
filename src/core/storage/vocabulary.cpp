#include "core/storage/vocabulary.h"

#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/moved_folder.h"
#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// Returned by reference for any entry outside the table or never set. Callers therefore always get
// an entry, and its empty word reads as the end of a list.
const VocabularyEntry EmptyEntry;

bool validList(int list)
{
    return list >= 0 && list < VocabularyTable::ListCount;
}

// Entry 0 is never used, so indexes run from 1 to EntryCapacity: 10010 is accepted and 10011 is
// refused.
bool validIndex(int index)
{
    return index >= 1 && index <= VocabularyTable::EntryCapacity;
}

// The entry count stored for a list, limited to what the table can hold (+ the end mark).
int storedCount(const ClientSetup& setup, int list)
{
    // The value ReadNumber gives for line list + 1. Zero or below gives 0, 20000 is cut to 10010,
    // and a fraction such as 5.7 is truncated to 5.
    const double count = ReadNumber(setup.SharedSettings[ListCountLine(list)]);
    if (count <= 0)
        return 0;
    return static_cast<int>(std::min<double>(count, VocabularyTable::EntryCapacity));
}

} // namespace

const VocabularyEntry& VocabularyTable::entry(int list, int index) const
{
    // Checks against the vector's size rather than the capacity. A list grows only as far as its
    // highest set index, so anything beyond that reads as the shared empty entry.
    if (!validList(list) || index < 1 || static_cast<size_t>(index) >= m_lists[list].size())
        return EmptyEntry;
    return m_lists[list][index];
}

void VocabularyTable::setEntry(int list, int index, const VocabularyEntry& entry)
{
    if (!validList(list) || !validIndex(index))
        return;
    auto& entries = m_lists[list];
    // Grows the vector to hold the index and fills the gap with empty entries. Setting entry 5 of
    // an empty list leaves entries 1..4 with empty words, so wordCount then sees the list end at
    // once.
    if (static_cast<size_t>(index) >= entries.size())
        entries.resize(static_cast<size_t>(index) + 1);
    entries[index] = entry;
}

void VocabularyTable::clear()
{
    for (auto& entries : m_lists)
        entries.clear();
}

void VocabularyTable::clearList(int list)
{
    if (validList(list))
        m_lists[list].clear();
}

int VocabularyTable::wordCount(int list) const
{
    // Counts from 1 until the first empty word or the capacity. Words a and b followed by an empty
    // entry give 2; a full list of 10010 words gives 10010.
    int i = 1;
    while (i <= EntryCapacity && !entry(list, i).word.isEmpty())
        ++i;
    return i - 1;
}

QString VocabularyPath(const ClientSetup& setup, int list)
{
    // List 2 gives the data folder followed by Mb在庫品02.dat, with the number padded to two digits.
    return setup.DataFolder + QStringLiteral("Mb在庫品") + QStringLiteral("%1").arg(list, 2, 10, QChar(u'0'))
        + QStringLiteral(".dat");
}

void ReadVocabularyList(VocabularyTable& table, int list, const QStringList& lines)
{
    // At most EntryCapacity lines are read. File line i - 1 fills entry i and is split into id and
    // word by SplitQuotedLine; a missing field reads empty.
    const int last = static_cast<int>(std::min<qsizetype>(lines.size(), VocabularyTable::EntryCapacity));
    for (int i = 1; i <= last; ++i) {
        const QStringList values = SplitQuotedLine(lines.at(i - 1));
        const VocabularyEntry entry{values.value(0), values.value(1)};
        table.setEntry(list, i, entry);
        // The empty word is stored before the loop stops, so the end mark is part of the list in
        // memory.
        if (entry.word.isEmpty())
            break;
    }
}

bool ReadVocabularyLists(AppState& state)
{
    // Clears all 29 lists, so lists outside 2..6 end up empty too.
    state.tables.Vocabulary.clear();
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list) {
        const auto lines = ReadTextLines(VocabularyPath(state.setup, list));
        if (!lines)
            return false; // this list and all later ones stay empty
        // A list whose stored count is 0 stays empty even when its file has lines. The file still
        // has to open for the pass to go on.
        if (storedCount(state.setup, list) == 0)
            continue;
        ReadVocabularyList(state.tables.Vocabulary, list, *lines);
    }
    return true;
}

IoResult WriteVocabularyLists(AppState& state)
{
    IoResult firstFailure;
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list) {
        // Writes as many lines as the settings count gives. Entries past the words in memory come
        // back as the shared empty entry, so they are written as lines with an empty id and word.
        const int count = storedCount(state.setup, list);
        QStringList lines;
        lines.reserve(count);
        for (int i = 1; i <= count; ++i) {
            const VocabularyEntry& e = state.tables.Vocabulary.entry(list, i);
            lines.append(JoinQuotedLine({e.id, e.word}));
        }
        const IoResult result = WriteTextLines(VocabularyPath(state.setup, list), lines);
        // A default-built IoResult reads as success. firstFailure is replaced only while it still
        // reads as success, so a later failure never overwrites the first one, and every list is
        // still attempted.
        if (!result && firstFailure)
            firstFailure = result;
    }
    return firstFailure;
}

IoResult StoreVocabularyLists(Dialogs& dialogs, AppState& state)
{
    // The lock is held until return and covers both the list files and the counts. If it cannot be
    // taken, nothing is written.
    SharedSettingsLock lock(dialogs, state.setup);
    if (const IoResult taken = lock.take(); !taken)
        return taken;
    if (const IoResult moved = RefuseWhenMoved(state.setup.DataFolder); !moved)
        return moved;
    // The counts go into the settings: with those damaged no list is written either.
    if (const IoResult sound = CheckSettingsFileSound(SharedSettingsPath(state.setup)); !sound)
        return sound;
    // Lists are written before the counts, and a list failure does not stop the counts from being
    // written.
    const IoResult lists = WriteVocabularyLists(state);
    SharedSettingsChanges counts;
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list)
        counts.append({ListCountLine(list), state.setup.SharedSettings[ListCountLine(list)]});
    const IoResult shared = ChangeSharedSettingsLocked(state.setup, counts);
    // A list failure is reported ahead of a settings failure.
    return lists ? shared : lists;
}

QString AddWordQuestion(const QString& word)
{
    return QStringLiteral("項目リストに ") + word + QStringLiteral(" を追加しますか？") + u'\r'
        + QStringLiteral("※リスト最下部に追加され");
}

AddWordResult AddWordToList(Dialogs& dialogs, AppState& state, int list, const QString& word)
{
    // Every failure path returns SaveFailed, with a fixed first line followed by the file
    // failure's lines.
    const auto failed = [](const IoResult& io) {
        return AddWordResult{AddWordOutcome::SaveFailed,
                             QStringLiteral("項目リストに追加できませんでした。") + u'\r' + FileFailureLines(io)};
    };
    SharedSettingsLock lock(dialogs, state.setup);
    if (const IoResult taken = lock.take(); !taken)
        return failed(taken);
    if (const IoResult moved = RefuseWhenMoved(state.setup.DataFolder); !moved)
        return failed(moved);
    if (const IoResult sound = CheckSettingsFileSound(SharedSettingsPath(state.setup)); !sound)
        return failed(sound);

    // The list as its file holds it now, under the lock: another PC may have added, changed or
    // removed words since this one read the lists, and writing the list of memory would undo that.
    // A list file that is missing, or whose count is 0, is an empty list; one that is there but
    // cannot be read is left alone.
    const QString path = VocabularyPath(state.setup, list);
    VocabularyTable current;
    const SettingsLines shared = SharedSettingsInFile(state.setup);
    // The count is read from the settings file itself, not from memory. A list that another PC
    // filled or emptied is therefore seen as it now is.
    if (ReadNumber(shared[ListCountLine(list)]) > 0) {
        if (const auto lines = ReadTextLines(path))
            ReadVocabularyList(current, list, *lines);
        else if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            return failed(IoResult::failure(path, EIO, QStringLiteral("read")));
    }
    // Replaces memory's list with the words read from the file, up to the first empty one. It runs
    // on the duplicate, full and saved outcomes, so memory then matches what other PCs left.
    const auto takeCurrent = [&] {
        state.tables.Vocabulary.clearList(list);
        for (int i = 1; i <= current.wordCount(list); ++i)
            state.tables.Vocabulary.setEntry(list, i, current.entry(list, i));
    };

    // Compared as the list file holds them: a word typed with an input method's "〜" is the same
    // word as the "～" read from the file (or the other way round for an entry not yet read back).
    const QString stored = Cp932::storedForm(word);
    const int count = current.wordCount(list);
    for (int i = 1; i <= count; ++i)
        if (Cp932::storedForm(FieldText(current.entry(list, i).word)) == stored) {
            takeCurrent();
            return {AddWordOutcome::AlreadyPresent, QStringLiteral("項目リストに同じ語句があります。")};
        }
    // A list at capacity has no room even for the new word. For example, a list of 10010 words
    // returns ListFull and the file is left untouched.
    if (count >= VocabularyTable::EntryCapacity) {
        takeCurrent();
        return {AddWordOutcome::ListFull,
                QStringLiteral("項目リストが満杯です（") + QString::number(VocabularyTable::EntryCapacity)
                    + QStringLiteral("語）。") + u'\r' + QStringLiteral("不要な語句を削除してから追加してください。")};
    }

    // The words, the new one and the empty end mark (none after the last entry a list can hold),
    // as WriteVocabularyLists writes a list.
    current.setEntry(list, count + 1, VocabularyEntry{QString(), stored});
    QStringList lines;
    for (int i = 1; i <= std::min(count + 2, VocabularyTable::EntryCapacity); ++i) {
        const VocabularyEntry& e = current.entry(list, i);
        lines.append(JoinQuotedLine({e.id, e.word}));
    }
    // A failed write leaves memory and the counts unchanged.
    if (const IoResult written = WriteTextLines(path, lines); !written)
        return failed(written);
    // Stores count + 2, which matches the lines written when an end mark fits. This is the only
    // settings line changed.
    const IoResult counted =
        ChangeSharedSettingsLocked(state.setup, {{ListCountLine(list), QString::number(count + 2)}});
    // Memory takes the file's list, new word included, even when the count could not be saved.
    takeCurrent();
    if (!counted)
        return failed(counted);
    return {AddWordOutcome::Added, QString()};
}

void PrepareDataEnvironment(Dialogs& dialogs, AppState& state)
{
    // The lists are read before DataFolder is set from the client settings. They therefore come
    // from the folder that the setup already held.
    const bool complete = ReadVocabularyLists(state);
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    if (complete)
        return;
    dialogs.inform(QStringLiteral("登録確認"),
                         QStringLiteral("  データフォルダーは存在しますが、データ環境が未整備です・") + u'\r'
                             + QStringLiteral("　データフォルダーの環境を作成します。"));
    // Rewrites the shared settings with no line changed. The lists below are written even when
    // this fails.
    const IoResult settings = ChangeSharedSettings(dialogs, state.setup, {});
    const IoResult lists = WriteVocabularyLists(state);
    // The result of mkdir is not reported; only the settings result and the list result are.
    QDir().mkdir(state.setup.DataFolder + DataFileName::OutputFolder);
    // A settings failure is shown in preference to a list failure. Nothing is shown when both
    // succeed.
    if (const IoResult& failed = !settings ? settings : lists; !failed)
        dialogs.inform(QStringLiteral("異常確認"),
                       joinLines({QStringLiteral("　データフォルダーの環境を作成できませんでした。"), FileFailureLines(failed)}));
}
