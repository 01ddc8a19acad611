#include "core/storage/settings_files.h"

#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/folder_check.h"
#include "core/storage/paths.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_damage.h"

namespace {

QString clientSettingsPath(const ClientSetup& setup)
{
    return setup.ClientFolder + SettingsFileName::Client;
}

} // namespace

bool ReadSettingsLines(const QStringList& text, SettingsLines& lines)
{
    for (int i = 1; i <= SettingsLineCount; ++i) {
        if (i - 1 >= text.size())
            return false;
        const QStringList values = SplitQuotedLine(text.at(i - 1));
        lines[i] = values.value(0);
    }
    return true;
}

bool ReadSettingsFile(const QString& path, SettingsLines& lines)
{
    const auto text = ReadTextLines(path);
    return text && ReadSettingsLines(*text, lines);
}

IoResult WriteSettingsFile(const QString& path, const SettingsLines& lines)
{
    QStringList text;
    text.reserve(SettingsLineCount);
    for (int i = 1; i <= SettingsLineCount; ++i)
        text.append(JoinQuotedLine({lines[i]}));
    return WriteTextLines(path, text);
}

QString NormaliseFolder(const QString& path)
{
    if (path.size() < 2)
        return path;
    qsizetype end = path.size();
    while (end > 0 && isPathSeparator(path[end - 1]))
        --end;
    return path.left(end) + PathSeparator;
}

bool SharedSettingsInClientFolder(const ClientSetup& setup)
{
    return setup.ClientSettings[ClientLine::DataFolder] == setup.ClientFolder;
}

QString SharedSettingsPath(const ClientSetup& setup)
{
    const QString folder = SharedSettingsInClientFolder(setup) ? setup.ClientFolder : setup.DataFolder;
    return folder + SettingsFileName::Shared;
}

bool ReadClientSettings(ClientSetup& setup)
{
    return ReadSettingsFile(clientSettingsPath(setup), setup.ClientSettings);
}

IoResult WriteClientSettings(ClientSetup& setup)
{
    for (int i = 1; i <= SettingsLineCount; ++i)
        setup.ClientSettings[i] = setup.ClientSettings[i].trimmed();
    return WriteSettingsFile(clientSettingsPath(setup), setup.ClientSettings);
}

bool ReadSharedSettings(ClientSetup& setup)
{
    return ReadSettingsFile(SharedSettingsPath(setup), setup.SharedSettings);
}

bool ReadSharedSettingsOrRecover(Dialogs& dialogs, AppState& state)
{
    if (ReadSharedSettings(state.setup))
        return true;
    if (SharedSettingsInClientFolder(state.setup) || state.suppressRecovery)
        return false;
    // A read a file server failed for a moment does not make the data folder wrong: once the folder
    // shows (the look at it waits such a moment out) the file is read again.
    if (CheckFolder(state.setup.DataFolder, false).ok() && ReadSharedSettings(state.setup))
        return true;
    // A file that is there but damaged (cut short) says nothing about the folder: it is repaired
    // where it is, not left for the client folder.
    if (IsSettingsDamage(CheckSettingsFileSound(SharedSettingsPath(state.setup))))
        return false;
    RecoverDataFolder(dialogs, state);
    return false;
}

SettingsLines SharedSettingsInFile(const ClientSetup& setup)
{
    SettingsLines lines = setup.SharedSettings;
    ReadSettingsFile(SharedSettingsPath(setup), lines);
    return lines;
}

QString SharedSettingsLineInFile(const ClientSetup& setup, int line)
{
    return FieldText(SharedSettingsInFile(setup)[size_t(line)]);
}

IoResult WriteSharedSettings(ClientSetup& setup)
{
    for (int i = 1; i <= SettingsLineCount; ++i)
        setup.SharedSettings[i] = FieldText(setup.SharedSettings[i]);
    const QString path = SharedSettingsPath(setup);
    if (const IoResult sound = CheckSettingsFileSound(path); !sound)
        return sound;
    return WriteSettingsFile(path, setup.SharedSettings);
}

bool RecoverDataFolder(Dialogs& dialogs, AppState& state)
{
    const QString text = joinLines({state.setup.DataFolder,
                                    QStringLiteral(" データフォルダー位置がおかしいです。"),
                                    QStringLiteral(" 一旦クライアントフォルダー設定に戻します。")});
    if (dialogs.ask(QStringLiteral("登録確認"), text) != Dialogs::Answer::Yes)
        return false;
    state.setup.ClientSettings[ClientLine::TransferPending] = QStringLiteral("0");
    state.setup.ClientSettings[ClientLine::DataFolder] = state.setup.ClientFolder;
    state.setup.ClientSettings[ClientLine::PreviousDataFolder] = state.setup.ClientFolder;
    // This run works in the client folder either way; a setting that could not be saved is asked
    // about again at the next start.
    if (const IoResult written = WriteClientSettings(state.setup); !written)
        dialogs.inform(QStringLiteral("異常確認"),
                       joinLines({QStringLiteral(" クライアント設定を保存できませんでした。"), FileFailureLines(written)}));
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    state.EditPending = false;
    // Now from the client folder, which cannot recurse into recovery; a file missing there leaves
    // the lines empty, as the start-up's own checks then tell.
    (void)ReadSharedSettings(state.setup);
    state.tables.ItemTableLoaded = false;
    return true;
}
