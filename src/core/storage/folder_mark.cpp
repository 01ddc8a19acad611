/*
 * Reads, writes and removes the small marks kept in a data folder, one value per line, through the
 * quoted-text helpers. On reading, only the first value of each line is kept. A symbolic link in a
 * mark's place counts as a present mark but is never read.
 */
#include "core/storage/folder_mark.h"

#include "core/storage/quoted_text_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

bool MarkExists(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo::exists() is false for a dangling link, so isSymLink() keeps such a link from
    // passing as a missing mark.
    return info.exists() || info.isSymLink();
}

std::optional<QStringList> ReadMarkValues(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    const auto lines = ReadTextLines(path);
    if (!lines)
        return std::nullopt;
    QStringList values;
    values.reserve(lines->size());
    for (const QString& line : *lines)
        values.append(SplitQuotedLine(line).value(0));
    return values;
}

IoResult WriteMarkValues(const QString& path, const QStringList& values)
{
    QStringList lines;
    lines.reserve(values.size());
    for (const QString& value : values)
        lines.append(JoinQuotedLine({value}));
    return WriteTextLines(path, lines);
}

IoResult RemoveMark(const QString& path)
{
    QFile mark(path);
    // errno is cleared first so that a value left by an earlier call is not reported. When
    // remove() fails without setting errno, the failure is reported as EIO.
    errno = 0;
    if (!MarkExists(path) || mark.remove())
        return IoResult::success();
    return IoResult::failure(path, errno ? errno : EIO, mark.errorString());
}
