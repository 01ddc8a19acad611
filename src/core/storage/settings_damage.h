#pragma once
// What makes a 50-line settings file unfit to be written over: not 50 lines, a line that does not
// end in CR LF, a line that is not one double-quoted value, a line that is not cp932 text. Such a
// file is read with lines missing or changed (a file cut short loses the lines after the cut,
// bytes that are not cp932 become other characters), and a writer that read it would write that
// loss back for good.
//
// `tev-cli verify` lists every problem; the writers of the shared settings stop at the first one
// and refuse, naming the file and the line and pointing to the repair.
#include "core/storage/io_result.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct SettingsDamage {
    enum class Kind {
        LineCount, // the file does not hold exactly 50 lines (`lines` tells how many)
        BadEnd,    // line `lineNo` does not end in CR LF
        NotQuoted, // line `lineNo` is not one double-quoted value
        NotCp932,  // line `lineNo` is not cp932 text
    };
    Kind kind = Kind::LineCount;
    int lineNo = 0;
    int lines = 0;
};

// The raw lines of a settings file's bytes, each without its LF (a CR before it stays); the end
// of the last line is not a line of its own.
QList<QByteArray> SettingsFileRawLines(const QByteArray& bytes);

// True when a raw line (CR LF taken off) is exactly one double-quoted value without inner quotes.
bool IsOneQuotedValue(const QByteArray& line);

// Hands every damage of a settings file's bytes to `found`: the line count first, then each line's
// problems in line order (its end, its quotes, its code page).
void VisitSettingsDamage(const QByteArray& bytes, const std::function<void(const SettingsDamage&)>& found);

// A damage in words for the user: "9 行目の行末が CR LF ではありません。"
QString DescribeSettingsDamage(const SettingsDamage& damage);

// Success, or EBADMSG on `path` with the first damage of `bytes` in words.
IoResult CheckSettingsBytes(const QString& path, const QByteArray& bytes);

// The settings file at `path` as a writer finds it: success when it is sound or missing (a missing
// file is written new), EBADMSG when it is damaged, the failure of the read when it is there but
// cannot be read (a link, a folder, a server error): it is not written over either.
IoResult CheckSettingsFileSound(const QString& path);

// True for a failure CheckSettingsFileSound gave for damage.
bool IsSettingsDamage(const IoResult& io);

// The text the screens and tev-cli show when a write was refused for a damaged settings file
// (lines joined by CR).
QString SettingsDamageMessage(const IoResult& io);
