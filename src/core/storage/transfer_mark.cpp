/*
 * Reads, writes and removes a folder's transfer mark, a file at the folder path joined with the
 * mark's file name. Its values are kept in the order source, time, PC name, and that order is the
 * same for reading and for writing.
 */
#include "core/storage/transfer_mark.h"

#include "core/storage/folder_mark.h"
#include "core/storage/paths.h"

namespace {
QString markPath(const QString& folder)
{
    return folder + DataFileName::TransferMark;
}
}

std::optional<TransferMark> ReadTransferMark(const QString& folder)
{
    const QString path = markPath(folder);
    if (!MarkExists(path))
        return std::nullopt;
    // A mark that exists but cannot be read gives an empty list, so every field reads empty.
    // Values missing past the end of the list also read empty.
    const QStringList values = ReadMarkValues(path).value_or(QStringList());
    return TransferMark{values.value(0), values.value(1), values.value(2)};
}

IoResult WriteTransferMark(const QString& folder, const QString& source, const QString& pcName, const QDateTime& when)
{
    return WriteMarkValues(markPath(folder), {source, when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")), pcName});
}

IoResult RemoveTransferMark(const QString& folder)
{
    return RemoveMark(markPath(folder));
}
