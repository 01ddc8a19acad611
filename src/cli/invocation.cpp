/*
 * Holds one command's name, arguments and global options, and builds the shared AppState on first
 * need. startUp takes the client folder from the option, else from TEV_CLIENT_FOLDER, prepares it,
 * runs the startup sequence, and then, by the Access asked for, checks the data folder, the
 * view-only flag and the login password. dataUsable and ledgerOpens are the checks that commands
 * call, and printMessage is how each refusal reaches stderr.
 */
#include "cli/command.h"

#include "cli/console_output.h"
#include "cli/login_password_prompt.h"
#include "core/menu/startup.h"
#include "core/storage/app_state.h"
#include "core/storage/client_folder.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/folder_check.h"
#include "core/storage/ledger_check.h"
#include "core/storage/ledger_file.h"
#include "core/storage/settings_lines.h"
#include "core/storage/shared_checks.h"

#include <QCoreApplication>
#include <QDate>

Invocation::Invocation(QString clientFolderOption, QString commandName, QStringList args)
    : m_clientFolderOption(std::move(clientFolderOption)), m_commandName(std::move(commandName)),
      m_args(std::move(args))
{
}

Invocation::~Invocation() = default;

int Invocation::usageError(const QString& message) const
{
    PrintError(QStringLiteral("tev-cli %1: %2\n\n").arg(m_commandName, message) + UsageText());
    return ExitUsage;
}

AppState* Invocation::startUp(Access access)
{
    // Once a state is built it is returned as it is, so a later call with another Access does not
    // run the checks again.
    if (m_state)
        return m_state.get();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString requested = m_clientFolderOption.isEmpty() ? qEnvironmentVariable("TEV_CLIENT_FOLDER")
                                                              : m_clientFolderOption;
    const QString clientFolder = ResolveClientFolder(requested, programFolder);
    // The client settings keep the folder's name in cp932: a name it cannot hold would be stored
    // as "?" and leave this client pointing nowhere.
    if (const QString problem = ClientFolderProblemMessage(clientFolder); !problem.isEmpty()
        && CheckFolder(clientFolder, false).problem != FolderCheck::Problem::Missing) {
        printMessage(problem);
        return nullptr;
    }
    const IoResult seeded = SeedClientFolder(clientFolder, FindResourcesFolder(programFolder), QDate::currentDate());
    if (!seeded) {
        PrintError(QStringLiteral("tev-cli: the client folder cannot be prepared: %1: %2\n")
                       .arg(seeded.path, DescribeFileError(ClassifyFileError(seeded.errorCode, seeded.path))));
        return nullptr;
    }
    auto state = std::make_unique<AppState>();
    state->setup.ClientFolder = clientFolder;
    state->ChangeOrigin = QStringLiteral("tev-cli ") + m_commandName;
    // A stop request (the stop-all check) ends the command; the caller sees programEnded.
    state->endProgram = [] {};
    RunStartupSequence(m_dialogs, *state);
    // Inspect skips every data folder check; Read checks without the write tests; Change and Probe
    // check for writing, view-only included.
    if (access != Access::Inspect && !dataUsable(*state, access))
        return nullptr;
    // Only Change asks for the login password; Probe does not.
    if (access == Access::Change) {
        if (const QString refusal = LoginPasswordRefusal(state->setup, m_passwordFile); !refusal.isEmpty()) {
            printMessage(refusal);
            return nullptr;
        }
    }
    // The state is kept only on success, so a failed startUp leaves nothing cached and a later
    // call starts over.
    m_state = std::move(state);
    return m_state.get();
}

bool Invocation::dataUsable(const AppState& state, Access access) const
{
    const bool writes = access == Access::Change || access == Access::Probe;
    if (const QString message = DataFolderProblemMessage(state.setup, writes); !message.isEmpty()) {
        printMessage(message);
        // An unset or relative folder usually means the client settings could not be read: say why.
        const FolderCheck::Problem problem = CheckFolder(state.setup.DataFolder, false).problem;
        if (problem == FolderCheck::Problem::NotSet || problem == FolderCheck::Problem::NotAbsolute) {
            for (const QString& line : CheckSettingsFile(state.setup.ClientFolder + SettingsFileName::Client,
                                                         QStringLiteral("client settings")))
                PrintError(line + u'\n');
        }
        return false;
    }
    if (writes && ReadFlag(state.setup.ClientSettings[ClientLine::ViewOnly])) {
        printMessage(ViewOnlyRefusalMessage());
        return false;
    }
    return true;
}

bool Invocation::ledgerOpens(AppState& state) const
{
    // The closer shuts the ledger on return, so this only proves it opens; a command that reads
    // records opens it again.
    LedgerCloser closer(state.ledger);
    if (const IoResult opened = OpenLedger(state); !opened) {
        printMessage(LedgerOpenFailureMessage(opened));
        return false;
    }
    return true;
}

void Invocation::printMessage(const QString& message) const
{
    QString lines;
    // Each non-empty line is trimmed and only the first carries the prefix: "a\n  b\n" under info
    // prints "tev-cli info: a" and then "b".
    for (const QString& line : ConsoleDialogs::consoleText(message).split(u'\n', Qt::SkipEmptyParts))
        lines += line.trimmed() + u'\n';
    PrintError(QStringLiteral("tev-cli %1: ").arg(m_commandName) + lines);
}
