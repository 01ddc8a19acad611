// The start month an item import brings goes with its records: written under the ledger lock once
// the records stand, into the settings as another PC left them, and never written back from the
// value the import screen read when it opened.
#include "core/excel_import/item_import.h"
#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"
#include "support/temp_client_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ImportStartMonthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This PC's import screen read the settings long ago: the year started in 2025/04.
        client.state.setup.SharedSettings[SharedLine::StartMonth] = u"2025/04"_s;
        ASSERT_TRUE(WriteSharedSettings(client.state.setup));
        WriteTestLedger(client.ledgerPath(), 10);
        // Since then another PC moved the year on and switched the decimals on.
        OtherPc other(client.state);
        ASSERT_TRUE(ChangeSharedSettings(other.dialogs, other.state.setup,
                                         {{SharedLine::StartMonth, u"2026/04"_s}, {SharedLine::Decimals, u"1"_s}}));
    }

    static ItemImportPlan plan()
    {
        ItemImportPlan plan;
        plan.startMonth = u"2025/10"_s;
        for (int k = 1; k <= 3; ++k) {
            ItemRecord record;
            record.setText(ItemField::Number, u"N%1"_s.arg(k));
            record.setText(ItemField::Name, u"新品%1"_s.arg(k));
            plan.items.push_back(record);
        }
        plan.itemsInWorkbook = 3;
        return plan;
    }
    SettingsLines onDisk() const { return SharedSettingsInFile(client.state.setup); }
    QByteArray ledger() const { return TempClient::readBytes(client.ledgerPath()); }

    TempClient client{true};
};

} // namespace

TEST_F(ImportStartMonthTest, AFailedOrCancelledImportLeavesTheMonthAnotherPcStored)
{
    struct Case {
        const char* name;
        CommitStage stopAt;
    };
    const Case cases[] = {
        {"cancelled (中止) while the records are written", CommitStage::Writing},
        {"failed just before the replacement", CommitStage::Written},
    };
    const QByteArray before = ledger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommitProgress stop = [&c](CommitStage stage, int, int) { return stage != c.stopAt; };
        const ItemImportResult result = ApplyItemImport(client.dialogs, client.state, plan(), stop);
        EXPECT_FALSE(result.commit.ok());
        EXPECT_FALSE(result.settingsSaved);
        EXPECT_EQ(ledger(), before);
        EXPECT_EQ(onDisk()[SharedLine::StartMonth], u"2026/04"_s);
        EXPECT_EQ(onDisk()[SharedLine::Decimals], u"1"_s);
    }
}

TEST_F(ImportStartMonthTest, ASuccessfulImportWritesItsMonthAfterTheRecordsUnderTheLedgerLock)
{
    QStringList seen; // the month on disk, and whether the ledger lock was held, at each stage
    const QString lockPath = client.dataFolder() + DataFileName::LedgerLock;
    const CommitProgress watch = [&](CommitStage stage, int, int) {
        if (stage == CommitStage::Written || stage == CommitStage::Replaced)
            seen.append(onDisk()[SharedLine::StartMonth] + (QFileInfo::exists(lockPath) ? u" locked"_s : u""_s));
        return true;
    };
    const ItemImportResult result = ApplyItemImport(client.dialogs, client.state, plan(), watch);
    ASSERT_TRUE(result.commit.ok()) << result.commit.io.detail.toStdString();
    EXPECT_TRUE(result.settingsSaved);
    EXPECT_TRUE(result.settings);
    // Not before the records stand, and the lock is still held once they do.
    EXPECT_EQ(seen, (QStringList{u"2026/04 locked"_s, u"2026/04 locked"_s}));
    EXPECT_EQ(onDisk()[SharedLine::StartMonth], u"2025/10"_s);
    EXPECT_EQ(onDisk()[SharedLine::Decimals], u"1"_s); // the other PC's line, read under the lock
    EXPECT_EQ(client.state.setup.SharedSettings[SharedLine::StartMonth], u"2025/10"_s);
    EXPECT_EQ(client.state.setup.SharedSettings[SharedLine::Decimals], u"1"_s);
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}
