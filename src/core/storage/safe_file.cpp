/*
 * Writes a whole file through a FileReplacement in three steps (open, write all of the content at
 * offset 0, commit) and returns the result of the first step that fails.
 */
#include "core/storage/safe_file.h"

IoResult WriteFileAtomically(const QString& path, const QByteArray& content, std::chrono::milliseconds patience)
{
    FileReplacement replacement(path, patience);
    if (const IoResult opened = replacement.open(); !opened)
        return opened;
    if (const IoResult written = replacement.write(0, content.constData(), content.size()); !written)
        return written;
    return replacement.commit();
}
