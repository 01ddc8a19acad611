#pragma once
// What a lock holder needs to judge its own lease: a clock that keeps running while the machine
// sleeps, and an id that tells this running machine (and the processes it can see) from any
// other, whatever the host names say.
#include <QByteArray>
#include <QtGlobal>

// Milliseconds on a clock that counts the time the machine was asleep or suspended (a paused
// virtual machine, a laptop with its lid closed): on Linux CLOCK_BOOTTIME, on Windows
// GetTickCount64.
qint64 BootClockMs();

// An id of the running machine as far as process ids go: two processes with the same id see the
// same processes under the same numbers, so one can tell whether the other's process has ended.
// On Linux the boot id with the process-id namespace (a container or a cloned image with the same
// host name has another); elsewhere the system's boot id. Empty when none can be had: then no
// other process is ever taken for one of this machine's.
QByteArray RunningMachineId();
