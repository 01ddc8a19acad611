/*
 * Checks the raw bytes of a 50-line settings file. SettingsFileRawLines splits the bytes,
 * VisitSettingsDamage hands each problem to a callback, and CheckSettingsBytes keeps only the
 * first problem as an EBADMSG failure worded by DescribeSettingsDamage. CheckSettingsFileSound
 * reads the file without following links before checking it. IsSettingsDamage recognises that
 * failure by its code and file name, and SettingsDamageMessage words it for the user.
 */
#include "core/storage/settings_damage.h"

#include "core/storage/cp932_codec.h"
#include "core/storage/platform_file.h"
#include "core/storage/settings_lines.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

QList<QByteArray> SettingsFileRawLines(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QList<QByteArray> lines = bytes.split('\n');
    // Bytes ending in LF leave an empty last piece: "a\r\nb\r\n" splits into "a\r", "b\r" and "",
    // and dropping the empty piece leaves two lines; "a\r\nb" keeps "b" as a line.
    if (lines.back().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    return lines;
}

bool IsOneQuotedValue(const QByteArray& line)
{
    return line.size() >= 2 && line.front() == '"' && line.back() == '"' && line.count('"') == 2;
}

void VisitSettingsDamage(const QByteArray& bytes, const std::function<void(const SettingsDamage&)>& found)
{
    using Kind = SettingsDamage::Kind;
    const QList<QByteArray> lines = SettingsFileRawLines(bytes);
    // A wrong count is reported with line number 0 and does not stop the checks of each line, so a
    // short file also reports the damage on the lines it has.
    if (lines.size() != SettingsLineCount)
        found({Kind::LineCount, 0, int(lines.size())});
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QByteArray line = lines[k];
        const int lineNo = int(k) + 1;
        // The CR comes off before the quote and cp932 checks, so a line that lacks only its CR is
        // reported once, as BadEnd.
        if (line.endsWith('\r'))
            line.chop(1);
        else
            found({Kind::BadEnd, lineNo, 0});
        if (!IsOneQuotedValue(line))
            found({Kind::NotQuoted, lineNo, 0});
        if (!Cp932::isValid(line.constData(), line.size()))
            found({Kind::NotCp932, lineNo, 0});
    }
}

QString DescribeSettingsDamage(const SettingsDamage& damage)
{
    switch (damage.kind) {
    case SettingsDamage::Kind::LineCount:
        return QStringLiteral("%1 行あるはずが %2 行あります。").arg(SettingsLineCount).arg(damage.lines);
    case SettingsDamage::Kind::BadEnd:
        return QStringLiteral("%1 行目の行末が CR LF ではありません。").arg(damage.lineNo);
    case SettingsDamage::Kind::NotQuoted:
        return QStringLiteral("%1 行目が二重引用符で囲まれた 1 つの値ではありません。").arg(damage.lineNo);
    case SettingsDamage::Kind::NotCp932:
        return QStringLiteral("%1 行目に cp932 で読めない文字があります。").arg(damage.lineNo);
    }
    return QString();
}

IoResult CheckSettingsBytes(const QString& path, const QByteArray& bytes)
{
    std::optional<SettingsDamage> first;
    VisitSettingsDamage(bytes, [&first](const SettingsDamage& damage) {
        if (!first)
            first = damage;
    });
    if (!first)
        return IoResult::success();
    return IoResult::failure(path, EBADMSG, DescribeSettingsDamage(*first));
}

IoResult CheckSettingsFileSound(const QString& path)
{
    QFile file;
    if (const IoResult opened = OpenFileNoFollow(file, path, QIODevice::ReadOnly); !opened)
        return opened.errorCode == ENOENT ? IoResult::success() : opened;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return IoResult::failure(path, EIO, file.errorString());
    return CheckSettingsBytes(path, bytes);
}

bool IsSettingsDamage(const IoResult& io)
{
    // The code alone is not enough: EBADMSG counts as damage only on a file named as one of the
    // two settings files.
    if (io.ok || io.errorCode != EBADMSG)
        return false;
    const QString name = QFileInfo(io.path).fileName();
    return name == SettingsFileName::Shared || name == SettingsFileName::Client;
}

QString SettingsDamageMessage(const IoResult& io)
{
    return QStringLiteral("　設定ファイル %1 が壊れているため、書き込みをしませんでした。").arg(QFileInfo(io.path).fileName())
        + u'\r' + QStringLiteral("　") + io.detail + u'\r' + QStringLiteral("　") + io.path + u'\r'
        + QStringLiteral("　設定ファイルの修復（在庫台帳画面の「修復」または tev-cli repair）を行ってください。");
}
