#pragma once
// The locks this process holds, each a lease: other clients take a lock over once its owner file
// has stayed unchanged for FileLock::StaleMs, so a holder that stood still (a laptop asleep, a
// paused virtual machine, a file server out of reach) may have lost its lock without noticing.
// The holder's refresher notes when it last renewed the lease on a clock that runs on while the
// machine sleeps; a lease not renewed for LeaseMs, or whose owner file names another holder, is
// lost.
//
// Every step that makes a writer's work visible to other clients (the rename of a replacement,
// an append to the ledger, a record written in place, the change log's lines) first confirms the
// leases: when one is lost, the step writes nothing and fails with ENOLCK.
#include "core/storage/io_result.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

struct Lease {
    Lease(QString lockPath, QString ownerPath, QByteArray contents, qint64 renewedAtMs)
        : lockPath(std::move(lockPath)), ownerPath(std::move(ownerPath)), contents(std::move(contents)),
          renewedAtMs(renewedAtMs)
    {
    }
    const QString lockPath;
    const QString ownerPath;
    const QByteArray contents;          // the owner lines this holder wrote
    const std::thread::id takenBy = std::this_thread::get_id();
    std::atomic<qint64> renewedAtMs;    // BootClockMs() when the last confirmed renewal began
    std::atomic<bool> lost{false};      // another holder's lines were seen, or the lease ran out

    // Lost once the lease ran out or the owner file was seen naming another holder.
    bool stillHeld();
    // True, and the lease marked lost, when it was last renewed LeaseMs or more before `nowMs`
    // (BootClockMs); a lease that ran out stays lost.
    bool ranOut(qint64 nowMs);
};

// How long a holder counts its lease as its own after its last renewal: well inside the time after
// which other clients take the lock over, so that the step it confirms has time to be done.
inline constexpr int LeaseMs = 10000;

// The registry of the leases this process holds.
class HeldLeases {
public:
    static void add(const std::shared_ptr<Lease>& lease);
    static void remove(const Lease* lease);
    // True when one of this process's locks has these owner lines.
    static bool holdsContents(const QByteArray& contents);
    // True while the calling thread holds a lock (a question it asked now would keep the other
    // clients out until it is answered).
    static bool heldByThisThread();
    // Checks every lease this process holds (a lease is read from its owner file at most once).
    // Fails with ENOLCK, naming `path`, when one was lost.
    static IoResult confirm(const QString& path);
};

// Before a step that makes this process's work visible to other clients: the test hook that
// stalls the whole process at a chosen step, then HeldLeases::confirm. `step` names the kind of
// write ("replace", "append", "record", "log"); `path` the file about to be written.
IoResult ConfirmLeasesBefore(const char* step, const QString& path);

// The reason of a step refused because the lock was lost, for messages.
QString LockLostText();
