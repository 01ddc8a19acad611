/*
 * Checks a folder path before any file in it is used and turns the result into Japanese messages
 * for the user. CheckFolder tests the path in a fixed order and keeps only the first problem
 * found, which reason() then puts into words. DataFolderProblemMessage adds a second stage: only
 * once the folder itself passes does it look for data files that are symbolic links.
 * ClientFolderProblemMessage uses the folder check alone, and both build their lines joined by
 * '\r', each indented with a full-width space.
 */
#include "core/storage/folder_check.h"

#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first character of `text` that cp932 cannot hold, or nothing.
QString firstUnencodable(const QString& text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A surrogate pair is tested as one character; a high surrogate with nothing after it is
        // tested alone.
        const qsizetype length = text[k].isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(k, length);
        // A round trip through cp932 gives back a different string for any character the code page
        // lacks, so that character is returned.
        if (Cp932::decode(Cp932::encode(character)) != character)
            return character;
        // Together with the loop's own step, this moves past both halves of a surrogate pair.
        k += length - 1;
    }
    return QString();
}

} // namespace

QString FolderCheck::reason() const
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::NotSet:
        return QStringLiteral("フォルダーが設定されていません。");
    case Problem::NotAbsolute:
        return QStringLiteral("フォルダーがドライブやルートからの位置で設定されていません。");
    case Problem::Missing:
        return QStringLiteral("フォルダーが見つかりません。");
    case Problem::NotAFolder:
        return QStringLiteral("フォルダーではありません。");
    case Problem::NotReadable:
        return QStringLiteral("フォルダーを読み取る権限がありません。");
    case Problem::NotWritable:
        return QStringLiteral("フォルダーに書き込む権限がありません。");
    case Problem::NotCp932:
        return QStringLiteral("フォルダー名に使えない文字「%1」があります。").arg(character);
    }
    return QString();
}

FolderCheck CheckFolder(const QString& folder, bool forWriting)
{
    FolderCheck check;
    check.folder = folder;
    QFileInfo info(folder);
    // A folder a file server misses for a moment is looked at again.
    if (!folder.trimmed().isEmpty() && !QDir::isRelativePath(folder) && !info.exists() && !IsReallyMissing(folder))
        info.refresh();
    // The order decides what the user is told. Because the cp932 test comes before the existence
    // test, a name that cannot be stored is reported as such even when the folder is also missing.
    if (folder.trimmed().isEmpty())
        check.problem = FolderCheck::Problem::NotSet;
    else if (QDir::isRelativePath(folder))
        check.problem = FolderCheck::Problem::NotAbsolute;
    else if (!(check.character = firstUnencodable(folder)).isEmpty())
        check.problem = FolderCheck::Problem::NotCp932;
    else if (!info.exists())
        check.problem = FolderCheck::Problem::Missing;
    else if (!info.isDir())
        check.problem = FolderCheck::Problem::NotAFolder;
    else if (!info.isReadable() || !info.isExecutable())
        check.problem = FolderCheck::Problem::NotReadable;
    else if (forWriting && !info.isWritable())
        check.problem = FolderCheck::Problem::NotWritable;
    return check;
}

QStringList LinkedDataFiles(const ClientSetup& setup)
{
    QStringList paths = {setup.DataFolder + DataFileName::Ledger, setup.DataFolder + DataFileName::ItemNumbers,
                         setup.DataFolder + DataFileName::ChangeLog, setup.DataFolder + DataFileName::LedgerLock,
                         SharedSettingsPath(setup)};
    // Both bounds are included.
    for (int list = VocabularyTable::FirstUsedList; list <= VocabularyTable::LastUsedList; ++list)
        paths.append(VocabularyPath(setup, list));
    QStringList linked;
    for (const QString& path : std::as_const(paths))
        if (QFileInfo(path).isSymLink())
            linked.append(path);
    return linked;
}

QString DataFolderProblemMessage(const ClientSetup& setup, bool forWriting)
{
    const FolderCheck check = CheckFolder(setup.DataFolder, forWriting);
    // The folder's own problem takes precedence, and links are looked for only in a usable folder.
    if (!check.ok()) {
        return QStringLiteral("　データフォルダーが使用できません。") + u'\r' + QStringLiteral("　") + check.reason() + u'\r'
            + QStringLiteral("　") + (setup.DataFolder.isEmpty() ? QStringLiteral("（未設定）") : setup.DataFolder) + u'\r'
            + QStringLiteral("　初期設定でデータフォルダーを設定してください。");
    }
    const QStringList linked = LinkedDataFiles(setup);
    if (linked.isEmpty())
        return QString();
    QString text = QStringLiteral("　データフォルダーのファイルがシンボリックリンクのため使用できません。");
    for (const QString& path : linked)
        text += u'\r' + QStringLiteral("　") + path;
    return text + u'\r' + QStringLiteral("　リンクを実際のファイルに置き換えてください。");
}

QString ClientFolderProblemMessage(const QString& clientFolder)
{
    const FolderCheck check = CheckFolder(clientFolder, false);
    if (check.ok())
        return QString();
    return QStringLiteral("　クライアントフォルダーが使用できません。") + u'\r' + QStringLiteral("　") + check.reason() + u'\r'
        + QStringLiteral("　") + clientFolder;
}
