/*
 * Keeps the moved mark of a data folder through the folder-mark helpers. Its first value is the
 * new folder, followed by the time and the PC's name, and RefuseWhenMoved turns its presence into
 * EREMCHG.
 */
#include "core/storage/moved_folder.h"

#include "core/storage/folder_mark.h"
#include "core/storage/paths.h"

#include <cerrno>

namespace {
QString markPath(const QString& folder)
{
    return folder + DataFileName::MovedMark;
}
}

std::optional<QString> MovedDataFolder(const QString& folder)
{
    const QString path = markPath(folder);
    if (!MarkExists(path))
        return std::nullopt;
    // A mark that exists but cannot be read gives an empty string through value_or and value(0),
    // so it still counts as moved.
    return ReadMarkValues(path).value_or(QStringList()).value(0);
}

IoResult WriteMovedMark(const QString& folder, const QString& movedTo, const QString& pcName, const QDateTime& when)
{
    // The new folder goes first because MovedDataFolder reads index 0.
    return WriteMarkValues(markPath(folder), {movedTo, when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")), pcName});
}

IoResult RemoveMovedMark(const QString& folder)
{
    return RemoveMark(markPath(folder));
}

IoResult RefuseWhenMoved(const QString& folder)
{
    const std::optional<QString> movedTo = MovedDataFolder(folder);
    if (!movedTo)
        return IoResult::success();
    // The failure's path is the new folder, not `folder`.
    return IoResult::failure(*movedTo, EREMCHG, QStringLiteral("the data have moved to another folder"));
}

QString MovedFolderMessage(const QString& movedTo)
{
    return QStringLiteral("　データは ") + (movedTo.isEmpty() ? QStringLiteral("別のフォルダー") : movedTo)
        + QStringLiteral(" に移動しました。") + u'\r' + QStringLiteral("　このフォルダーにはもう書き込めません。") + u'\r'
        + QStringLiteral("　初期設定のデータフォルダー設定で移動先を登録してください。");
}
