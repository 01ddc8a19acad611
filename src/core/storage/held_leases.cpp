/*
 * Keeps a process-wide list of held leases behind one mutex and checks them before writes that
 * other clients can see. A lease is lost once its last renewal on the boot clock is LeaseMs old,
 * or once its owner file holds other bytes than it wrote. A lost lease stays lost. confirm works
 * on a copy of the list, so owner files are read without holding the mutex.
 */
#include "core/storage/held_leases.h"

#include "core/storage/lease_clock.h"
#include "core/storage/stall_point.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <mutex>

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<std::shared_ptr<Lease>>& registry()
{
    static QList<std::shared_ptr<Lease>> leases;
    return leases;
}

QList<std::shared_ptr<Lease>> heldNow()
{
    std::lock_guard<std::mutex> guard(registryMutex());
    // Copied under the lock, so add and remove may run while confirm reads files.
    return registry();
}

} // namespace

bool Lease::ranOut(qint64 nowMs)
{
    // For example, a lease renewed at 5000 is lost at 15000, because 10000 >= LeaseMs; at 14999 it
    // is still held.
    if (nowMs - renewedAtMs >= LeaseMs)
        lost = true;
    return lost;
}

bool Lease::stillHeld()
{
    if (ranOut(BootClockMs()))
        return false;
    // The owner file is the last word: a holder that took the lock over wrote its own lines. A
    // file that cannot be read for a moment (a file server's hiccup) is not taken for another
    // holder's: the lease runs out on its own if that lasts.
    QFile owner(ownerPath);
    if (owner.open(QIODevice::ReadOnly)) {
        const QByteArray seen = owner.readAll();
        // Only a complete read with different bytes marks the lease lost. A failed open or read
        // leaves it held.
        if (owner.error() == QFileDevice::NoError && seen != contents) {
            lost = true;
            return false;
        }
    }
    return true;
}

void HeldLeases::add(const std::shared_ptr<Lease>& lease)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    registry().append(lease);
}

void HeldLeases::remove(const Lease* lease)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    // Matched by pointer, so a pointer not in the list leaves the list unchanged.
    registry().removeIf([lease](const std::shared_ptr<Lease>& held) { return held.get() == lease; });
}

bool HeldLeases::holdsContents(const QByteArray& contents)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    for (const std::shared_ptr<Lease>& lease : registry())
        if (lease->contents == contents)
            return true;
    return false;
}

bool HeldLeases::heldByThisThread()
{
    std::lock_guard<std::mutex> guard(registryMutex());
    for (const std::shared_ptr<Lease>& lease : registry())
        if (lease->takenBy == std::this_thread::get_id())
            return true;
    return false;
}

IoResult HeldLeases::confirm(const QString& path)
{
    // Stops at the first lost lease; the leases after it are not read.
    for (const std::shared_ptr<Lease>& lease : heldNow()) {
        if (!lease->stillHeld())
            return IoResult::failure(path, ENOLCK,
                                     QStringLiteral("the lock %1 was taken over by another client while this process stood still")
                                         .arg(lease->lockPath));
    }
    return IoResult::success();
}

IoResult ConfirmLeasesBefore(const char* step, const QString& path)
{
    // The stall comes before the check, so a lease lost during the stall is caught.
    StallPointForTests(step, path);
    return HeldLeases::confirm(path);
}

QString LockLostText()
{
    return QStringLiteral("この端末の処理が止まっている間にロックが他の端末に引き継がれたため登録していません。");
}
