/*
 * Rebuilds a damaged shared settings file while holding its lock. RepairSharedSettings reads the
 * raw bytes and leaves a sound or missing file alone. Otherwise it writes a copy of the damaged
 * bytes, builds 50 lines with readableLines and writes them. readableLines uses
 * SharedSettingsDefault for each line that is missing or not cp932, and records in the result what
 * it defaulted or mended. SettingsRepairReport turns that result into CR-joined text for the user,
 * naming each line through SharedLineMeaning.
 */
#include "core/storage/settings_repair.h"

#include "core/storage/client_folder.h"
#include "core/storage/client_setup.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/damaged_copy.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/moved_folder.h"
#include "core/storage/path_parts.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"
#include "core/storage/quoted_text_file.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"
#include "core/storage/vocabulary.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// The 50 lines as they can be read; what cannot be read gets its default.
SettingsLines readableLines(const ClientSetup& setup, const QByteArray& bytes, const QDate& today,
                            SettingsRepairResult& result)
{
    const QList<QByteArray> raw = SettingsFileRawLines(bytes);
    // Lines past the 50th are only counted: 53 raw lines give extraLines 3, and those lines are
    // not written back.
    result.extraLines = std::max(0, int(raw.size()) - SettingsLineCount);
    SettingsLines lines;
    for (int i = 1; i <= SettingsLineCount; ++i) {
        const auto fallBack = [&](const QString& reason) {
            lines[size_t(i)] = SharedSettingsDefault(setup, i, today);
            result.defaulted.append({i, reason, lines[size_t(i)]});
        };
        if (i > raw.size()) {
            fallBack(QStringLiteral("ありません"));
            continue;
        }
        QByteArray line = raw[i - 1];
        // A missing CR only sets a flag; the line's value is still read.
        if (line.endsWith('\r'))
            line.chop(1);
        else
            result.lineEndsMended = true;
        // A line that is not cp932 is never decoded, because decoding would turn its bytes into
        // other characters; its default is written instead.
        if (!Cp932::isValid(line.constData(), line.size())) {
            fallBack(QStringLiteral("cp932 で読めない文字があります"));
            continue;
        }
        // The value is kept even when the quoting is wrong (the first field of SplitQuotedLine,
        // passed through FieldText), and the line is then listed as mended rather than defaulted.
        lines[size_t(i)] = FieldText(SplitQuotedLine(Cp932::decode(line)).value(0));
        if (!IsOneQuotedValue(line))
            result.mended.append({i, QStringLiteral("二重引用符で囲まれた 1 つの値ではありません"), lines[size_t(i)]});
    }
    return lines;
}

} // namespace

QString DamagedSettingsCopyName(const QDateTime& when)
{
    return DamagedCopyName(QStringLiteral("Ma在庫品基礎"), when);
}

QString SharedSettingsDefault(const ClientSetup& setup, int line, const QDate& today)
{
    if (line >= SharedLine::FirstListCount && line < SharedLine::FirstListCount + 5) {
        // The count is the number of lines the list file holds (its words and the end mark).
        const int list = line - 1;
        const auto words = ReadTextLines(VocabularyPath(setup, list));
        const qsizetype count = words ? std::min<qsizetype>(words->size(), VocabularyTable::EntryCapacity) : 0;
        // The count is capped at VocabularyTable::EntryCapacity and is at least 1, so a missing or
        // empty list file gives "1".
        return QString::number(std::max<qsizetype>(count, 1));
    }
    if (line >= SharedLine::FirstCaption && line <= SharedLine::UnitCaption) {
        static const QString captions[] = {QStringLiteral("在庫品No"), QStringLiteral("品　名"), QStringLiteral("仕　様"),
                                           QStringLiteral("メーカー名"), QStringLiteral("保管場所"), QStringLiteral("単位")};
        return captions[line - SharedLine::FirstCaption];
    }
    switch (line) {
    case SharedLine::StartMonth:
        return FiscalYearStartMonth(today);
    case SharedLine::ListSizeLimit:
        return QStringLiteral("100");
    default:
        return QString();
    }
}

QString SharedLineMeaning(int line)
{
    if (line >= SharedLine::FirstListCount && line < SharedLine::FirstListCount + 5) {
        static const QString lists[] = {QStringLiteral("品名"), QStringLiteral("仕様"), QStringLiteral("メーカー名"),
                                        QStringLiteral("保管場所"), QStringLiteral("単位")};
        return lists[line - SharedLine::FirstListCount] + QStringLiteral("の項目リストの件数");
    }
    if (line >= SharedLine::FirstCaption && line < SharedLine::FirstCaption + 5)
        return QStringLiteral("一覧の %1 列目の見出し").arg(line - SharedLine::FirstCaption + 1);
    switch (line) {
    case SharedLine::StopAll:
        return QStringLiteral("全クライアント停止");
    case SharedLine::LoginPassword:
        return QStringLiteral("起動時のログインパスワード");
    case SharedLine::StartMonth:
        return QStringLiteral("在庫管理開始年月");
    case SharedLine::ImportFolder:
        return QStringLiteral("インポート元のフォルダー");
    case SharedLine::StartOfUse:
        return QStringLiteral("使用開始欄");
    case SharedLine::CommonDocuments:
        return QStringLiteral("共通資料");
    case SharedLine::LastRebuildDate:
        return QStringLiteral("在庫品No表を作り直した日");
    case SharedLine::UnitCaption:
        return QStringLiteral("単位の列の見出し");
    case SharedLine::MonthlyImport:
        return QStringLiteral("入出庫インポート");
    case SharedLine::Decimals:
        return QStringLiteral("数量の小数点");
    case SharedLine::ListSizeLimit:
        return QStringLiteral("リストサイズの上限");
    case SharedLine::StopSetBy:
        return QStringLiteral("全クライアントを停止した端末");
    default:
        return QStringLiteral("未使用");
    }
}

SettingsRepairResult RepairSharedSettings(Dialogs& dialogs, ClientSetup& setup, const QDateTime& now)
{
    SettingsRepairResult result;
    result.path = SharedSettingsPath(setup);
    // The lock is held from here to the rewrite; a failure to take it becomes result.io, and
    // nothing is read.
    SharedSettingsLock lock(dialogs, setup);
    if (!(result.io = lock.take()))
        return result;
    if (!(result.io = RefuseWhenMoved(FolderOfPath(result.path))))
        return result;
    QFile file;
    // A missing file returns with result.io still holding the success of the step before and
    // wasDamaged false, so the report says there is nothing to repair.
    if (const IoResult opened = OpenFileNoFollow(file, result.path, QIODevice::ReadOnly); !opened) {
        if (opened.errorCode != ENOENT) // a missing file is written new by the next writer
            result.io = opened;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.io = IoResult::failure(result.path, EIO, file.errorString());
        return result;
    }
    file.close();
    // A sound file is not rewritten: the result returns with wasDamaged false.
    if (CheckSettingsBytes(result.path, bytes))
        return result;
    result.wasDamaged = true;
    // The copy of the damaged bytes comes before the replacement, and a failed copy stops the
    // repair, so the damaged file is replaced only after its copy was written.
    if (!(result.io = WriteDamagedCopy(setup, QStringLiteral("Ma在庫品基礎"), bytes, now, result.copyPath)))
        return result;
    const SettingsLines lines = readableLines(setup, bytes, now.date(), result);
    if (!(result.io = WriteSettingsFile(result.path, lines)))
        return result;
    // Memory takes the repaired lines only after the write succeeds; after a failed write,
    // setup.SharedSettings stays as it was.
    setup.SharedSettings = lines;
    return result;
}

QString SettingsRepairReport(const SettingsRepairResult& result)
{
    const QString name = QFileInfo(result.path).fileName();
    if (!result.io) {
        // EBUSY on a path other than the settings file is worded as another client using the file;
        // every other failure is classified by its code and path.
        const QString reason = result.io.errorCode == EBUSY && result.io.path != result.path
            ? QStringLiteral("他の端末が設定ファイルを使用中です。")
            : DescribeFileError(ClassifyFileError(result.io.errorCode, result.io.path));
        return QStringLiteral("　設定ファイル %1 を修復できませんでした。設定ファイルは元のままです。").arg(name) + u'\r'
            + QStringLiteral("　") + reason + u'\r' + QStringLiteral("　") + result.io.path;
    }
    if (!result.wasDamaged)
        return QStringLiteral("　設定ファイル %1 に壊れた箇所はありません。修復は不要です。").arg(name);
    QString text = QStringLiteral("　設定ファイル %1 を修復しました。").arg(name) + u'\r'
        + QStringLiteral("　修復前の設定ファイルの写し: ") + result.copyPath;
    const auto lineText = [](const SettingsRepairResult::Line& line, const QString& what) {
        return u'\r' + QStringLiteral("　%1 行目（%2）: %3。%4「%5」を書きました。")
                           .arg(line.lineNo)
                           .arg(SharedLineMeaning(line.lineNo), line.reason, what, line.value);
    };
    // Reserved and unused lines hold nothing any part of the program reads: they are counted.
    int unused = 0;
    for (const SettingsRepairResult::Line& line : result.defaulted) {
        if (line.lineNo == 2 || line.lineNo > SharedLine::StopSetBy)
            ++unused;
        else
            text += lineText(line, QStringLiteral("既定の値"));
    }
    if (unused > 0)
        text += u'\r' + QStringLiteral("　使われていない %1 行は空にしました。").arg(unused);
    // Mended lines follow the defaulted ones, each with the value read from the file.
    for (const SettingsRepairResult::Line& line : result.mended)
        text += lineText(line, QStringLiteral("読み取った値"));
    if (result.lineEndsMended)
        text += u'\r' + QStringLiteral("　行末を CR LF に直しました。");
    if (result.extraLines > 0)
        text += u'\r' + QStringLiteral("　%1 行目より後の %2 行を除きました。").arg(SettingsLineCount).arg(result.extraLines);
    // This advice appears whenever any line got a default, even when only unused lines did.
    if (!result.defaulted.isEmpty())
        text += u'\r' + QStringLiteral("　既定の値を書いた設定は、設定画面で確かめてください。");
    return text;
}
