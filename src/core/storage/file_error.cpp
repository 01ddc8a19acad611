/*
 * Turns an errno and a path into a FileErrorKind, and each kind into a Japanese message and an
 * action. FileErrorStop ties these together: it closes every file, shows the message, and for the
 * ending kinds asks the program to end. FileFailureLines only builds message text for an IoResult.
 * It prefers the settings-damage wording and then the lock-holder wording when those apply.
 */
#include "core/storage/file_error.h"

#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/file_lock.h"
#include "core/storage/held_leases.h"
#include "core/storage/settings_damage.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

FileErrorKind ClassifyFileError(int errorCode, const QString& path)
{
    // ENOENT is split by whether the parent folder exists. For "/a/b.dat" with no "/a" the result
    // is PathNotFound; with "/a" present it falls through to FileNotFound. This has to come before
    // the switch, which maps every ENOENT to FileNotFound.
    if (errorCode == ENOENT && !path.isEmpty() && !QFileInfo(path).absoluteDir().exists())
        return FileErrorKind::PathNotFound;
    // Any code not listed here, including 0, falls to Other.
    switch (errorCode) {
    case ENOMEM:
        return FileErrorKind::OutOfMemory;
    case EFAULT:
        return FileErrorKind::Internal;
    case ENAMETOOLONG:
    case EINVAL:
    case EBADF:
    case EILSEQ:
        return FileErrorKind::BadFileName;
    case ENOENT:
        return FileErrorKind::FileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileErrorKind::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileErrorKind::PermissionDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ESTALE:
        return FileErrorKind::DiskNotReady;
    case ENOTDIR:
        return FileErrorKind::PathNotFound;
    case ELOOP:
        return FileErrorKind::SymbolicLink;
    case EISDIR:
        return FileErrorKind::NotAFile;
    case EREMCHG:
        return FileErrorKind::Moved;
    case EBADMSG:
        return FileErrorKind::Damaged;
    case EBUSY:
        return FileErrorKind::InUse;
    case ENOLCK:
        return FileErrorKind::LockLost;
    default:
        return FileErrorKind::Other;
    }
}

QString DescribeFileError(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::OutOfMemory:
        return QStringLiteral("メモリが不足しています。");
    case FileErrorKind::Internal:
        return QStringLiteral("内部エラーです。");
    case FileErrorKind::BadFileName:
        return QStringLiteral("ファイル名または番号が不正です。");
    case FileErrorKind::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case FileErrorKind::DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case FileErrorKind::PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case FileErrorKind::DiskNotReady:
        return QStringLiteral("ディスクの準備ができていません。");
    case FileErrorKind::PictureCreation:
        return QStringLiteral("ピクチャを作成できません。");
    case FileErrorKind::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case FileErrorKind::Printer:
        return QStringLiteral("プリンタ エラーです。");
    case FileErrorKind::SymbolicLink:
        return QStringLiteral("ファイルがシンボリックリンクのため使用できません。");
    case FileErrorKind::NotAFile:
        return QStringLiteral("ファイルの位置にフォルダーなどファイル以外のものがあります。");
    case FileErrorKind::Damaged:
        return QStringLiteral("ファイルが壊れています。");
    case FileErrorKind::Moved:
        return QStringLiteral("データは次のフォルダーに移動しました。このフォルダーには書き込めません。");
    case FileErrorKind::InUse:
        return QStringLiteral("ファイルが他のパソコンで使用中のため置き換えられませんでした。しばらくしてからもう一度操作して下さい。");
    case FileErrorKind::LockLost:
        return LockLostText();
    case FileErrorKind::Other:
        break;
    }
    // Other, and any value outside the enumerators, gets the general message.
    return QStringLiteral("ファイル操作でエラーが発生しました。");
}

FileErrorAction ActionForFileError(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::Printer:
    case FileErrorKind::SymbolicLink:
    case FileErrorKind::NotAFile:
    case FileErrorKind::Damaged:
    case FileErrorKind::Moved:
    case FileErrorKind::InUse:
    case FileErrorKind::LockLost:
        return FileErrorAction::MessageOnly;
    case FileErrorKind::Other:
        return FileErrorAction::Nothing;
    // This default covers OutOfMemory, Internal, BadFileName, FileNotFound, DiskFull,
    // PermissionDenied, DiskNotReady, PictureCreation and PathNotFound, and each of these ends the
    // program.
    default:
        return FileErrorAction::MessageAndEnd;
    }
}

bool FileErrorStop(Dialogs& dialogs, AppState& state, int errorCode, const QString& path)
{
    // The files are closed before the kind is looked at, so even an Other error, which shows
    // nothing, leaves them closed.
    state.closeAllFiles();
    const FileErrorKind kind = ClassifyFileError(errorCode, path);
    if (kind == FileErrorKind::PathNotFound)
        state.fileErrorSuffix = QStringLiteral("初期設定でﾄﾞﾗｲﾌﾞを選択して下さい,終了します。");
    const FileErrorAction action = ActionForFileError(kind);
    if (action == FileErrorAction::Nothing)
        return true;
    dialogs.inform(QStringLiteral("異常確認"), u' ' + DescribeFileError(kind) + state.fileErrorSuffix);
    if (action == FileErrorAction::MessageAndEnd) {
        state.requestEnd();
        // Returning false tells the caller that the program is ending and that it must not go on
        // with its work.
        return false;
    }
    return true;
}

QString FileFailureLines(const IoResult& io)
{
    // Settings damage is checked first, so its wording wins over both the lock-holder line and the
    // errno line.
    if (IsSettingsDamage(io))
        return SettingsDamageMessage(io);
    // A lock that stayed busy: who holds it, instead of a file in use.
    if (const QString holder = LockHolderText(io); !holder.isEmpty())
        return joinLines({QStringLiteral(" 他の端末が使用中です。") + holder, QStringLiteral("　") + io.path});
    // Otherwise the message comes from the errno classification, with the failure's own path, so
    // an ENOENT under a missing folder reads as a missing path.
    return joinLines({QStringLiteral(" ") + DescribeFileError(ClassifyFileError(io.errorCode, io.path)),
                      QStringLiteral("　") + io.path});
}
