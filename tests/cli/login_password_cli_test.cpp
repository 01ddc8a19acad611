// tev-cli with the data folder's login password switched on: the commands that change data go on
// only with the password (typed at a terminal without echo, or from --password-file), the
// commands that read need none.
#include "cli_process_helper.h"
#include "core/menu/login_password.h"
#include "core/storage/app_state.h"
#include "core/storage/paths.h"
#include "core/storage/settings_lines.h"
#include "support/temp_client_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString Password = u"在庫pass 7"_s;

// tev-cli on a terminal of its own (a pseudo-terminal): `typed` and Enter are typed at the
// password prompt. Everything the terminal shows comes back in `out`.
CliRun RunCliOnTerminal(const QStringList& args, const QString& typed)
{
    // execv does no PATH search, so argv[0] must be the binary's full path. The std::string copies
    // must stay alive until the exec, because argv points into them.
    std::vector<std::string> strings{TEV_BIN_DIR "/tev-cli"};
    for (const QString& arg : args)
        strings.push_back(arg.toStdString());
    // The char pointers point into `strings`, so `strings` must not change after this loop. execv
    // needs the trailing nullptr to find the end of the list.
    std::vector<char*> argv;
    for (std::string& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    CliRun run;
    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its controlling terminal and standard
    // streams, so the tool finds a terminal and asks for the password. The parent gets the other
    // side in `terminal`. If the fork fails, `run` keeps its default values.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        // With this variable unset, only the --client-folder argument names the folder, and
        // nothing inherited from the test's environment plays a part.
        unsetenv("TEV_CLIENT_FOLDER");
        execv(argv[0], argv.data());
        // This line is reached only when execv fails. _exit leaves the forked copy's exit handlers
        // and buffered streams alone, and 127 is the usual "could not run" status.
        _exit(127);
    }
    QByteArray shown;
    bool answered = false;
    // The loop collects everything the terminal shows, messages and errors alike, because all of
    // the child's streams share the terminal. It ends when the terminal reports an end or an
    // error, or when 30 seconds pass with no output.
    for (;;) {
        pollfd watch{terminal, POLLIN, 0};
        if (poll(&watch, 1, 30000) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO once the child has ended
        shown.append(buffer, got);
        // The answer waits until the prompt appears, so the tool is already reading the password
        // when the line arrives. `answered` keeps a later prompt from getting a second answer.
        if (!answered && shown.contains("ログインパスワード: ")) {
            // The line ends in '\n', which completes a line read on a terminal in its usual line
            // mode.
            const QByteArray line = typed.toUtf8() + '\n';
            if (write(terminal, line.constData(), size_t(line.size())) != line.size())
                break;
            answered = true;
        }
    }
    close(terminal);
    // A tool that hangs at the prompt is ended after a while (it is this test's own child).
    int status = 0;
    pid_t ended = 0;
    // This waits at most 100 × 100 ms = 10 s for the child without blocking. WNOHANG makes waitpid
    // return 0 while the child is still running.
    for (int wait = 0; wait < 100 && ended == 0; ++wait) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            usleep(100000);
    }
    // A child still running is killed and then reaped by a blocking waitpid. `exitCode` keeps its
    // default value, so a hang fails every exit-code check.
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (ended == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    // `out` holds the prompt, the messages and anything the terminal echoed, so the tests can
    // check that the password itself never appears.
    run.out = QString::fromUtf8(shown);
    return run;
}

// Each test gets a fresh temporary client folder that is also its own data folder. The folder
// holds five generated items and has the login password switched on.
class LoginPasswordCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters because file names are appended to `folder` directly.
        folder = dir.filePath(u"client"_s) + u'/';
        PrepareCliClientFolder(folder, u"2026/04"_s);
        // Items are generated before the password is switched on, so this `generate` needs no
        // password.
        ASSERT_EQ(RunCliIn(folder, {u"generate"_s, u"5"_s}).exitCode, 0);
        ClientSetup setup;
        setup.ClientFolder = folder;
        setup.DataFolder = folder;
        setup.ClientSettings[ClientLine::DataFolder] = folder;
        ASSERT_TRUE(StoreLoginPassword(setup, Password, 1000));
        // This builds 50 empty settings lines, numbered from 1 (hence the -1). The line for
        // LoginPassword is set to "1", which turns on the password check stored just above.
        QStringList shared(50);
        shared[SharedLine::StartMonth - 1] = u"2026/04"_s;
        shared[SharedLine::LoginPassword - 1] = u"1"_s;
        TempClient::writeSettings(folder + SettingsFileName::Shared, shared);
        // Only the path is set here. Each test writes the file's content itself, and until then
        // the file does not exist.
        passwordFile = dir.filePath(u"password.txt"_s);
    }
    QString ledger() const { return folder + DataFileName::Ledger; }
    CliRun run(const QStringList& args) { return RunCliIn(folder, args); }
    CliRun runWithFile(const QString& file, const QStringList& args)
    {
        // The folder is given with --client-folder, followed by --password-file, ahead of the
        // command's own arguments.
        return RunCli(QStringList{u"--client-folder"_s, folder, u"--password-file"_s, file} + args);
    }

    QTemporaryDir dir;
    QString folder;
    QString passwordFile;
};

// Every command in this list changes data. The first test runs each of them three ways, and all
// three must be refused.
const QList<QStringList> PasswordWriters = {
    {u"generate"_s, u"3"_s},
    {u"move"_s, u"G000001"_s, u"--month"_s, u"1"_s, u"--in"_s, u"2"_s},
    {u"sort"_s},
    {u"delete"_s, u"2"_s},
    {u"repair"_s},
    {u"import-items"_s},
};

TEST_F(LoginPasswordCliTest, ChangesWithoutTheRightPasswordAreRefusedAndNothingChanges)
{
    // This snapshot of the ledger's bytes is compared once all 18 refused runs are done. One
    // accepted run would change it.
    const QByteArray before = TempClient::readBytes(ledger());
    TempClient::writeBytes(passwordFile, "wrong\n");
    // This file is never created, so reading the password from it must fail.
    const QString missing = dir.filePath(u"none.txt"_s);
    for (const QStringList& args : PasswordWriters) {
        const std::string what = args.join(u' ').toStdString();
        const CliRun none = run(args); // standard input is no terminal: nobody can type it
        EXPECT_EQ(none.exitCode, 1) << what;
        EXPECT_TRUE(none.err.contains(u"ログインパスワードが必要です。"_s)) << what << ": " << none.err.toStdString();
        EXPECT_TRUE(none.err.contains(u"--password-file"_s)) << what;

        // The first line of the file is "wrong", so the password is read but does not match.
        const CliRun wrong = runWithFile(passwordFile, args);
        EXPECT_EQ(wrong.exitCode, 1) << what;
        EXPECT_TRUE(wrong.err.contains(u"ログインパスワードが違います。"_s)) << what << ": " << wrong.err.toStdString();

        const CliRun unreadable = runWithFile(missing, args);
        EXPECT_EQ(unreadable.exitCode, 1) << what;
        EXPECT_TRUE(unreadable.err.contains(u"ログインパスワードのファイルを読めません: "_s + missing)) << what;
    }
    // No refused command may leave any change in the ledger.
    EXPECT_EQ(TempClient::readBytes(ledger()), before);
}

TEST_F(LoginPasswordCliTest, ThePasswordFileLetsAChangeThroughAndReadersNeedNone)
{
    // The first line counts, with its line end and surrounding spaces left out.
    TempClient::writeBytes(passwordFile, "  " + Password.toUtf8() + "\r\nsecond line\n");
    // The generate run adds two items to the five made in SetUp.
    const CliRun generated = runWithFile(passwordFile, {u"generate"_s, u"2"_s});
    EXPECT_EQ(generated.exitCode, 0) << generated.err.toStdString();
    // `dump` prints one line per item: 5 + 2 = 7, which shows that the change went through.
    EXPECT_EQ(run({u"dump"_s}).outLines().size(), 7);

    const QString exported = dir.filePath(u"ledger.xlsx"_s);
    // These commands run with neither a password file nor a terminal. A demand for the password
    // would make them fail or mention it in `err`.
    for (const QStringList& args : QList<QStringList>{{u"info"_s}, {u"verify"_s}, {u"dump"_s}, {u"filter"_s, u"1=G"_s},
                                                      {u"export-ledger"_s, u"--out"_s, exported}}) {
        const CliRun reader = run(args);
        EXPECT_EQ(reader.exitCode, 0) << args.join(u' ').toStdString() << ": " << reader.err.toStdString();
        EXPECT_FALSE(reader.err.contains(u"ログインパスワード"_s)) << args.join(u' ').toStdString();
    }
    // The export writes its workbook without a password.
    EXPECT_TRUE(QFileInfo::exists(exported));
}

TEST_F(LoginPasswordCliTest, AtATerminalThePasswordIsAskedWithoutEcho)
{
    // The run is typed the right password at the terminal.
    const CliRun right = RunCliOnTerminal({u"--client-folder"_s, folder, u"generate"_s, u"1"_s}, Password);
    EXPECT_EQ(right.exitCode, 0) << right.out.toStdString();
    EXPECT_TRUE(right.out.contains(u"ログインパスワード: "_s)) << right.out.toStdString();
    // The password never shows, so the terminal did not echo what was typed at the prompt.
    EXPECT_FALSE(right.out.contains(Password)) << right.out.toStdString();

    const QByteArray before = TempClient::readBytes(ledger());
    // The answer is wrong this time, so `sort` must be refused, the guess must not be echoed, and
    // the ledger must keep its bytes.
    const CliRun wrong = RunCliOnTerminal({u"--client-folder"_s, folder, u"sort"_s}, u"guess"_s);
    EXPECT_EQ(wrong.exitCode, 1) << wrong.out.toStdString();
    EXPECT_TRUE(wrong.out.contains(u"ログインパスワードが違います。"_s)) << wrong.out.toStdString();
    EXPECT_FALSE(wrong.out.contains(u"guess"_s));
    EXPECT_EQ(TempClient::readBytes(ledger()), before);
}

} // namespace
