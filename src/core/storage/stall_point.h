#pragma once
// A test hook: stops the whole process (every thread, as a sleeping laptop or a paused virtual
// machine does) for a while at a chosen step, so that the tests can show what other clients do
// meanwhile and what this one does after. Set by the environment of the process:
//   TEV_FAULT_STALL     "STEP" or "STEP:FILE", optionally followed by "#N" for the N-th such step
//                       (the first by default); FILE is the file name the step writes.
//   TEV_FAULT_STALL_MS  how long the process stands still (default 20000).
//   TEV_FAULT_STALL_MARK  a file created right before the process stops.
//   TEV_FAULT_STALL_SLEEP=1  only the calling thread sleeps instead (a slow step: the lock's
//                       refresher goes on).
// Does nothing when TEV_FAULT_STALL is not set.
#include <QString>

void StallPointForTests(const char* step, const QString& path);
