// Damaged shared settings "Ma在庫品基礎.dat": every writer refuses them with what is wrong, and the
// repair keeps a dated copy and writes back what can be read, naming what got a default.
#include "core/excel_import/item_import.h"
#include "core/settings/year_rollover.h"
#include "core/storage/client_folder.h"
#include "core/storage/file_error.h"
#include "core/storage/item_record.h"
#include "core/storage/ledger_check.h"
#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/settings_repair.h"
#include "core/storage/shared_settings_change.h"
#include "core/storage/vocabulary.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each damage pairs a function that turns the sound file's bytes into damaged ones with the detail
// text the checker gives for the first fault found.
struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray& sound)> make;
    QString detail; // the first damage in words
};

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    // Splitting text that ends in LF leaves an empty last piece, which is dropped; each kept line
    // still ends in its CR. For example, "a\r\nb\r\n" gives "a\r" and "b\r".
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}

QByteArray withLine(const QByteArray& sound, int lineNo, const QByteArray& line)
{
    QList<QByteArray> lines = linesOf(sound);
    // Line numbers are 1-based, and the CR is added back so only the line's content differs from
    // the sound file.
    lines[lineNo - 1] = line + '\r';
    return lines.join('\n') + '\n';
}

const Damage Damages[] = {
    {"cut after line 5",
     [](const QByteArray& sound) { return linesOf(sound).mid(0, 5).join('\n') + '\n'; },
     u"50 行あるはずが 5 行あります。"_s},
    {"LF-only line ends",
     [](const QByteArray& sound) {
         QByteArray bytes = sound;
         // The copy is needed because replace() changes the array it is called on and the sound
         // bytes are shared by all damages.
         return bytes.replace("\r\n", "\n");
     },
     u"1 行目の行末が CR LF ではありません。"_s},
    {"a line without its quotes",
     [](const QByteArray& sound) { return withLine(sound, SharedLine::StartMonth, "2026/04"); },
     u"9 行目が二重引用符で囲まれた 1 つの値ではありません。"_s},
    {"bytes that are not cp932",
     [](const QByteArray& sound) { return withLine(sound, SharedLine::FirstCaption, "\"\x81\x7f\""); },
     u"14 行目に cp932 で読めない文字があります。"_s},
    {"51 lines", [](const QByteArray& sound) { return sound + "\"\"\r\n"; }, u"50 行あるはずが 51 行あります。"_s},
};

class SettingsDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fifty empty values, one per settings line; the lines named below get values a repair
        // could not guess, so a defaulted line stands out.
        QStringList values(50);
        values[SharedLine::StopAll - 1] = u"0"_s;
        // Five consecutive list-count lines starting at FirstListCount are set to 1.
        for (int line = SharedLine::FirstListCount; line < SharedLine::FirstListCount + 5; ++line)
            values[line - 1] = u"1"_s;
        values[SharedLine::LoginPassword - 1] = u"1"_s;
        values[SharedLine::StartMonth - 1] = u"2026/04"_s;
        values[SharedLine::ImportFolder - 1] = u"/srv/inp/"_s;
        values[SharedLine::FirstCaption - 1] = u"品番"_s;
        values[SharedLine::Decimals - 1] = u"1"_s;
        values[SharedLine::ListSizeLimit - 1] = u"200"_s;
        TempClient::writeSettings(settingsPath(), values);
        // The written bytes are kept as the sound file that every damage is made from and that the
        // last checks restore.
        sound = TempClient::readBytes(settingsPath());
        // The setup is filled from the sound file first, so writers start from a state read from
        // an undamaged file.
        ReadSharedSettings(client.state.setup);
        WriteTestLedger(client.ledgerPath(), 5);
    }
    QString settingsPath() const { return SharedSettingsPath(client.state.setup); }

    TempClient client{true};
    QByteArray sound;
    // A fixed moment, so the repair copy's name is predictable: 2026-04-10 09:30:00 becomes
    // _20260410_093000.
    const QDateTime now{QDate(2026, 4, 10), QTime(9, 30)};
};

} // namespace

TEST_F(SettingsDamageTest, EveryWriterRefusesEachDamageAndWritesNothing)
{
    struct Writer {
        const char* name;
        std::function<IoResult(TempClient&)> write;
    };
    const Writer writers[] = {
        {"a switch", [](TempClient& c) { return ChangeSharedSettings(c.dialogs, c.state.setup, {{SharedLine::Decimals, u"0"_s}}); }},
        {"the whole file", [](TempClient& c) { return WriteSharedSettings(c.state.setup); }},
        {"the word lists", [](TempClient& c) { return StoreVocabularyLists(c.dialogs, c.state); }},
        {"the item import",
         [](TempClient& c) {
             ItemImportPlan plan;
             plan.startMonth = u"2020/05"_s;
             plan.items.resize(2);
             plan.items[0].setText(ItemField::Number, u"N1"_s);
             plan.itemsInWorkbook = 2;
             return ApplyItemImport(c.dialogs, c.state, std::move(plan)).commit.io;
         }},
        {"the year rollover",
         [](TempClient& c) {
             const RolloverResult result = RollOverLedgerYear(c.dialogs, c.state, u"2026/04"_s, u"2027/04"_s,
                                                               QDateTime(QDate(2027, 4, 1), QTime(8, 0)));
             // The rollover returns its own result type; only its I/O part is compared with the
             // other writers.
             return result.ok() ? IoResult::success() : result.io;
         }},
    };
    const QByteArray ledger = TempClient::readBytes(client.ledgerPath());
    for (const Damage& damage : Damages) {
        const QByteArray damaged = damage.make(sound);
        for (const Writer& writer : writers) {
            SCOPED_TRACE(std::string(damage.name) + " / " + writer.name);
            // The damaged bytes are written again before each writer so each one meets the damage
            // on its own.
            TempClient::writeBytes(settingsPath(), damaged);
            const IoResult io = writer.write(client);
            // Every refusal must be EBADMSG with the damage's detail, and the message must name
            // the file, its path and the repair command.
            ASSERT_FALSE(io);
            EXPECT_EQ(io.errorCode, EBADMSG);
            EXPECT_EQ(io.detail, damage.detail);
            const QString message = FileFailureLines(io);
            EXPECT_TRUE(message.contains(u"設定ファイル Ma在庫品基礎.dat が壊れているため、書き込みをしませんでした。"_s))
                << message.toStdString();
            EXPECT_TRUE(message.contains(settingsPath()));
            EXPECT_TRUE(message.contains(u"tev-cli repair"_s));
            // Nothing may have been written anywhere: the settings and ledger keep their bytes,
            // word list 2 is not created and the output folder stays empty.
            EXPECT_EQ(TempClient::readBytes(settingsPath()), damaged);
            EXPECT_EQ(TempClient::readBytes(client.ledgerPath()), ledger);
            EXPECT_FALSE(QFile::exists(VocabularyPath(client.state.setup, 2)));
            EXPECT_TRUE(QDir(client.dataFolder() + DataFileName::OutputFolder).isEmpty());
        }
    }
    // The same writers on the sound file.
    TempClient::writeBytes(settingsPath(), sound);
    // The same writers on the restored file must succeed, so the refusals above came from the
    // damage alone.
    for (const Writer& writer : writers)
        EXPECT_TRUE(writer.write(client)) << writer.name;
}

TEST_F(SettingsDamageTest, RepairKeepsACopyAndWritesBackWhatCanBeRead)
{
    // The word list of line 7 (units) holds three lines: its count is taken from there.
    ASSERT_TRUE(WriteTextLines(VocabularyPath(client.state.setup, 6), {u"\"\",\"個\""_s, u"\"\",\"本\""_s, u"\"\",\"\""_s}));
    struct Expected {
        int line;
        QString value;
    };
    struct Case {
        const Damage& damage;
        QList<Expected> values;     // the lines as written back
        QList<int> defaulted;       // lines named with a default value (the unused ones are counted)
        QString reportLine;         // one line of the report
    };
    // When the start month line is lost, the repair writes the fiscal year start derived from the
    // fixed date.
    const QString fiscalYear = FiscalYearStartMonth(now.date());
    const Case cases[] = {
        {Damages[0],
         {{SharedLine::FirstListCount, u"1"_s}, {SharedLine::FirstListCount + 3, u"1"_s},
          {SharedLine::FirstListCount + 4, u"3"_s}, {SharedLine::LoginPassword, QString()},
          {SharedLine::StartMonth, fiscalYear}, {SharedLine::FirstCaption, u"在庫品No"_s},
          {SharedLine::Decimals, QString()}, {SharedLine::ListSizeLimit, u"100"_s}},
         {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         u"8 行目（起動時のログインパスワード）: ありません。既定の値「」を書きました。"_s},
        {Damages[1],
         {{SharedLine::StartMonth, u"2026/04"_s}, {SharedLine::FirstCaption, u"品番"_s}, {SharedLine::Decimals, u"1"_s}},
         {},
         u"行末を CR LF に直しました。"_s},
        {Damages[2],
         {{SharedLine::StartMonth, u"2026/04"_s}, {SharedLine::LoginPassword, u"1"_s}},
         {},
         u"9 行目（在庫管理開始年月）: 二重引用符で囲まれた 1 つの値ではありません。読み取った値「2026/04」を書きました。"_s},
        {Damages[3],
         {{SharedLine::FirstCaption, u"在庫品No"_s}, {SharedLine::StartMonth, u"2026/04"_s}, {SharedLine::Decimals, u"1"_s}},
         {SharedLine::FirstCaption},
         u"14 行目（一覧の 1 列目の見出し）: cp932 で読めない文字があります。既定の値「在庫品No」を書きました。"_s},
        {Damages[4], {{SharedLine::ListSizeLimit, u"200"_s}}, {}, u"50 行目より後の 1 行を除きました。"_s},
    };
    const QString outputFolder = client.dataFolder() + DataFileName::OutputFolder + u'/';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.name);
        // Every case repairs at the same moment, so its copy gets the same name; clearing the
        // folder first keeps each copy from meeting the last one.
        QDir(outputFolder).removeRecursively();
        const QByteArray damaged = c.damage.make(sound);
        TempClient::writeBytes(settingsPath(), damaged);
        ASSERT_FALSE(CheckSettingsFile(settingsPath(), u"shared settings"_s).isEmpty());

        const SettingsRepairResult result = RepairSharedSettings(client.dialogs, client.state.setup, now);
        ASSERT_TRUE(result.io) << result.io.detail.toStdString();
        EXPECT_TRUE(result.wasDamaged);
        EXPECT_EQ(result.copyPath, outputFolder + u"Ma在庫品基礎_破損_20260410_093000.dat"_s);
        EXPECT_EQ(TempClient::readBytes(result.copyPath), damaged);
        // The repaired file must pass the checker with no faults at all.
        EXPECT_EQ(CheckSettingsFile(settingsPath(), u"shared settings"_s), QStringList());

        SettingsLines file;
        ASSERT_TRUE(ReadSettingsFile(settingsPath(), file));
        // The repair also refreshes the setup in memory, which must equal what was written.
        EXPECT_EQ(client.state.setup.SharedSettings, file);
        for (const Expected& e : c.values)
            EXPECT_EQ(file[size_t(e.line)], e.value) << "line " << e.line;
        EXPECT_EQ(file[SharedLine::ImportFolder], &c.damage == &Damages[0] ? QString() : u"/srv/inp/"_s);
        QList<int> named;
        for (const SettingsRepairResult::Line& line : result.defaulted)
            if (line.lineNo != 2 && line.lineNo <= SharedLine::StopSetBy)
                named.append(line.lineNo);
        EXPECT_EQ(named, c.defaulted);
        // Report lines are separated by CR and each starts with a full-width space, which the
        // expected lines below include.
        const QStringList report = SettingsRepairReport(result).split(u'\r');
        EXPECT_TRUE(report.contains(u"　"_s + c.reportLine)) << SettingsRepairReport(result).toStdString();
        EXPECT_TRUE(report.contains(u"　修復前の設定ファイルの写し: "_s + result.copyPath));
        // Writers work on the repaired file.
        EXPECT_TRUE(ChangeSharedSettings(client.dialogs, client.state.setup, {{SharedLine::StopSetBy, QString()}}));
    }

    // A sound file is left alone.
    QDir(outputFolder).removeRecursively();
    const QByteArray before = TempClient::readBytes(settingsPath());
    // A second repair on a sound file reports it as undamaged, leaves its bytes as they are and
    // creates no output folder.
    const SettingsRepairResult again = RepairSharedSettings(client.dialogs, client.state.setup, now);
    EXPECT_TRUE(again.io);
    EXPECT_FALSE(again.wasDamaged);
    EXPECT_EQ(TempClient::readBytes(settingsPath()), before);
    EXPECT_FALSE(QDir(outputFolder).exists());
    EXPECT_EQ(SettingsRepairReport(again), u"　設定ファイル Ma在庫品基礎.dat に壊れた箇所はありません。修復は不要です。"_s);
}
