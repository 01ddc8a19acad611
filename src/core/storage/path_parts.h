#pragma once
// Parts of a file path.
#include <QString>

// The folder part of a file path, with its separator ("" for a bare name).
QString FolderOfPath(const QString& path);
