// tev-cli: the inventory ledger from the command line, for scripts, scheduled jobs and checks.
// It works on the same client and data folders as the desktop program, through the same core.
#include "cli/application.h"
#include "cli/command.h"
#include "cli/console_output.h"

// Global options come first, then the command name; whatever follows the name goes to the command
// as its arguments.
int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tev-inventory"));

    QStringList args = QCoreApplication::arguments().mid(1);
    QString clientFolder;
    QString passwordFile;
    // The loop stops at the first argument without "--", so options after the command name are the
    // command's own. --help here prints the usage and ends at once.
    while (!args.isEmpty() && args.front().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--help")) {
            PrintOut(UsageText());
            return ExitSuccess;
        }
        // Both "--client-folder=X" and "--client-folder X" work; the name is the part before any
        // '='.
        const QString name = option.section(u'=', 0, 0);
        QString* value = name == QStringLiteral("--client-folder") ? &clientFolder
            : name == QStringLiteral("--password-file")            ? &passwordFile
                                                                   : nullptr;
        if (!value) {
            PrintError(QStringLiteral("tev-cli: unknown option %1\n\n").arg(option) + UsageText());
            return ExitUsage;
        }
        // Without '=' the next argument is taken whatever it is: "--client-folder --help" sets the
        // folder to "--help".
        if (option.contains(u'='))
            *value = option.mid(option.indexOf(u'=') + 1);
        else if (!args.isEmpty())
            *value = args.takeFirst();
        else
            value->clear();
        // "--password-file=" or an option given last with no value is a usage error.
        if (value->isEmpty()) {
            const QString what = value == &clientFolder ? QStringLiteral("a folder") : QStringLiteral("a file");
            PrintError(QStringLiteral("tev-cli: %1 needs %2\n\n").arg(name, what) + UsageText());
            return ExitUsage;
        }
    }
    if (args.isEmpty()) {
        PrintError(QStringLiteral("tev-cli: no command given\n\n") + UsageText());
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    // "help" as the command does the same as --help.
    if (name == QStringLiteral("help")) {
        PrintOut(UsageText());
        return ExitSuccess;
    }
    const Command* command = FindCommand(name);
    if (!command) {
        PrintError(QStringLiteral("tev-cli: unknown command %1\n\n").arg(name) + UsageText());
        return ExitUsage;
    }
    Invocation invocation(clientFolder, name, args);
    invocation.setPasswordFile(passwordFile);
    invocation.setCommandLine(argc, argv);
    return command->run(invocation);
}
