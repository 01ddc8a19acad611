// Two clients on one data folder: each settings write changes only its own lines, on the file as
// the other client left it; a folder whose data moved is not written.
#include "core/storage/shared_settings_change.h"

#include "core/menu/login_password.h"
#include "core/settings/mail_address_file.h"
#include "core/storage/app_state.h"
#include "core/storage/moved_folder.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"
#include "support/temp_client_support.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Each test starts from a separate data folder whose shared settings file already holds a start
// month and a first-list count written by PC-A. onDisk returns the file as it is now, not what any
// client holds in memory.
class SharedSettingsChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.state.setup.PcName = QStringLiteral("PC-A");
        client.state.setup.SharedSettings[SharedLine::StartMonth] = QStringLiteral("2026/04");
        client.state.setup.SharedSettings[SharedLine::FirstListCount] = QStringLiteral("5");
        ASSERT_TRUE(WriteSharedSettings(client.state.setup));
    }
    SettingsLines onDisk() const
    {
        SettingsLines lines;
        ReadSettingsFile(SharedSettingsPath(client.state.setup), lines);
        return lines;
    }
    TempClient client{true};
};

TEST_F(SharedSettingsChangeTest, AWriterWithAStaleCopyKeepsTheOtherClientsLines)
{
    // OtherPc builds the second client, B, on the first client's data folder.
    OtherPc other(client.state);
    // A stops all clients; B, which read the settings before, then switches the login password on.
    ASSERT_TRUE(ChangeSharedSettings(
        client.dialogs, client.state.setup,
        {{SharedLine::StopAll, QStringLiteral("1")}, {SharedLine::StopSetBy, QStringLiteral("PC-A")}}));
    other.state.setup.SharedSettings[SharedLine::FirstListCount] = QStringLiteral("9"); // unregistered edit in memory
    // B changes only the login-password line. The change is applied to the file as it is on disk,
    // so A's stop lines survive and B's unregistered first-list edit is not carried in.
    ASSERT_TRUE(
        ChangeSharedSettings(other.dialogs, other.state.setup, {{SharedLine::LoginPassword, QStringLiteral("1")}}));

    const SettingsLines lines = onDisk();
    EXPECT_EQ(lines[SharedLine::StopAll], QStringLiteral("1"));
    EXPECT_EQ(lines[SharedLine::StopSetBy], QStringLiteral("PC-A"));
    EXPECT_EQ(lines[SharedLine::LoginPassword], QStringLiteral("1"));
    // Still "5", because B's in-memory "9" was not among the lines it asked to change.
    EXPECT_EQ(lines[SharedLine::FirstListCount], QStringLiteral("5"));
    EXPECT_EQ(lines[SharedLine::StartMonth], QStringLiteral("2026/04"));
    // B's memory now holds the file as it is, A's stop included.
    EXPECT_EQ(other.state.setup.SharedSettings[SharedLine::StopAll], QStringLiteral("1"));
}

// Two clients writing their own lines at the same time, many times: each ends with its own last
// value; neither write carries back the other's older one.
TEST_F(SharedSettingsChangeTest, TwoWritersAtOnceKeepEachOthersLines)
{
    // Sixty writes per thread make overlap likely. Each writer owns a different line, so a lost
    // update would show up as a line that ends short of 60.
    constexpr int Writes = 60;
    OtherPc a(client.state, QStringLiteral("PC-A"));
    OtherPc b(client.state, QStringLiteral("PC-B"));
    // Atomic because both threads increment it.
    std::atomic<int> failures{0};
    auto writer = [&failures](OtherPc& pc, int line) {
        for (int n = 1; n <= Writes; ++n)
            if (!ChangeSharedSettings(pc.dialogs, pc.state.setup, {{line, QString::number(n)}}))
                ++failures;
    };
    // std::ref hands each thread the OtherPc itself rather than a copy.
    std::thread first(writer, std::ref(a), SharedLine::ImportFolder);
    std::thread second(writer, std::ref(b), SharedLine::CommonDocuments);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const SettingsLines lines = onDisk();
    EXPECT_EQ(lines[SharedLine::ImportFolder], QString::number(Writes));
    EXPECT_EQ(lines[SharedLine::CommonDocuments], QString::number(Writes));
    // A line neither thread changed stays as the fixture wrote it.
    EXPECT_EQ(lines[SharedLine::StartMonth], QStringLiteral("2026/04"));
}

TEST_F(SharedSettingsChangeTest, AFailedWriteLeavesMemoryAndFileAsTheyWere)
{
    const SettingsLines before = onDisk();
    const QString path = SharedSettingsPath(client.state.setup);
    QFile::remove(path);
    // The settings file is replaced by a symbolic link to a path that does not exist.
    ASSERT_TRUE(QFile::link(client.root() + QStringLiteral("/elsewhere.dat"), path));
    const IoResult written = ChangeSharedSettings(client.dialogs, client.state.setup,
                                                  {{SharedLine::StartMonth, QStringLiteral("2030/01")}});
    // The write does not follow the link and reports ELOOP. Memory keeps the old start month, and
    // the link target is never created.
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.errorCode, ELOOP);
    EXPECT_EQ(client.state.setup.SharedSettings[SharedLine::StartMonth], QStringLiteral("2026/04"));
    EXPECT_FALSE(QFile::exists(client.root() + QStringLiteral("/elsewhere.dat")));
}

TEST_F(SharedSettingsChangeTest, NothingIsWrittenToAFolderWhoseDataMoved)
{
    // Marks the data folder as moved to /srv/new/ by PC-B, so every later write to it must be
    // refused.
    ASSERT_TRUE(WriteMovedMark(client.dataFolder(), QStringLiteral("/srv/new/"), QStringLiteral("PC-B"),
                               QDateTime::currentDateTime()));
    // Byte copies are taken before the attempts, to prove afterwards that neither file changed.
    const QByteArray settings = TempClient::readBytes(SharedSettingsPath(client.state.setup));
    const QByteArray list = TempClient::readBytes(VocabularyPath(client.state.setup, 2));

    const IoResult changed = ChangeSharedSettings(client.dialogs, client.state.setup,
                                                  {{SharedLine::StartMonth, QStringLiteral("2027/04")}});
    // EREMCHG reports the refusal, and path carries the new folder taken from the mark.
    EXPECT_EQ(changed.errorCode, EREMCHG);
    EXPECT_EQ(changed.path, QStringLiteral("/srv/new/"));
    // The vocabulary, mail-address and login-password writes all check the same mark. The mail and
    // password files did not exist before and still do not.
    client.state.tables.Vocabulary.setEntry(2, 1, VocabularyEntry{QString(), QStringLiteral("歯車")});
    EXPECT_EQ(StoreVocabularyLists(client.dialogs, client.state).errorCode, EREMCHG);
    client.state.setup.MailAddressTable[1] = QStringLiteral("a@example.jp");
    EXPECT_EQ(WriteMailAddressTable(client.state.setup).errorCode, EREMCHG);
    EXPECT_EQ(StoreLoginPassword(client.state.setup, QStringLiteral("secret"), 1).errorCode, EREMCHG);
    EXPECT_FALSE(QFile::exists(MailAddressPath(client.state.setup)));
    EXPECT_FALSE(QFile::exists(LoginPasswordPath(client.state.setup)));

    EXPECT_EQ(TempClient::readBytes(SharedSettingsPath(client.state.setup)), settings);
    EXPECT_EQ(TempClient::readBytes(VocabularyPath(client.state.setup, 2)), list);
    // The user message names the folder the data moved to.
    EXPECT_TRUE(MovedFolderMessage(QStringLiteral("/srv/new/")).contains(QStringLiteral("データは /srv/new/ に移動しました。")));
}

} // namespace
