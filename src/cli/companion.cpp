/*
 * Finds the companion program in the running program's own folder and runs the current command
 * line in it. On Unix-like systems execv replaces this process with the companion, so the
 * companion's output and exit status become the command's. Elsewhere the companion runs as a child
 * through QProcess::execute, and its status is returned. If the companion cannot be started, the
 * reason is printed through the invocation and the result is ExitFailed.
 */
#include "cli/companion.h"

#include "cli/command.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <QProcess>
#endif

QString CompanionPath()
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tev-cli-full") + suffix;
}

int RunInCompanion(const Invocation& invocation)
{
    const QString path = CompanionPath();
    const auto refused = [&invocation, &path](const QString& reason) {
        invocation.printMessage(
            QStringLiteral("the program that runs this command cannot be started: %1: %2").arg(path, reason));
        return int(ExitFailed);
    };
    // This check runs before execv or execute, so a missing file gets a plain reason instead of an
    // errno text.
    if (!QFileInfo(path).isExecutable())
        return refused(QStringLiteral("missing or not executable"));
#ifdef Q_OS_UNIX
    const QByteArray program = QFile::encodeName(path);
    std::vector<char*> argv;
    // argv[0] is the companion's own path, followed by the invocation's arguments from index 1
    // unchanged; execv needs the closing nullptr.
    argv.push_back(const_cast<char*>(program.constData()));
    for (int i = 1; i < invocation.argc(); ++i)
        argv.push_back(invocation.argv()[i]);
    argv.push_back(nullptr);
    // Output still held in the stdio buffers would be lost once execv replaces the process image.
    fflush(stdout);
    fflush(stderr);
    execv(program.constData(), argv.data());
    // execv returns only when it fails, and errno then holds the reason.
    return refused(QString::fromLocal8Bit(std::strerror(errno)));
#else
    QStringList args = QCoreApplication::arguments().mid(1);
    const int status = QProcess::execute(path, args);
    if (status < 0)
        return refused(status == -2 ? QStringLiteral("cannot be started") : QStringLiteral("crashed"));
    return status;
#endif
}
