// The common-documents list (made once, then the user's file) and the list-vocabulary workbook
// (the five lists side by side, text everywhere, ruled to the largest list count).
#include "core/excel_output/common_documents_workbook.h"
#include "core/excel_output/output_paths.h"
#include "core/excel_output/vocabulary_workbook.h"
#include "core/ledger/column_captions.h"
#include "core/storage/desktop_handover.h"
#include "core/storage/vocabulary.h"
#include "core/workbook/workbook_operations.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Every test starts from a client whose template workbook and output folder both exist, so a test
// reaches an error path by removing one of them.
class ListWorkbooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(client.clientFolder() + QStringLiteral("原本Excel"));
        // The template copied here is what the common-documents and vocabulary workbooks are built
        // from; tests that delete it expect error 53.
        QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(client.state.setup));
        QDir().mkpath(OutputFolderPath(client.state.setup));
    }

    // Word k of the given list goes to entry k + 1, so entries are numbered from 1; the first
    // member of each entry is left empty and only the word is set.
    void setWords(int list, const QStringList& words)
    {
        for (int k = 0; k < words.size(); ++k)
            client.state.tables.Vocabulary.setEntry(list, k + 1, {QString(), words[k]});
    }

    TempClient client{true};
};
} // namespace

// The first call builds the list from the template; every later call only opens the existing file,
// whatever the user has put in it.
TEST_F(ListWorkbooksTest, CommonDocumentsAreMadeOnceThenOpenedAsTheUserLeftThem)
{
    RecordingDesktopHandover desktop;
    // The recording handover keeps each path handed to the desktop, so the test can check that
    // both calls opened the file.
    const CommonDocumentsResult first = OpenCommonDocumentsWorkbook(client.state.setup, &desktop);
    ASSERT_TRUE(first.status.ok()) << first.status.error;
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.path, OutputFolderPath(client.state.setup) + QStringLiteral("0共通在庫資料.xlsx"));
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(first.path, book).ok());
    EXPECT_EQ(book->sheet().text(3, 2), QStringLiteral("在庫品共通資料一覧"));
    const QStringList captions{QStringLiteral("No"), QStringLiteral("添付資料名"), QStringLiteral("添付資料リンク先"),
                               QStringLiteral("更新年月日"), QStringLiteral("更新者名"), QStringLiteral("  備     考")};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(book->sheet().text(4, 2 + i), captions[i]);
    EXPECT_EQ(book->sheet().text(5, 2), QStringLiteral("1"));
    // Numbered rows start at row 5 with "1", so row 4 + CommonDocumentRows holds the last number
    // and the row below it is blank.
    EXPECT_EQ(book->sheet().text(4 + CommonDocumentRows, 2), QString::number(CommonDocumentRows));
    EXPECT_EQ(book->sheet().text(5 + CommonDocumentRows, 2), QString());

    // The user's entry stays: a second press opens the file without writing it.
    book->sheet().setText(5, 3, QStringLiteral("保全手順書"));
    ASSERT_TRUE(book->save().ok());
    const QByteArray saved = TempClient::readBytes(first.path);
    // With the template gone, the second call can only succeed if it skips building and just opens
    // the file left by the first call.
    QFile::remove(TemplateWorkbookPath(client.state.setup));
    const CommonDocumentsResult second = OpenCommonDocumentsWorkbook(client.state.setup, &desktop);
    ASSERT_TRUE(second.status.ok());
    EXPECT_FALSE(second.created);
    // Byte-for-byte equality shows the second call did not rewrite the file the user saved.
    EXPECT_EQ(TempClient::readBytes(first.path), saved);
    EXPECT_EQ(desktop.opened, (QStringList{first.path, first.path}));
}

TEST_F(ListWorkbooksTest, CommonDocumentsWithoutTemplateOrFolderReportAndWriteNothing)
{
    QFile::remove(TemplateWorkbookPath(client.state.setup));
    // A missing template is reported as 53 before anything is written.
    EXPECT_EQ(OpenCommonDocumentsWorkbook(client.state.setup, nullptr).status.error, 53);
    QDir(OutputFolderPath(client.state.setup)).removeRecursively();
    QFile::copy(QStringLiteral(TEV_RESOURCES_DIR "/原本Excel/在庫出力台帳.xlsx"), TemplateWorkbookPath(client.state.setup));
    // With the template back but the output folder gone, the report is 76, and no partial workbook
    // is left behind.
    EXPECT_EQ(OpenCommonDocumentsWorkbook(client.state.setup, nullptr).status.error, 76);
    EXPECT_FALSE(QFile::exists(CommonDocumentsWorkbookPath(client.state.setup)));
}

TEST_F(ListWorkbooksTest, VocabularySheetHoldsTheListsSideBySideRuledToTheLargestCount)
{
    AppState& state = client.state;
    state.setup.SharedSettings[15] = QStringLiteral("品名");
    state.setup.SharedSettings[19] = QStringLiteral("単位");
    // The captions are rebuilt from the shared settings so that the headings checked in row 4
    // follow the names set just above.
    RebuildColumnCaptions(state.setup);
    setWords(2, {QStringLiteral("ボルト"), QStringLiteral("ナット")});
    // The empty second word ends list 3, so the third word is never written even though the count
    // claims 4 entries.
    setWords(3, {QStringLiteral("007"), QString(), QStringLiteral("after the end mark")});
    setWords(6, {QStringLiteral("個")});
    // Counts: list 3 claims 4 entries, the largest; list 5 is empty.
    for (const auto& [list, count] : {std::pair{2, "2"}, {3, "4"}, {4, "0"}, {5, ""}, {6, "1"}})
        state.setup.SharedSettings[ListCountLine(list)] = QString::fromLatin1(count);
    // The counts are 2, 4, 0, empty and 1; the largest is 4, and it sets how far down the ruling
    // reaches.
    EXPECT_EQ(LargestListCount(state.setup), 4);

    // A blank workbook with no path keeps the sheet in memory, so only the writing is tested here.
    auto book = Workbook::createBlank(QString());
    WriteVocabularySheet(*book, state);
    const Worksheet& sheet = book->sheet();
    EXPECT_TRUE(sheet.textFormatEverywhere());
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("在庫品リストBox項目"));
    EXPECT_EQ(sheet.text(4, 2), state.setup.ColumnCaptions[3]);
    // Lists 2 to 6 sit in columns 2 to 6, and each heading is the caption of that list's ledger
    // column.
    EXPECT_EQ(sheet.text(4, 6), state.setup.ColumnCaptions[9]);
    EXPECT_EQ(sheet.text(6, 2), QStringLiteral("ナット"));
    // The cell is stored as text, so "007" keeps its leading zeros.
    EXPECT_EQ(sheet.kind(5, 3), CellKind::Text);
    EXPECT_EQ(sheet.text(5, 3), QStringLiteral("007"));
    EXPECT_EQ(sheet.text(7, 3), QString()); // the list ends at its first empty word
    // List 4 has a count of 0, so column 5 holds no words.
    EXPECT_EQ(sheet.text(5, 5), QString());
    EXPECT_EQ(sheet.text(5, 6), QStringLiteral("個"));
    EXPECT_EQ(sheet.formatOf(4, 2).fillColour, 16777164);
    // The ruling ends at row 4 + 4 = 8: the heading row plus the largest count. Row 9 is left
    // unformatted.
    EXPECT_EQ(sheet.formatOf(8, 6).edges[CellFormat::Bottom], CellFormat::Thin);  // row M + 4
    EXPECT_EQ(sheet.formatOf(8, 5).edges[CellFormat::Left], CellFormat::Thin);
    EXPECT_TRUE(sheet.formatOf(9, 6).empty());
    EXPECT_EQ(sheet.columnWidth(1), 4);
    EXPECT_EQ(sheet.columnWidth(5), 20);
    EXPECT_EQ(sheet.columnWidth(6), -1); // F keeps the template's width
}

TEST_F(ListWorkbooksTest, VocabularyWorkbookIsOneFilePerMonth)
{
    // The name carries only the year and month, so every export in the same month goes to the same
    // file.
    EXPECT_EQ(VocabularyWorkbookPath(client.state.setup, QDate(2018, 12, 31)),
              OutputFolderPath(client.state.setup) + QStringLiteral("在庫品項目2018年12月.xlsx"));
    setWords(2, {QStringLiteral("ボルト")});
    RecordingDesktopHandover desktop;
    const VocabularyWorkbookResult first = ExportVocabularyWorkbook(client.state, &desktop);
    ASSERT_TRUE(first.status.ok()) << first.status.error;
    EXPECT_EQ(first.path, VocabularyWorkbookPath(client.state.setup, QDate::currentDate()));
    EXPECT_EQ(desktop.opened, QStringList{first.path});

    setWords(2, {QStringLiteral("ナット")});
    ASSERT_TRUE(ExportVocabularyWorkbook(client.state, nullptr).status.ok());
    std::unique_ptr<Workbook> book;
    ASSERT_TRUE(OpenForReading(first.path, book).ok());
    // The second export rewrites that month's file. The new word replaces the old one in row 5,
    // and the folder still holds a single file.
    EXPECT_EQ(book->sheet().text(5, 2), QStringLiteral("ナット")); // replaced, not appended
    EXPECT_EQ(QDir(OutputFolderPath(client.state.setup)).entryList(QDir::Files).size(), 1);

    QFile::remove(TemplateWorkbookPath(client.state.setup));
    // The vocabulary export needs the template too and reports 53 without it.
    EXPECT_EQ(ExportVocabularyWorkbook(client.state, nullptr).status.error, 53);
}
