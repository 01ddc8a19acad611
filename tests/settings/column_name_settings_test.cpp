/*
 * Checks the column-name settings helpers without any screen. It covers which settings line each
 * names-grid row and list size lives on, the size and upper-limit choices, how a stored limit is
 * read, the refusal of names holding a double quote, and ColumnNameEdits. The edit tests follow
 * one order: setName and setSize change only the in-memory shared settings and mark an edit
 * pending, reapply lays them over a fresh read, and setLimit or registerNames writes the shared
 * file. A failed write keeps the edits for the next attempt, and each test works in a throwaway
 * TempClient data folder.
 */
#include "core/settings/column_name_settings.h"

#include "core/ledger/column_captions.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Reads the shared settings file back from the client's data folder, so a test can compare what
// reached the disk with what is only in memory.
SettingsLines sharedFile(const TempClient& client)
{
    SettingsLines lines;
    ReadSettingsFile(client.dataFolder() + SettingsFileName::Shared, lines);
    return lines;
}

} // namespace

TEST(ColumnNameSettings, GridRowsMapToTheirSettingsLines)
{
    const int nameLines[] = {14, 15, 16, 17, 18, 19};
    for (int row = 0; row < ColumnNames::Rows; ++row)
        EXPECT_EQ(ColumnNameLine(row), nameLines[row]) << row;
    // Row r carries the count of list r + 1, kept on line r + 2.
    for (int row = 1; row < ColumnNames::Rows; ++row)
        EXPECT_EQ(ListSizeLine(row), row + 2) << row;
}

TEST(ColumnNameSettings, ChoicesOfSizesAndUpperLimits)
{
    // A zero limit offers no sizes at all, while a limit of 50 offers the strings "1" through
    // "50", one per count.
    EXPECT_TRUE(ListSizeChoices(0).isEmpty());
    const QStringList fifty = ListSizeChoices(50);
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(fifty.first(), QStringLiteral("1"));
    EXPECT_EQ(fifty.last(), QStringLiteral("50"));

    // Upper limits run in steps of 10 from 0 to 10000, which makes 10000 / 10 + 1 = 1001 entries.
    const QStringList limits = ListSizeLimitChoices();
    ASSERT_EQ(limits.size(), 1001);
    EXPECT_EQ(limits[0], QStringLiteral("0"));
    EXPECT_EQ(limits[1], QStringLiteral("10"));
    EXPECT_EQ(limits.last(), QStringLiteral("10000"));

    TempClient client;
    const struct {
        const char* line;
        int limit;
    } cases[] = {{"100", 100}, {" 50 ", 50}, {"", 0}, {"abc", 0}, {"-10", 0}, {"20000", 10000}};
    // ListSizeLimit trims spaces (" 50 " gives 50), reads empty, non-numeric or negative text as
    // 0, and clamps anything above 10000 down to 10000 (20000 gives 10000).
    for (const auto& c : cases) {
        client.state.setup.SharedSettings[SharedLine::ListSizeLimit] = QString::fromLatin1(c.line);
        EXPECT_EQ(ListSizeLimit(client.state.setup), c.limit) << c.line;
    }
}

TEST(ColumnNameSettings, NameWithADoubleQuoteIsRefused)
{
    // Non-ASCII text and the empty name both pass; only a name containing a double quote yields a
    // problem text, and that text shows the refused character.
    EXPECT_FALSE(ColumnNameProblem(QStringLiteral("型式・仕様")).has_value());
    EXPECT_FALSE(ColumnNameProblem(QString()).has_value());
    const auto problem = ColumnNameProblem(QStringLiteral("3\"ネジ"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(u'"'));
}

TEST(ColumnNameSettings, EditsStayInMemoryUntilTheUpperLimitWritesThem)
{
    TempClient client;
    AppState& state = client.state;
    state.setup.SharedSettings[16] = QStringLiteral("仕様");
    ASSERT_TRUE(WriteSharedSettings(state.setup));

    ColumnNameEdits edits;
    EXPECT_EQ(edits.setName(state, 2, QStringLiteral("  型式・寸法 ")), QStringLiteral("型式・寸法"));
    EXPECT_EQ(edits.setSize(state, 3, QStringLiteral(" 40 ")), QStringLiteral("40"));
    EXPECT_TRUE(state.EditPending);
    // The file still holds the old name, because the edits so far live only in memory.
    EXPECT_EQ(sharedFile(client)[16], QStringLiteral("仕様"));

    // A fresh read would drop them; the edits are laid over it again.
    ReadSharedSettings(state.setup);
    EXPECT_EQ(state.setup.SharedSettings[16], QStringLiteral("仕様"));
    // Without reapply, the reread would leave the pending name lost from the in-memory lines.
    edits.reapply(state.setup);
    EXPECT_EQ(state.setup.SharedSettings[16], QStringLiteral("型式・寸法"));

    // Choosing an upper limit writes the whole shared file: the pending name on 16, the size on 5
    // and the trimmed limit on 22, after which nothing is left unwritten.
    ASSERT_TRUE(edits.setLimit(client.dialogs, state.setup, QStringLiteral("100 ")));
    const SettingsLines file = sharedFile(client);
    EXPECT_EQ(file[16], QStringLiteral("型式・寸法"));
    EXPECT_EQ(file[5], QStringLiteral("40"));
    EXPECT_EQ(file[22], QStringLiteral("100"));
    EXPECT_FALSE(edits.hasUnwritten());
}

TEST(ColumnNameSettings, RegistrationWritesAndRebuildsTheCaptions)
{
    TempClient client;
    AppState& state = client.state;
    ColumnNameEdits edits;
    edits.setName(state, 0, QStringLiteral("品番"));
    edits.setName(state, 5, QStringLiteral("単位名"));

    ASSERT_TRUE(edits.registerNames(client.dialogs, state.setup));
    EXPECT_EQ(state.setup.ColumnCaptions[CaptionIndex::ItemNumber], QStringLiteral("品番"));
    EXPECT_EQ(state.setup.ColumnCaptions[CaptionIndex::Unit], QStringLiteral("単位名"));
    EXPECT_EQ(sharedFile(client)[19], QStringLiteral("単位名"));
}

TEST(ColumnNameSettings, FailedWriteKeepsTheEditsForTheNextOne)
{
    TempClient client;
    AppState& state = client.state;
    const QString settingsPath = client.dataFolder() + SettingsFileName::Shared;
    ASSERT_TRUE(QDir().mkpath(settingsPath)); // a folder where the file belongs: the write fails
    ColumnNameEdits edits;
    edits.setName(state, 1, QStringLiteral("部品名"));

    // The failed write returns false, keeps the edit as unwritten and leaves the captions
    // unchanged, so no caption shows a name that the file lacks.
    EXPECT_FALSE(edits.registerNames(client.dialogs, state.setup));
    EXPECT_TRUE(edits.hasUnwritten());
    EXPECT_NE(state.setup.ColumnCaptions[CaptionIndex::Name], QStringLiteral("部品名"));

    ASSERT_TRUE(QDir(settingsPath).removeRecursively());
    state.setup.SharedSettings[15].clear(); // as a read of another client's file would leave it
    ASSERT_TRUE(edits.registerNames(client.dialogs, state.setup));
    EXPECT_EQ(sharedFile(client)[15], QStringLiteral("部品名"));
    EXPECT_EQ(state.setup.ColumnCaptions[CaptionIndex::Name], QStringLiteral("部品名"));
}
