#include "core/storage/vocabulary.h"

#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void writeList(const TempClient& client, int list, const QByteArray& bytes)
{
    TempClient::writeBytes(client.dataFolder() + QStringLiteral("Mb在庫品0%1.dat").arg(list), bytes);
}

void writeAllLists(TempClient& client, const QByteArray& bytes, const QString& count)
{
    for (int list = 2; list <= 6; ++list) {
        writeList(client, list, bytes);
        client.state.setup.SharedSettings[list + 1] = count;
    }
}

} // namespace

TEST(Vocabulary, FileNamesFollowTheListNumber)
{
    TempClient client;
    EXPECT_EQ(VocabularyPath(client.state.setup, 2), client.dataFolder() + QStringLiteral("Mb在庫品02.dat"));
    EXPECT_EQ(VocabularyPath(client.state.setup, 6), client.dataFolder() + QStringLiteral("Mb在庫品06.dat"));
    EXPECT_EQ(VocabularyPath(client.state.setup, 12), client.dataFolder() + QStringLiteral("Mb在庫品12.dat"));
    EXPECT_EQ(VocabularyPath(client.state.setup, 100), client.dataFolder() + QStringLiteral("Mb在庫品100.dat"));
}

TEST(Vocabulary, ReadsUpToTheEndMark)
{
    TempClient client;
    // cp932: "ボルト", then a coded entry, then the end mark, then a line that must not be read.
    writeAllLists(client, QByteArray("\"\",\"\x83\x7b\x83\x8b\x83\x67\"\r\n\"B1\",\"nut\"\r\n\"\",\"\"\r\n\"\",\"after\"\r\n"),
                  QStringLiteral("3"));
    client.state.tables.Vocabulary.setEntry(20, 1, {QString(), QStringLiteral("stale")});

    EXPECT_TRUE(ReadVocabularyLists(client.state));

    EXPECT_EQ(client.state.tables.Vocabulary.entry(2, 1).word, QStringLiteral("ボルト"));
    EXPECT_EQ(client.state.tables.Vocabulary.entry(6, 2).id, QStringLiteral("B1"));
    EXPECT_EQ(client.state.tables.Vocabulary.entry(6, 2).word, QStringLiteral("nut"));
    EXPECT_EQ(client.state.tables.Vocabulary.wordCount(4), 2);
    EXPECT_EQ(client.state.tables.Vocabulary.entry(4, 4).word, QString());
    EXPECT_EQ(client.state.tables.Vocabulary.entry(20, 1).word, QString()); // every list cleared first
}

TEST(Vocabulary, DamagedOrMissingFilesReadAsEmptyLists)
{
    {
        SCOPED_TRACE("count 0: the file is not read");
        TempClient client;
        writeAllLists(client, QByteArray("\"\",\"a\"\r\n"), QStringLiteral("0"));
        EXPECT_TRUE(ReadVocabularyLists(client.state));
        EXPECT_EQ(client.state.tables.Vocabulary.wordCount(2), 0);
    }
    {
        SCOPED_TRACE("list 2 missing: all lists of the pass stay empty");
        TempClient client;
        writeAllLists(client, QByteArray("\"\",\"a\"\r\n\"\",\"\"\r\n"), QStringLiteral("2"));
        QFile::remove(VocabularyPath(client.state.setup, 2));
        EXPECT_FALSE(ReadVocabularyLists(client.state));
        for (int list = 2; list <= 6; ++list)
            EXPECT_EQ(client.state.tables.Vocabulary.wordCount(list), 0) << list;
    }
    {
        SCOPED_TRACE("fewer lines than the count, a missing closing quote, invalid bytes");
        TempClient client;
        writeAllLists(client, QByteArray("\"x\",\"open\r\n\"\",\"bad\xff\"\r\n"), QStringLiteral("9"));
        EXPECT_TRUE(ReadVocabularyLists(client.state));
        EXPECT_EQ(client.state.tables.Vocabulary.entry(3, 1).word, QStringLiteral("open"));
        EXPECT_EQ(client.state.tables.Vocabulary.entry(3, 2).word, QStringLiteral("bad") + QChar(u'\uFFFD'));
        EXPECT_EQ(client.state.tables.Vocabulary.wordCount(3), 2);
    }
}

TEST(Vocabulary, AddingTheFirstWordToANeverWrittenList)
{
    TempClient client;

    EXPECT_EQ(AddWordQuestion(QStringLiteral("ボルト")), QStringLiteral("項目リストに ボルト を追加しますか？\r※リスト最下部に追加され"));
    const AddWordResult added = AddWordToList(client.dialogs, client.state, 2, QStringLiteral("ボルト"));
    EXPECT_EQ(added.outcome, AddWordOutcome::Added);
    EXPECT_TRUE(added.message.isEmpty());

    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << "the caller asks and tells";
    EXPECT_EQ(client.state.setup.SharedSettings[3], QStringLiteral("2"));
    EXPECT_EQ(TempClient::readBytes(VocabularyPath(client.state.setup, 2)),
              QByteArray("\"\",\"\x83\x7b\x83\x8b\x83\x67\"\r\n\"\",\"\"\r\n"));
    SettingsLines shared;
    ASSERT_TRUE(ReadSettingsFile(client.dataFolder() + QStringLiteral("Ma在庫品基礎.dat"), shared));
    EXPECT_EQ(shared[3], QStringLiteral("2"));
}

TEST(Vocabulary, AddingAWordThatIsAlreadyThere)
{
    TempClient client;
    writeList(client, 4, QByteArray("\"\",\"\x83\x69\x83\x62\x83\x67  \"\r\n\"\",\"\"\r\n"));
    client.state.setup.SharedSettings[5] = QStringLiteral("2");

    const AddWordResult twice = AddWordToList(client.dialogs, client.state, 4, QStringLiteral("ナット"));
    EXPECT_EQ(twice.outcome, AddWordOutcome::AlreadyPresent);
    EXPECT_EQ(twice.message, QStringLiteral("項目リストに同じ語句があります。"));

    // The typed word is compared as typed: with a trailing space it is another word.
    EXPECT_EQ(AddWordToList(client.dialogs, client.state, 4, QStringLiteral("ナット ")).outcome, AddWordOutcome::Added);
    EXPECT_EQ(client.state.tables.Vocabulary.entry(4, 2).word, QStringLiteral("ナット "));
    EXPECT_EQ(client.state.setup.SharedSettings[5], QStringLiteral("3"));
}

// A list file that cannot be written: the user is told where, and the list in memory stays as
// its file is, so the word is not offered as if it had been saved.
TEST(Vocabulary, AWordThatCannotBeSavedIsNotKept)
{
    TempClient client;
    client.state.tables.Vocabulary.setEntry(4, 1, {QString(), QStringLiteral("ナット")});
    client.state.setup.SharedSettings[5] = QStringLiteral("2");
    // The list file's place is taken by a folder: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(VocabularyPath(client.state.setup, 4)));

    const AddWordResult failed = AddWordToList(client.dialogs, client.state, 4, QStringLiteral("座金"));

    EXPECT_EQ(failed.outcome, AddWordOutcome::SaveFailed);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("項目リストに追加できませんでした。\r"))) << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains(VocabularyPath(client.state.setup, 4))) << failed.message.toStdString();
    EXPECT_EQ(client.state.tables.Vocabulary.wordCount(4), 1);
    EXPECT_EQ(client.state.setup.SharedSettings[5], QStringLiteral("2"));
}

// "A～B" read from the list file and "A〜B" typed with an input method are stored as the same
// bytes: either way round the second one is a duplicate, reported as any other.
TEST(Vocabulary, AWordThatDiffersOnlyInTheInputMethodsVariantIsAlreadyThere)
{
    struct Case {
        QString inList;
        QString typed;
    };
    const Case cases[] = {
        {QStringLiteral("A\uFF5EB"), QStringLiteral("A\u301CB")},
        {QStringLiteral("A\u301CB"), QStringLiteral("A\uFF5EB")},
        {QStringLiteral("\uFF0D5\uFFE0"), QStringLiteral("\u22125\u00A2")},
    };
    for (const Case& c : cases) {
        TempClient client;
        client.state.tables.Vocabulary.setEntry(3, 1, {QString(), c.inList});
        client.state.setup.SharedSettings[4] = QStringLiteral("2");
        ASSERT_TRUE(WriteVocabularyLists(client.state));
        const AddWordResult added = AddWordToList(client.dialogs, client.state, 3, c.typed);
        EXPECT_EQ(added.outcome, AddWordOutcome::AlreadyPresent) << c.typed.toStdString();
        EXPECT_EQ(added.message, QStringLiteral("項目リストに同じ語句があります。"));
        EXPECT_EQ(client.state.tables.Vocabulary.wordCount(3), 1);
    }
    // A new word goes into the list as the file will give it back.
    TempClient client;
    ASSERT_EQ(AddWordToList(client.dialogs, client.state, 3, QStringLiteral("B\u301CC")).outcome,
              AddWordOutcome::Added);
    EXPECT_EQ(client.state.tables.Vocabulary.entry(3, 1).word, QStringLiteral("B\uFF5EC"));
    EXPECT_EQ(TempClient::readBytes(VocabularyPath(client.state.setup, 3)), QByteArray("\"\",\"B\x81\x60" "C\"\r\n\"\",\"\"\r\n"));
}

TEST(Vocabulary, AFullListRefusesTheWord)
{
    TempClient client;
    QByteArray words;
    for (int i = 1; i <= VocabularyTable::EntryCapacity; ++i)
        words += "\"\",\"w" + QByteArray::number(i) + "\"\r\n";
    writeList(client, 5, words);
    client.state.setup.SharedSettings[6] = QString::number(VocabularyTable::EntryCapacity + 1);

    const AddWordResult full = AddWordToList(client.dialogs, client.state, 5, QStringLiteral("new"));

    EXPECT_EQ(full.outcome, AddWordOutcome::ListFull);
    EXPECT_EQ(full.message, QStringLiteral("項目リストが満杯です（%1語）。\r不要な語句を削除してから追加してください。")
                                .arg(VocabularyTable::EntryCapacity));
    EXPECT_EQ(client.state.tables.Vocabulary.wordCount(5), VocabularyTable::EntryCapacity);
    EXPECT_EQ(TempClient::readBytes(VocabularyPath(client.state.setup, 5)), words) << "the file is not written";
}

// Two PCs add a word each to the same list, each from the list it read before the other's word
// came: the second takes the list from its file under the lock, so both words stay.
TEST(Vocabulary, WordsAddedByTwoClientsBothStay)
{
    TempClient client(true);
    client.state.tables.Vocabulary.setEntry(3, 1, {QString(), QStringLiteral("M8")});
    client.state.setup.SharedSettings[ListCountLine(3)] = QStringLiteral("2");
    ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    ASSERT_TRUE(WriteVocabularyLists(client.state));
    OtherPc other(client.state);
    ASSERT_TRUE(ReadSharedSettings(other.state.setup));
    ASSERT_TRUE(ReadVocabularyLists(other.state));

    ASSERT_EQ(AddWordToList(client.dialogs, client.state, 3, QStringLiteral("M10")).outcome, AddWordOutcome::Added);
    ASSERT_EQ(AddWordToList(other.dialogs, other.state, 3, QStringLiteral("M12")).outcome, AddWordOutcome::Added);
    // The first PC's word is still there, and a word the first PC added is known to the second.
    EXPECT_EQ(AddWordToList(other.dialogs, other.state, 3, QStringLiteral("M10")).outcome,
              AddWordOutcome::AlreadyPresent);

    VocabularyTable onDisk;
    ReadVocabularyList(onDisk, 3, *ReadTextLines(VocabularyPath(client.state.setup, 3)));
    EXPECT_EQ(onDisk.wordCount(3), 3);
    EXPECT_EQ(onDisk.entry(3, 2).word, QStringLiteral("M10"));
    EXPECT_EQ(onDisk.entry(3, 3).word, QStringLiteral("M12"));
    EXPECT_EQ(SharedSettingsLineInFile(client.state.setup, ListCountLine(3)), QStringLiteral("4"));
    EXPECT_EQ(other.state.tables.Vocabulary.wordCount(3), 3);
}

TEST(Vocabulary, PreparingADataFolderThatLacksItsFiles)
{
    TempClient client(true);
    client.state.setup.SharedSettings[14] = QStringLiteral("在庫品No");
    client.state.setup.SharedSettings[3] = QStringLiteral("1");

    PrepareDataEnvironment(client.dialogs, client.state);

    ASSERT_EQ(client.dialogs.shown().size(), 1);
    EXPECT_EQ(client.dialogs.shown()[0].text,
              QStringLiteral("  データフォルダーは存在しますが、データ環境が未整備です・\r　データフォルダーの環境を作成します。"));
    EXPECT_TRUE(QFile::exists(client.dataFolder() + QStringLiteral("Ma在庫品基礎.dat")));
    for (int list = 2; list <= 6; ++list)
        EXPECT_TRUE(QFile::exists(VocabularyPath(client.state.setup, list)));
    EXPECT_TRUE(QDir(client.dataFolder() + QStringLiteral("M在庫台帳")).exists());

    // A second time everything is in place: nothing is said.
    client.dialogs.clear();
    PrepareDataEnvironment(client.dialogs, client.state);
    EXPECT_TRUE(client.dialogs.shown().isEmpty());
}
