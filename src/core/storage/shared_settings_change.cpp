/*
 * Every write goes through changeLocked. The public entries differ only in whether they take the
 * settings lock themselves and whether a moved folder is refused. The file is checked, re-read,
 * patched and written back, and memory follows only a successful write.
 */
#include "core/storage/shared_settings_change.h"

#include "core/storage/client_setup.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/moved_folder.h"
#include "core/storage/path_parts.h"
#include "core/storage/paths.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"

#include <QFileInfo>

namespace {

IoResult changeLocked(ClientSetup& setup, const SharedSettingsChanges& changes, bool evenWhenMoved)
{
    const QString path = SharedSettingsPath(setup);
    if (!evenWhenMoved)
        if (const IoResult moved = RefuseWhenMoved(FolderOfPath(path)); !moved)
            return moved;
    // A damaged file is read with lines lost or changed: writing it would make the loss for good.
    if (const IoResult sound = CheckSettingsFileSound(path); !sound)
        return sound;
    // The file as other clients left it; lines it lacks (a new folder, a short file) keep memory's.
    SettingsLines lines = SharedSettingsInFile(setup);
    // Changes apply in list order, so a later entry for the same line wins. Line numbers outside
    // 1..SettingsLineCount are dropped without an error.
    for (const auto& [line, value] : changes)
        if (line >= 1 && line <= SettingsLineCount)
            lines[size_t(line)] = value;
    // Every line, changed or not, is stored as its FieldText, so text read from the file is
    // normalized too.
    for (int i = 1; i <= SettingsLineCount; ++i)
        lines[size_t(i)] = FieldText(lines[size_t(i)]);
    const IoResult written = WriteSettingsFile(path, lines);
    if (written)
        setup.SharedSettings = lines;
    return written;
}

IoResult change(Dialogs& dialogs, ClientSetup& setup, const SharedSettingsChanges& changes, bool evenWhenMoved)
{
    SharedSettingsLock lock(dialogs, setup);
    if (const IoResult taken = lock.take(); !taken)
        return taken;
    return changeLocked(setup, changes, evenWhenMoved);
}

} // namespace

SharedSettingsLock::SharedSettingsLock(Dialogs& dialogs, const ClientSetup& setup)
    : m_dialogs(dialogs),
      m_lock(FolderOfPath(SharedSettingsPath(setup)) + DataFileName::SharedSettingsLock,
             QStringLiteral("the settings lock"), QStringLiteral("設定の変更"))
{
}

IoResult SharedSettingsLock::take()
{
    const IoResult taken = m_lock.take();
    // The notice is given only when the take succeeded and the lock was taken over from an earlier
    // holder.
    if (taken && !m_lock.takenOverFrom().isEmpty())
        m_dialogs.notify(QStringLiteral("確認"), LockTakenOverNotice(QStringLiteral("設定"), m_lock.takenOverFrom()));
    return taken;
}

IoResult ChangeSharedSettings(Dialogs& dialogs, ClientSetup& setup, const SharedSettingsChanges& changes)
{
    return change(dialogs, setup, changes, false);
}

// Skips change() and its lock, so only the moved-folder and soundness checks stand between this
// call and the write.
IoResult ChangeSharedSettingsLocked(ClientSetup& setup, const SharedSettingsChanges& changes)
{
    return changeLocked(setup, changes, false);
}

IoResult ChangeSharedSettingsAfterMove(Dialogs& dialogs, ClientSetup& setup, const SharedSettingsChanges& changes)
{
    return change(dialogs, setup, changes, true);
}
