#include "core/storage/lease_clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ctime>
#include <unistd.h>
#endif

namespace {

// Where no clock runs through sleep: the monotonic clock, which at least never goes back.
qint64 monotonicMs()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

} // namespace

qint64 BootClockMs()
{
#if defined(Q_OS_WIN)
    return qint64(GetTickCount64());
#elif defined(CLOCK_BOOTTIME)
    timespec now {};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return monotonicMs();
#else
    return monotonicMs();
#endif
}

QByteArray RunningMachineId()
{
    const QByteArray boot = QSysInfo::bootUniqueId().trimmed();
    if (boot.isEmpty())
        return {};
#ifdef Q_OS_LINUX
    // "pid:[4026531836]": the namespace that gives this process its pid.
    char target[64] = {};
    const ssize_t length = ::readlink("/proc/self/ns/pid", target, sizeof target - 1);
    if (length <= 0)
        return {};
    return boot + '/' + QByteArray(target, int(length));
#else
    return boot;
#endif
}
