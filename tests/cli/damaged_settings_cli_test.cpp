// tev-cli on damaged shared settings "Ma在庫品基礎.dat": every command that writes them refuses
// with what is wrong and leaves them as they are; verify names the damage until repair keeps a
// dated copy and writes back what can be read.
#include "cli_process_helper.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Fixtures = QStringLiteral(TEV_TEST_DATA_DIR "/workbook/");

class DamagedSettingsCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = m_dir.filePath(u"client"_s) + u'/';
        importFolder = m_dir.filePath(u"inp"_s) + u'/';
        QDir().mkpath(importFolder);
        PrepareCliClientFolder(folder, u"2026/04"_s);
        QStringList shared(50);
        // Five list counts of 1, so FirstListCount can be checked after each repair.
        for (int line = SharedLine::FirstListCount; line < SharedLine::FirstListCount + 5; ++line)
            shared[line - 1] = u"1"_s;
        shared[SharedLine::StartMonth - 1] = u"2026/04"_s;
        shared[SharedLine::ImportFolder - 1] = importFolder;
        shared[SharedLine::FirstCaption - 1] = u"品番"_s;
        shared[SharedLine::Decimals - 1] = u"1"_s;
        TempClient::writeSettings(settingsPath(), shared);
        // The sound bytes are kept so that the file can be restored after each damage.
        sound = TempClient::readBytes(settingsPath());
        WriteTestLedger(folder + DataFileName::Ledger, 4);
        ASSERT_TRUE(QFile::copy(Fixtures + u"Mb在庫品INP.xlsx"_s, importFolder + u"Mb在庫品INP.xlsx"_s));
        ASSERT_TRUE(QFile::copy(Fixtures + u"Mb在庫品項目INP.xlsx"_s, importFolder + u"Mb在庫品項目INP.xlsx"_s));
    }
    QString settingsPath() const { return folder + SettingsFileName::Shared; }
    CliRun run(const QStringList& args) { return RunCliIn(folder, args); }

    QTemporaryDir m_dir;
    QString folder;
    QString importFolder;
    QByteArray sound;
};

} // namespace

TEST_F(DamagedSettingsCliTest, EveryWriterRefusesTheDamagedFileUntilRepairWritesBackWhatCanBeRead)
{
    struct Damage {
        const char* name;
        QByteArray bytes;
        QString detail;
    };
    QList<QByteArray> lines = sound.split('\n');
    // Splitting on '\n' leaves an empty piece after the final line end, which is dropped here.
    lines.removeLast();
    QList<QByteArray> withoutQuotes = lines;
    // The \r is kept, so the only fault on this line is the missing quotes.
    withoutQuotes[SharedLine::StartMonth - 1] = "2026/04\r";
    QList<QByteArray> notCp932 = lines;
    // The first caption line becomes a quoted value whose bytes the expected detail reports as
    // unreadable in cp932.
    notCp932[SharedLine::FirstCaption - 1] = "\"\x81\x7f\"\r";
    const Damage damages[] = {
        {"cut after line 5", lines.mid(0, 5).join('\n') + '\n', u"50 行あるはずが 5 行あります。"_s},
        {"LF-only line ends", QByteArray(sound).replace("\r\n", "\n"), u"1 行目の行末が CR LF ではありません。"_s},
        {"a line without its quotes", withoutQuotes.join('\n') + '\n',
         u"9 行目が二重引用符で囲まれた 1 つの値ではありません。"_s},
        {"bytes that are not cp932", notCp932.join('\n') + '\n', u"14 行目に cp932 で読めない文字があります。"_s},
    };
    // The workbooks named: a file cut short has lost the import folder too.
    const QList<QStringList> writers = {{u"import-items"_s, importFolder + u"Mb在庫品INP.xlsx"_s},
                                        {u"import-vocab"_s, importFolder + u"Mb在庫品項目INP.xlsx"_s},
                                        {u"rollover"_s, u"2027/04"_s}};
    // Ledger bytes taken before any run, to show that a refused writer leaves the ledger alone
    // too.
    const QByteArray ledger = TempClient::readBytes(folder + DataFileName::Ledger);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempClient::writeBytes(settingsPath(), damage.bytes);
        for (const QStringList& args : writers) {
            const CliRun result = run(args);
            EXPECT_EQ(result.exitCode, 1) << args.join(u' ').toStdString();
            EXPECT_TRUE(result.err.contains(u"設定ファイル Ma在庫品基礎.dat が壊れているため、書き込みをしませんでした。"_s))
                << args.join(u' ').toStdString() << ": " << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(damage.detail)) << result.err.toStdString();
            // The damaged file is still there byte for byte after each refusal.
            EXPECT_EQ(TempClient::readBytes(settingsPath()), damage.bytes);
            EXPECT_EQ(TempClient::readBytes(folder + DataFileName::Ledger), ledger);
        }
        const CliRun verify = run({u"verify"_s});
        EXPECT_EQ(verify.exitCode, 1);
        EXPECT_TRUE(verify.out.contains(u"shared settings: "_s)) << verify.out.toStdString();

        // The output folder is emptied so that exactly one damaged copy, from this round's repair,
        // is found.
        QDir(folder + DataFileName::OutputFolder).removeRecursively();
        const CliRun repaired = run({u"repair"_s});
        ASSERT_EQ(repaired.exitCode, 0) << repaired.err.toStdString();
        EXPECT_TRUE(repaired.out.contains(u"設定ファイル Ma在庫品基礎.dat を修復しました。"_s)) << repaired.out.toStdString();
        const QStringList copies =
            QDir(folder + DataFileName::OutputFolder).entryList({u"Ma在庫品基礎_破損_????????_??????.dat"_s});
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(TempClient::readBytes(folder + DataFileName::OutputFolder + u'/' + copies[0]), damage.bytes);
        EXPECT_EQ(run({u"verify"_s}).out.trimmed(), u"ok"_s);

        SettingsLines after;
        ASSERT_TRUE(ReadSettingsFile(settingsPath(), after));
        EXPECT_EQ(after[SharedLine::FirstListCount], u"1"_s); // read in every case
        if (&damage == &damages[0]) {
            EXPECT_TRUE(repaired.out.contains(u"21 行目（数量の小数点）: ありません。既定の値「」を書きました。"_s));
            EXPECT_TRUE(repaired.out.contains(u"10 行目（インポート元のフォルダー）: ありません。"_s));
        } else {
            EXPECT_EQ(after[SharedLine::StartMonth], u"2026/04"_s);
            EXPECT_EQ(after[SharedLine::Decimals], u"1"_s);
        }
        // The sound file goes back before the next damage is written.
        TempClient::writeBytes(settingsPath(), sound);
    }
    // Sound settings: the writers write.
    const CliRun imported = run({u"import-items"_s});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(run({u"import-vocab"_s}).exitCode, 0);
}
