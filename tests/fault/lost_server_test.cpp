// A file server lost for a moment right as a command starts (smbnetfs loses it after a call of a
// process killed on the same PC): every look at the data folder fails with an I/O error for a
// while. The command waits that moment out; it neither takes the data folder for missing nor
// offers the client folder in its place.
#include "cli/cli_process_helper.h"
#include "support/fault_harness_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LostServer, ACommandStartedWhileTheServerIsLostWaitsTheMomentOut)
{
    QTemporaryDir root;
    const QString client = root.path() + u"/client/"_s;
    const QString server = root.path() + u"/server"_s;
    const QString data = server + u"/tev/data/"_s;
    PrepareCliClientFolder(client, u"2024/04"_s, data);
    const QStringList cli = {u"--client-folder"_s, client};

    // The server is lost for the first 700 ms of each command: what it starts with.
    const WorkerRun stored = RunWatchedWorker(u"tev-cli"_s, server, cli + QStringList{u"generate"_s, u"2"_s},
                                              FaultMode::LostServer, 700);
    const std::string said = (stored.out + stored.err).toStdString();
    EXPECT_EQ(stored.exitCode, 0) << said;
    EXPECT_FALSE(stored.err.contains(u"データフォルダー位置がおかしいです。"_s)) << said;
    EXPECT_FALSE(stored.err.contains(u"データフォルダーが使用できません。"_s)) << said;

    const WorkerRun info = RunWatchedWorker(u"tev-cli"_s, server, cli + QStringList{u"info"_s}, FaultMode::LostServer,
                                            700);
    EXPECT_TRUE((info.out + info.err).contains(u"records: 2"_s)) << (info.out + info.err).toStdString();
    EXPECT_TRUE(QString::fromLatin1(TempClient::readBytes(client + SettingsFileName::Client)).contains(u"/server/tev/data/"_s));
}
