// tev-cli starts with only what its ledger commands need: the workbook, label and mail libraries
// are loaded by its companion tev-cli-full alone, to which tev-cli hands those commands.
#include "cli_process_helper.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The shared libraries the dynamic loader opens for `program ARGS` (glibc's LD_DEBUG=files).
QStringList LoadedLibraries(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With LD_DEBUG=files, glibc's loader reports each library it opens on standard error.
    env.insert(u"LD_DEBUG"_s, u"files"_s);
    process.setProcessEnvironment(env);
    process.start(program, args);
    // A run that does not finish yields an empty list, which the test's ASSERT_FALSE reports as
    // "no loader report".
    if (!process.waitForFinished(60000))
        return {};
    QStringList libraries;
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n')) {
        const qsizetype at = line.indexOf(u"file="_s);
        // The text from "file=" up to the next space is the library name; 5 is the length of
        // "file=".
        if (at >= 0)
            libraries.append(line.mid(at + 5).section(u' ', 0, 0));
    }
    return libraries;
}

TEST(CompanionCliTest, TheLedgerCommandsLoadNeitherWorkbookNorDrawingNorMailLibraries)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"client"_s) + u'/';
    PrepareCliClientFolder(folder, u"2023/04"_s);
    for (const QStringList& args : {QStringList{u"info"_s}, QStringList{u"filter"_s, u"2=ボルト"_s}}) {
        const QStringList loaded = LoadedLibraries(QStringLiteral(TEV_BIN_DIR "/tev-cli"),
                                                   QStringList{u"--client-folder"_s, folder} + args);
        ASSERT_FALSE(loaded.isEmpty()) << "no loader report";
        // Checking that libQt6Core appears shows that the report was read, so an absent heavy
        // library means something.
        EXPECT_FALSE(loaded.filter(u"libQt6Core"_s).isEmpty()) << loaded.join(u' ').toStdString();
        for (const QString& heavy : {u"libQt6Gui"_s, u"libQt6Widgets"_s, u"libzint"_s, u"libcurl"_s, u"libzip"_s,
                                     u"libcrypto"_s, u"libexpat"_s, u"libpugixml"_s, u"libfreexl"_s})
            EXPECT_TRUE(loaded.filter(heavy).isEmpty()) << args.join(u' ').toStdString() << " loads " << heavy.toStdString();
    }
}

TEST(CompanionCliTest, ACommandOfTheCompanionIsRefusedClearlyWhenItIsMissing)
{
    // tev-cli alone in a folder: the ledger commands and the usage work, the companion's refuse.
    QTemporaryDir dir;
    const QString program = dir.filePath(u"tev-cli"_s);
    // A copy of tev-cli alone in a temporary folder, with no companion next to it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEV_BIN_DIR "/tev-cli"), program));
    QProcess help;
    help.start(program, {u"--help"_s});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    // Help still lists the companion's commands, such as labels, even when the companion is
    // absent.
    EXPECT_TRUE(help.readAllStandardOutput().contains("labels"));

    const QString client = dir.filePath(u"client"_s) + u'/';
    PrepareCliClientFolder(client, u"2023/04"_s);
    for (const QString& command : {u"labels"_s, u"export-ledger"_s, u"mail-ledger"_s, u"import-items"_s}) {
        QProcess process;
        process.start(program, {u"--client-folder"_s, client, command});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1) << command.toStdString();
        // The message names the companion's path beside the copied binary, which shows it is
        // looked for in the same folder.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
                  u"tev-cli "_s + command + u": the program that runs this command cannot be started: "_s
                      + dir.filePath(u"tev-cli-full"_s) + u": missing or not executable\n"_s);
    }
}

} // namespace
