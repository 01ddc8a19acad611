#pragma once
// The repair of damaged shared settings "Ma在庫品基礎.dat": under the settings lock the damaged file
// is first copied, byte for byte, into the output folder "M在庫台帳" under a dated name; then the 50
// lines are written back as the program reads them, in the file's format. A line that is there and
// cp932 keeps its value (a missing quote or an LF-only end is mended); a line that is missing or not
// cp932 gets a default value, and each such line is named with its meaning and the value it got.
// Lines past the 50th are left out. A sound or missing file is not touched.
#include "core/storage/io_result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Dialogs;
struct ClientSetup;

struct SettingsRepairResult {
    IoResult io;             // a failure leaves the file as it was
    bool wasDamaged = false; // false: the file was sound (or missing) and nothing was written
    QString path;            // the settings file
    QString copyPath;        // the dated copy of the damaged file
    struct Line {
        int lineNo = 0;
        QString reason;      // what was wrong with it
        QString value;       // the value written
    };
    QList<Line> defaulted;   // lines that could not be read: a default value was written
    QList<Line> mended;      // lines read despite a missing quote: the value read was written
    bool lineEndsMended = false; // some line ended in LF alone
    int extraLines = 0;      // lines past the 50th, left out
};

// Repairs the shared settings `setup` locates; on success memory holds the lines written.
// Refused in a folder whose data have moved. `now` names the copy and gives the default start month.
SettingsRepairResult RepairSharedSettings(Dialogs& dialogs, ClientSetup& setup, const QDateTime& now);

// The value a shared settings line gets when the repair cannot read it: the word list's count from
// its file (lines 3..7), the start of the fiscal year of `today` (line 9), the captions and the list
// size limit a new data folder starts with; empty (a switch off) otherwise.
QString SharedSettingsDefault(const ClientSetup& setup, int line, const QDate& today);

// What line `line` of the shared settings holds, for the report: "在庫管理開始年月".
QString SharedLineMeaning(int line);

// The report of a repair for the screens and tev-cli (lines joined by CR): the copy and each line
// that got a default value; or why nothing was done.
QString SettingsRepairReport(const SettingsRepairResult& result);

// The name of the dated copy: "Ma在庫品基礎_破損_yyyyMMdd_hhmmss.dat".
QString DamagedSettingsCopyName(const QDateTime& when);
