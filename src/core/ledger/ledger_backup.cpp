/*
 * Copies the ledger file into the client folder's template folder through a QSaveFile. The older
 * copy is replaced only when commit succeeds.
 */
#include "core/ledger/ledger_backup.h"

#include "core/storage/app_state.h"
#include "core/storage/field_text.h"
#include "core/storage/ledger_file.h"
#include "core/storage/paths.h"
#include "core/storage/platform_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool CopyLedgerBackup(AppState& state)
{
    // When the backup flag in the client settings is off, nothing is copied and the result is
    // false.
    if (!ReadFlag(state.setup.ClientSettings[ClientLine::Backup]))
        return false;
    state.closeAllFiles();
    QFile source;
    if (!OpenFileNoFollow(source, LedgerPath(state.setup), QIODevice::ReadOnly))
        return false;
    const QString folder = state.setup.ClientFolder + DataFileName::TemplateFolder;
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile would write through a link to its target.
    const QString copyPath = folder + PathSeparator + DataFileName::Ledger;
    if (!RefuseSymbolicLink(copyPath))
        return false;
    QSaveFile target(copyPath);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // The copy goes in 1 MiB chunks. A read error or a short write cancels the save and leaves any
    // previous copy untouched.
    constexpr qint64 Chunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray bytes = source.read(Chunk);
        if (bytes.isEmpty() && source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            return false;
        }
        if (target.write(bytes) != bytes.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}
