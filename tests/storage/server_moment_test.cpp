// A file-server client that loses its server for a moment loses the whole path below the server's
// name, and the name itself is not listed where the client keeps its servers. Such a moment must
// not be taken for a missing folder or a data folder in the wrong place; a path that stays missing
// still is one.
#include "core/storage/platform_file.h"
#include "core/storage/settings_files.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Puts the folder `hidden` in the place of `shown` after `delay`, in one rename: the whole path
// below it appears at once, as a server's share does when its client finds the server again.
class ServerComesBack {
public:
    ServerComesBack(const QString& hidden, const QString& shown, std::chrono::milliseconds delay)
        : m_thread([this, hidden, shown, delay] {
            std::this_thread::sleep_for(delay);
            m_renamed = QDir().rename(hidden, shown);
        })
    {
    }
    ~ServerComesBack() { join(); }
    bool join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_renamed;
    }

private:
    bool m_renamed = false;
    std::thread m_thread;
};

} // namespace

TEST(ServerMoment, AMissingPathIsBelievedAtOnceOnlyWhereAListedFolderLacksIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + u"/share/data"_s));
    TempClient::writeBytes(root.path() + u"/share/data/file.dat"_s, "x");
    const struct {
        const char* what;
        QString path;
        bool missing;
        bool atOnce;
    } cases[] = {
        {"a file that is there", u"/share/data/file.dat"_s, false, true},
        {"a folder that is there, with a separator", u"/share/data/"_s, false, true},
        {"a name its listed folder lacks", u"/share/data/other.dat"_s, true, true},
        {"a file in a folder its listed folder lacks", u"/share/gone/file.dat"_s, true, true},
        {"a folder its listed folder lacks, with a separator", u"/share/gone/"_s, true, true},
        {"a path missing two folders up stays missing", u"/gone/data/file.dat"_s, true, false},
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(IsReallyMissing(root.path() + c.path), c.missing) << c.what;
        if (c.atOnce)
            EXPECT_LT(timer.elapsed(), 1000) << c.what << ": answered after " << timer.elapsed() << " ms";
    }
}

TEST(ServerMoment, APathMissingBelowTheServerForAMomentIsThere)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.path() + u"/away/tev/data"_s));
    TempClient::writeBytes(root.path() + u"/away/tev/data/file.dat"_s, "x");
    ServerComesBack back(root.path() + u"/away"_s, root.path() + u"/host"_s, std::chrono::milliseconds(300));
    EXPECT_FALSE(IsReallyMissing(root.path() + u"/host/tev/data/"_s));
    ASSERT_TRUE(back.join());
}

TEST(ServerMoment, SharedSettingsTheServerMissesForAMomentAreReadWithoutOfferingTheClientFolder)
{
    TempClient client;
    const QString away = client.root() + u"/away/"_s;
    const QString data = client.root() + u"/host/tev/data/"_s;
    ASSERT_TRUE(QDir().mkpath(away + u"tev/data"_s));
    client.state.setup.ClientSettings[ClientLine::DataFolder] = data;
    client.state.setup.DataFolder = data;
    TempClient::writeSettings(away + u"tev/data/"_s + SettingsFileName::Shared, {u"a"_s, {}, {}, {}, {}, {}, {},
                                                                                   {}, u"2026/04"_s});
    ServerComesBack back(client.root() + u"/away"_s, client.root() + u"/host"_s, std::chrono::milliseconds(300));

    EXPECT_TRUE(ReadSharedSettingsOrRecover(client.dialogs, client.state));
    EXPECT_EQ(client.state.setup.SharedSettings[9], u"2026/04"_s);
    EXPECT_TRUE(client.dialogs.shown().isEmpty()) << client.dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(client.state.setup.ClientSettings[ClientLine::DataFolder], data);
    ASSERT_TRUE(back.join());
}
