#include "core/storage/platform_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool SyncFileToDisk(QFileDevice& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return FlushFileBuffers(handle) != 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

int LastSystemError()
{
    return errno;
}

QString TemporaryNameBeside(const QString& path)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(6, QChar());
    for (QChar& c : suffix)
        c = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return path + u'.' + suffix;
}

namespace {

IoResult relativePathRefused(const QString& path)
{
    return IoResult::failure(path, EINVAL, QStringLiteral("not an absolute path"));
}

// Waits between the tries of a refused rename: short at first (a reader closes the file within
// moments), then longer, until the patience is used up.
class RenameRetry {
public:
    explicit RenameRetry(std::chrono::milliseconds patience) : m_patience(patience) { m_clock.start(); }
    bool waitOnce()
    {
        const qint64 left = m_patience.count() - m_clock.elapsed();
        if (left <= 0)
            return false;
        QThread::msleep(ulong(std::min<qint64>(left, m_pause)));
        m_pause = std::min(m_pause * 2, 500);
        return true;
    }

private:
    std::chrono::milliseconds m_patience;
    QElapsedTimer m_clock;
    int m_pause = 20;
};

} // namespace

#ifdef Q_OS_WIN

IoResult RefuseSymbolicLink(const QString& path)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return IoResult::failure(path, ELOOP, QStringLiteral("a symbolic link"));
    return IoResult::success();
}

IoResult OpenFileNoFollow(QFile& file, const QString& path, QIODevice::OpenMode mode, bool create)
{
    if (const IoResult link = RefuseSymbolicLink(path); !link)
        return link;
    const QFileInfo info(path);
    if (info.isDir())
        return IoResult::failure(path, EISDIR, QStringLiteral("a folder"));
    if (!create && !info.exists())
        return IoResult::failure(path, ENOENT, QStringLiteral("missing"));
    file.setFileName(path);
    if (!file.open(mode | ((mode & QIODevice::WriteOnly) ? QIODevice::Unbuffered : QIODevice::NotOpen)))
        return IoResult::failure(path, file.error() == QFileDevice::PermissionsError ? EACCES : EIO, file.errorString());
    return IoResult::success();
}

bool IsReallyMissing(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

IoResult WriteBytesAt(QFileDevice& file, qint64 offset, const char* data, qint64 size, bool sync)
{
    if (!file.seek(offset) || file.write(data, size) != size || !file.flush())
        return IoResult::failure(file.fileName(), GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO, file.errorString());
    if (sync && !SyncFileToDisk(file))
        return IoResult::failure(file.fileName(), EIO, QStringLiteral("the data could not be synced"));
    return IoResult::success();
}

bool TruncateFileTo(QFileDevice& file, qint64 size)
{
    return file.resize(size) && SyncFileToDisk(file);
}

#else

IoResult RefuseSymbolicLink(const QString& path)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return IoResult::failure(path, ELOOP, QStringLiteral("a symbolic link"));
    return IoResult::success();
}

namespace {

// What the folder listings say of a name. NotListed: its folder lists no such name, or its folder
// is missing from a folder that is listed; believed at once. MissingAbove: two or more folders of
// the path are missing up to the one that is listed. A file-server client that loses its server for
// a moment loses the whole path below the server's name, and that name is not listed where the
// client keeps its servers (smbnetfs lists no host given with a port): asked again for a while and
// believed only when it stays so. Unknown: the name is listed, or no listing could be had.
enum class Listing { Listed, NotListed, MissingAbove, Unknown };

// Whether the folder of `name` lists it; `missing` counts the folders of the path that turned out
// missing on the way up to a listing. A file-server client (smbnetfs) can answer "no such file" for
// a moment for a file that is there; its folder listing comes by another request.
Listing listingOf(QByteArray name, int& missing)
{
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : name.left(slash);
    const QByteArray leaf = name.mid(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        // A folder that may not be listed leaves the open's answer. A folder said to be missing is
        // missing when its own folder's listing agrees; while that shows it, nothing is known yet
        // (the same moment of the client, one level up).
        const int error = errno;
        if (error == ENOENT && folder != "/") {
            ++missing;
            const Listing parent = listingOf(folder, missing);
            return parent == Listing::Listed ? Listing::Unknown : parent;
        }
        return error == ENOENT || error == ENOTDIR || error == EACCES ? Listing::NotListed : Listing::Unknown;
    }
    Listing result = Listing::NotListed;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (leaf == entry->d_name) {
            result = Listing::Listed;
            break;
        }
    }
    if (result == Listing::NotListed && errno != 0)
        result = Listing::Unknown;
    ::closedir(dir);
    return result;
}

Listing folderListing(const QByteArray& name)
{
    int missing = 0;
    const Listing listing = listingOf(name, missing);
    return listing == Listing::NotListed && missing >= 2 ? Listing::MissingAbove : listing;
}

// Opens a file that should be there. Callers pass O_CREAT only together with O_TRUNC, where the
// content is given up anyway: a FUSE client sends an open with O_CREAT whose lookup failed to its
// create call, and smbnetfs creates by smbc_creat, which truncates the file that is there.
// "No such file" is believed only when the folder's listing agrees; while the listing shows the
// file (or cannot be had), the open is tried again, and after two seconds fails with EIO. A file
// whose folders are missing two or more levels up is tried again too, and then is missing.
constexpr int MissingRetries = 40;
constexpr int MissingRetryMs = 50;

// Whether a "no such file" with this listing is believed on try `attempt`.
bool believedMissing(Listing listing, int attempt)
{
    return listing == Listing::NotListed || (listing == Listing::MissingAbove && attempt >= MissingRetries);
}

int openExisting(const QByteArray& name, int flags)
{
    for (int attempt = 0;; ++attempt) {
        int fd;
        do {
            fd = ::open(name.constData(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        const Listing listing = folderListing(name);
        if (believedMissing(listing, attempt)) {
            errno = ENOENT;
            return -1;
        }
        if (attempt >= MissingRetries) {
            errno = EIO;
            return -1;
        }
        QThread::msleep(MissingRetryMs);
    }
}

// Makes an empty file at `name` where there is none, without ever truncating or replacing one
// that is there: an empty file is written under a name of its own and then given `name` by a
// link, or a rename that does not replace, where the file system has one. Where it has neither
// (smbnetfs), the new file is renamed into place only after the folder's listing shows no file
// there; only a file that another client creates in the moment between could still be replaced.
// Returns 0 or the errno.
int createMissingFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(TemporaryNameBeside(path));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (syncError != 0) {
        ::unlink(temporary.constData());
        return syncError;
    }
    int error = 0;
    if (::link(temporary.constData(), name.constData()) == 0 || errno == EEXIST) {
        error = 0;
    } else {
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno == EEXIST) {
            ::unlink(temporary.constData());
            return 0;
        }
#endif
        const Listing listing = folderListing(name);
        if (listing == Listing::Listed) {
            error = 0;
        } else if (listing == Listing::Unknown) {
            error = EIO;
        } else {
            if (::rename(temporary.constData(), name.constData()) == 0)
                return 0;
            error = errno;
        }
    }
    ::unlink(temporary.constData());
    return error;
}

} // namespace

IoResult OpenFileNoFollow(QFile& file, const QString& path, QIODevice::OpenMode mode, bool create)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & QIODevice::WriteOnly;
    // A first open with O_NOFOLLOW tells what is at the path; O_NONBLOCK keeps a FIFO there from
    // blocking it (a plain file ignores the flag).
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    const bool truncates = writes && (mode & QIODevice::Truncate);
    if (truncates)
        flags |= O_TRUNC;
    // A file opened to be emptied may as well be created by the truncating create.
    if (truncates && create)
        flags |= O_CREAT;
    const QByteArray name = QFile::encodeName(path);
    int probe = openExisting(name, flags);
    if (probe < 0 && errno == ENOENT && create && writes && !truncates) {
        if (const int error = createMissingFile(path); error != 0)
            return IoResult::failure(path, error, QString::fromLocal8Bit(std::strerror(error)));
        probe = openExisting(name, flags);
    }
    if (probe < 0) {
        const int error = errno == EMLINK ? ELOOP : errno; // BSDs say EMLINK for O_NOFOLLOW
        return IoResult::failure(path, error, QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat probed {};
    int refusal = 0;
    if (::fstat(probe, &probed) != 0)
        refusal = errno;
    else if (S_ISDIR(probed.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(probed.st_mode))
        refusal = EINVAL;
    if (refusal != 0) {
        ::close(probe);
        return IoResult::failure(path, refusal, refusal == EINVAL ? QStringLiteral("not a plain file")
                                                                  : QString::fromLocal8Bit(std::strerror(refusal)));
    }
    // The QFile opens the same name and must reach the same file: one swapped for a link in
    // between is refused. ExistingOnly keeps O_CREAT (and with it a truncating create on a file
    // server) out of that open too; a "no such file" for the file the probe holds is the
    // server's moment and is tried again.
    file.close();
    file.setFileName(path);
    // Writes bypass Qt's buffer (see WriteBytesAt); reads keep it.
    const QIODevice::OpenMode buffering = writes ? QIODevice::Unbuffered : QIODevice::NotOpen;
    const QIODevice::OpenMode existing = writes ? QIODevice::ExistingOnly : QIODevice::NotOpen;
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        if (attempt > 0)
            QThread::msleep(50);
        opened = file.open((mode & ~QIODevice::Truncate) | buffering | existing);
        if (!opened && file.error() == QFileDevice::PermissionsError)
            break;
    }
    struct stat reached {};
    const bool same = opened && ::fstat(file.handle(), &reached) == 0 && reached.st_dev == probed.st_dev
        && reached.st_ino == probed.st_ino;
    ::close(probe);
    if (!opened)
        return IoResult::failure(path, file.error() == QFileDevice::PermissionsError ? EACCES : EIO, file.errorString());
    if (!same) {
        file.close();
        return IoResult::failure(path, ELOOP, QStringLiteral("the file was replaced while it was opened"));
    }
    return IoResult::success();
}

namespace {

// Errors a file-server client gives while it has lost its server for a moment.
bool isMomentaryServerError(int error)
{
    switch (error) {
    case EIO:
    case EINTR:
    case EAGAIN:
    case EBUSY:
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsReallyMissing(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0;; ++attempt) {
        struct stat info {};
        if (::lstat(name.constData(), &info) == 0)
            return false;
        const int error = errno;
        if (error == ENOENT) {
            if (believedMissing(folderListing(name), attempt))
                return true;
        } else if (!isMomentaryServerError(error)) {
            return false;
        }
        if (attempt >= MissingRetries)
            return false; // listed all along, or the server did not answer: the next call says what is wrong
        QThread::msleep(MissingRetryMs);
    }
}

IoResult WriteBytesAt(QFileDevice& file, qint64 offset, const char* data, qint64 size, bool sync)
{
    const int fd = file.handle();
    qint64 done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            return IoResult::failure(file.fileName(), error, QString::fromLocal8Bit(std::strerror(error)));
        }
        done += written;
    }
    if (sync && ::fsync(fd) != 0)
        return IoResult::failure(file.fileName(), errno, QString::fromLocal8Bit(std::strerror(errno)));
    return IoResult::success();
}

bool TruncateFileTo(QFileDevice& file, qint64 size)
{
    int result;
    do {
        result = ::ftruncate(file.handle(), off_t(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 && ::fsync(file.handle()) == 0;
}

#endif

#ifdef Q_OS_WIN

IoResult AppendBlockToFile(const QString& path, const QByteArray& block)
{
    if (const IoResult link = RefuseSymbolicLink(path); !link)
        return link;
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes every write an atomic append.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return IoResult::failure(path, EACCES, QStringLiteral("cannot open the file for appending"));
    DWORD written = 0;
    const BOOL ok = WriteFile(file, block.constData(), DWORD(block.size()), &written, nullptr);
    const DWORD error = ok ? 0 : GetLastError();
    CloseHandle(file);
    if (!ok || qsizetype(written) != block.size())
        return IoResult::failure(path, error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO,
                                 QStringLiteral("the block was not appended"));
    return IoResult::success();
}

#else

IoResult AppendBlockToFile(const QString& path, const QByteArray& block)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    const QByteArray name = QFile::encodeName(path);
    // A symbolic link in the file's place is refused, never followed (ELOOP). No O_APPEND: some
    // file-server clients fail it (and then every later call on the mount); the callers hold the
    // ledger lock, so the end found here stays the end until the block is written.
    // Never O_CREAT on a file that may be there (see openExisting): a missing file is made first.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = openExisting(name, flags);
    if (fd < 0 && errno == ENOENT) {
        if (const int error = createMissingFile(path); error != 0)
            return IoResult::failure(path, error, QStringLiteral("cannot create the file"));
        fd = openExisting(name, flags);
    }
    if (fd < 0)
        return IoResult::failure(path, errno == EMLINK ? ELOOP : errno, QStringLiteral("cannot open the file for appending"));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return IoResult::failure(path, EINVAL, QStringLiteral("not a plain file"));
    }
    const off_t start = opened.st_size;
    qsizetype done = 0;
    int error = 0;
    while (done < block.size()) {
        const ssize_t written = ::pwrite(fd, block.constData() + done, size_t(block.size() - done), start + off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += written;
    }
    IoResult result = IoResult::success();
    if (done != block.size()) {
        result = IoResult::failure(path, error, QStringLiteral("the block was not appended"));
        // No half line stays at the end: the file goes back to where the block began.
        if (done > 0)
            (void)::ftruncate(fd, start);
    }
    if (::close(fd) != 0 && result.ok)
        result = IoResult::failure(path, errno, QStringLiteral("the block was not appended"));
    return result;
}

#endif

std::optional<FileIdentity> IdentityOfFile(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return std::nullopt;
#else
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
#endif
}

#ifdef Q_OS_WIN

IoResult MakeFolderExclusively(const QString& path)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    const QString native = QDir::toNativeSeparators(path);
    if (CreateDirectoryW(reinterpret_cast<LPCWSTR>(native.utf16()), nullptr))
        return IoResult::success();
    const DWORD error = GetLastError();
    const int code = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST
        : error == ERROR_ACCESS_DENIED                                          ? EACCES
        : error == ERROR_PATH_NOT_FOUND                                         ? ENOENT
        : error == ERROR_DISK_FULL                                              ? ENOSPC
                                                                                : EIO;
    return IoResult::failure(path, code, QStringLiteral("cannot create the folder"));
}

IoResult RemoveEmptyFolder(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (RemoveDirectoryW(reinterpret_cast<LPCWSTR>(native.utf16())))
        return IoResult::success();
    const DWORD error = GetLastError();
    const int code = error == ERROR_DIR_NOT_EMPTY ? ENOTEMPTY
        : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
        : error == ERROR_SHARING_VIOLATION                               ? EBUSY
                                                                         : EACCES;
    return IoResult::failure(path, code, QStringLiteral("cannot remove the folder"));
}

IoResult ReplaceFileByRename(const QString& from, const QString& to, std::chrono::milliseconds patience)
{
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    RenameRetry retry(patience);
    for (;;) {
        if (MoveFileExW(reinterpret_cast<LPCWSTR>(nativeFrom.utf16()), reinterpret_cast<LPCWSTR>(nativeTo.utf16()),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return IoResult::success();
        const DWORD error = GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (busy && retry.waitOnce())
            continue;
        const int code = error == ERROR_ACCESS_DENIED ? EACCES : busy ? EBUSY : EIO;
        return IoResult::failure(to, code, QStringLiteral("cannot replace the file"));
    }
}

#else

IoResult MakeFolderExclusively(const QString& path)
{
    if (QDir::isRelativePath(path))
        return relativePathRefused(path);
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return IoResult::success();
    const int error = errno;
    return IoResult::failure(path, error, QString::fromLocal8Bit(std::strerror(error)));
}

IoResult RemoveEmptyFolder(const QString& path)
{
    if (::rmdir(QFile::encodeName(path).constData()) == 0)
        return IoResult::success();
    const int error = errno == EEXIST ? ENOTEMPTY : errno;
    return IoResult::failure(path, error, QString::fromLocal8Bit(std::strerror(error)));
}

IoResult ReplaceFileByRename(const QString& from, const QString& to, std::chrono::milliseconds patience)
{
    if (QDir::isRelativePath(from) || QDir::isRelativePath(to))
        return relativePathRefused(QDir::isRelativePath(from) ? from : to);
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    RenameRetry retry(patience);
    for (;;) {
        if (::rename(fromName.constData(), toName.constData()) == 0)
            return IoResult::success();
        const int error = errno;
        if (error == EINTR)
            continue;
        // EEXIST is what a rename over a plain file says only when the server holds it open
        // for another client.
        const bool busy = error == EBUSY || error == EEXIST || error == ETXTBSY;
        if (busy && retry.waitOnce())
            continue;
        return IoResult::failure(to, busy ? EBUSY : error,
                                 busy ? QStringLiteral("the file is in use by another client") : QStringLiteral("cannot replace the file"));
    }
}

#endif
