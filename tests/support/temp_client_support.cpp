/*
 * Sets up temporary client and data folders for tests, with an AppState whose setup points at
 * them, and adds helpers that write settings files and raw bytes, read files back, fill a ledger
 * file with numbered records, stand in a second PC on the same folders, and start a client program
 * without the test's TEV_CLIENT_FOLDER. OtherPc copies its folders and settings from a given state
 * and then rereads the shared settings file.
 */
#include "support/temp_client_support.h"

#include "core/storage/item_record.h"
#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_files.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

TempClient::TempClient(bool separateDataFolder)
{
    m_clientFolder = m_dir.path() + QStringLiteral("/client/");
    m_dataFolder = separateDataFolder ? m_dir.path() + QStringLiteral("/data/") : m_clientFolder;
    QDir().mkpath(m_clientFolder);
    QDir().mkpath(m_dataFolder);
    state.setup.ClientFolder = m_clientFolder;
    state.setup.DataFolder = m_dataFolder;
    state.setup.ClientSettings[1] = m_dataFolder;
    state.setup.ClientSettings[2] = m_dataFolder;
    // Ending the program only counts the request, so tests can check how often it was asked for
    // while the process keeps running.
    state.endProgram = [this] { ++endRequests; };
}

void TempClient::writeSettings(const QString& path, const QStringList& values)
{
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines.append(JoinQuotedLine({values.value(i)}));
    // A failed write only warns; the test then fails on its own checks.
    if (const IoResult written = WriteTextLines(path, lines); !written)
        qWarning("TempClient::writeSettings: %s cannot be written: %s", qPrintable(path), qPrintable(written.detail));
}

void TempClient::writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray TempClient::readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteTestLedger(const QString& path, int count)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray all;
    // Reserving count × record length lets the loop append without regrowing; count 3 gives
    // records numbered A1, A2, A3, each exactly ItemRecord::Length bytes, written in one call.
    all.reserve(static_cast<qsizetype>(count) * ItemRecord::Length);
    ItemRecord record;
    for (int n = 1; n <= count; ++n) {
        record.clear();
        record.setText(ItemField::Number, QStringLiteral("A") + QString::number(n));
        all.append(record.data(), ItemRecord::Length);
    }
    file.write(all);
}

OtherPc::OtherPc(const AppState& like, const QString& pcName)
{
    state.setup.ClientFolder = like.setup.ClientFolder;
    state.setup.DataFolder = like.setup.DataFolder;
    state.setup.ClientSettings = like.setup.ClientSettings;
    state.setup.SharedSettings = like.setup.SharedSettings;
    state.setup.PcName = pcName;
    state.endProgram = [] {};
    // Reading after the copy lets the file's current contents replace the values copied from
    // `like`.
    ReadSharedSettings(state.setup);
}

std::unique_ptr<QProcess> StartClientProcess(const QString& program, const QStringList& args)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only this variable is dropped from a copy of the system environment, so the child finds its
    // client folder as it would outside the tests.
    env.remove(QStringLiteral("TEV_CLIENT_FOLDER"));
    process->setProcessEnvironment(env);
    // Merged channels let the caller read errors and output together from one stream; the process
    // is returned started but not waited for.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, args);
    return process;
}
