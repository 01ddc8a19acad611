/*
 * Only the N-th call whose step, and file name if one is given, match TEV_FAULT_STALL stalls. The
 * whole process is then frozen by a forked helper, or only the calling thread sleeps when
 * TEV_FAULT_STALL_SLEEP is set.
 */
#include "core/storage/stall_point.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// With "STEP:FILE", both parts must match, and the file part is compared with the file name of
// `path` alone, its folder ignored.
bool matches(const QByteArray& wanted, const char* step, const QString& path)
{
    const qsizetype colon = wanted.indexOf(':');
    if (colon < 0)
        return wanted == step;
    return wanted.left(colon) == step && QFileInfo(path).fileName().toUtf8() == wanted.mid(colon + 1);
}

} // namespace

void StallPointForTests(const char* step, const QString& path)
{
    // The variable is read once per process, so a change made after the first call is not seen.
    static const QByteArray setting = qgetenv("TEV_FAULT_STALL");
    if (setting.isEmpty())
        return;
    QByteArray wanted = setting;
    int nth = 1;
    if (const qsizetype hash = wanted.indexOf('#'); hash >= 0) {
        // For example, "write:records.dat#2" gives nth 2 and wanted "write:records.dat"; "#0" or a
        // value that is not a number gives 1.
        nth = std::max(1, wanted.mid(hash + 1).toInt());
        wanted.truncate(hash);
    }
    if (!matches(wanted, step, path))
        return;
    static std::atomic<int> seen{0};
    // The counter only grows, so later matches pass by and a stall happens at most once per
    // process.
    if (++seen != nth)
        return;
    bool ok = false;
    int ms = qEnvironmentVariableIntValue("TEV_FAULT_STALL_MS", &ok);
    if (!ok || ms <= 0)
        ms = 20000;
    if (const QString mark = qEnvironmentVariable("TEV_FAULT_STALL_MARK"); !mark.isEmpty()) {
        QFile file(mark);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(step) + ' ' + QFile::encodeName(path) + '\n');
    }
    if (qEnvironmentVariableIntValue("TEV_FAULT_STALL_SLEEP") != 0) {
        QThread::msleep(ulong(ms));
        return;
    }
#ifdef Q_OS_UNIX
    // A helper process stops this one and lets it go on later: every thread stands still,
    // the lock's refresher too.
    const pid_t self = ::getpid();
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::kill(self, SIGSTOP);
        // For example, 2500 ms becomes 2 s and 500000000 ns. After an interrupting signal,
        // nanosleep resumes with the time that is left.
        timespec left{ms / 1000, long(ms % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
        ::kill(self, SIGCONT);
        ::_exit(0);
    }
    if (helper > 0) {
        int status = 0;
        while (::waitpid(helper, &status, 0) < 0 && errno == EINTR) {
        }
    }
#endif
}
