#pragma once
// The dated copy a repair keeps of a damaged data file before it writes back what can be read:
// "<stem>_破損_yyyyMMdd_hhmmss.dat" in the data folder's output folder "M在庫台帳", numbered
// "_2", "_3", … where a copy of that second is there already.
#include "core/storage/io_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ClientSetup;

// "<stem>_破損_yyyyMMdd_hhmmss.dat".
QString DamagedCopyName(const QString& stem, const QDateTime& when);

// Writes `bytes` as the copy of the file named by `stem`; `copyPath` is where it went.
IoResult WriteDamagedCopy(const ClientSetup& setup, const QString& stem, const QByteArray& bytes,
                          const QDateTime& when, QString& copyPath);
