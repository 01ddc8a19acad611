/*
 * Scans back to the last separator and keeps everything through it.
 */
#include "core/storage/path_parts.h"

#include "core/storage/paths.h"

QString FolderOfPath(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && !isPathSeparator(path[end - 1]))
        --end;
    return path.left(end);
}
