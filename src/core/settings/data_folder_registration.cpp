#include "core/settings/data_folder_registration.h"

#include "core/ledger/column_captions.h"
#include "core/settings/data_folder_settle.h"
#include "core/settings/data_folder_texts.h"
#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/cp932_codec.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/moved_folder.h"
#include "core/storage/paths.h"
#include "core/storage/settings_files.h"
#include "core/storage/vocabulary.h"

#include <QFileInfo>

namespace {

// Lines 1..3 of the client settings, kept so that a failed write can be undone in memory.
struct PlacementLines {
    QString dataFolder;
    QString previous;
    QString pending;

    // Copies the three lines into the struct, so later assignments to the client settings do not
    // change this snapshot.
    static PlacementLines of(const AppState& state)
    {
        return {state.setup.ClientSettings[ClientLine::DataFolder], state.setup.ClientSettings[ClientLine::PreviousDataFolder],
                state.setup.ClientSettings[ClientLine::TransferPending]};
    }
    // Puts all three lines back together, so the settings in memory agree again with the file that
    // failed to be written.
    void restore(AppState& state) const
    {
        state.setup.ClientSettings[ClientLine::DataFolder] = dataFolder;
        state.setup.ClientSettings[ClientLine::PreviousDataFolder] = previous;
        state.setup.ClientSettings[ClientLine::TransferPending] = pending;
    }
};

// Lines 1..3 as given, written at once; on a failed write the old lines come back and the
// reason is shown. The data folder follows line 1.
bool storePlacement(Dialogs& dialogs, AppState& state, const QString& dataFolder, const QString& previous,
                    const QString& pending)
{
    // The snapshot is taken before any line changes, so a failed write restores all three lines at
    // once.
    const PlacementLines before = PlacementLines::of(state);
    state.setup.ClientSettings[ClientLine::DataFolder] = dataFolder;
    state.setup.ClientSettings[ClientLine::PreviousDataFolder] = previous;
    state.setup.ClientSettings[ClientLine::TransferPending] = pending;
    // The three lines go out in a single write, and setup.DataFolder changes only after that write
    // succeeds, so a failure leaves the client on the folder it was using.
    const IoResult written = WriteClientSettings(state.setup);
    if (!written) {
        before.restore(state);
        dialogs.inform(DataFolderText::ErrorTitle, SettingsWriteFailedMessage(written));
        return false;
    }
    state.setup.DataFolder = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    return true;
}

// Back to the program folder: lines 1 and 2 the client folder, line 3 "0", then everything the
// settings screen shows is read from there. The item number table belongs to the old folder.
bool moveToProgramFolder(Dialogs& dialogs, AppState& state)
{
    if (!storePlacement(dialogs, state, state.setup.ClientFolder, state.setup.ClientFolder, QStringLiteral("0")))
        return false;
    // These flags are cleared only after a successful write. The item number table is marked
    // unloaded because it was read from the folder being left.
    state.EditPending = false;
    state.tables.ItemTableLoaded = false;
    // The shared settings are read from the new folder first, because the captions and vocabulary
    // lists are then built from what was just read.
    ReadSharedSettingsOrRecover(dialogs, state);
    RebuildColumnCaptions(state.setup);
    ReadVocabularyLists(state);
    return true;
}

} // namespace

// Example: a 7-character path that ends in two separators drops both (end goes from 7 to 5) and
// gains one PathSeparator. The end > 1 guard keeps the first character even when it is a
// separator. An input of 0 or 1 character after trimming gives the empty candidate.
QString NormaliseCandidate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2)
        return QString();
    qsizetype end = trimmed.size();
    while (end > 1 && isPathSeparator(trimmed[end - 1]))
        --end;
    return trimmed.left(end) + PathSeparator;
}

bool CanStoreFolder(const QString& folder)
{
    // The path is encoded to the code page and decoded back. Any character that Cp932 cannot hold
    // returns changed, so the comparison fails. A double quote would close the quoted value of the
    // settings line.
    return !folder.contains(u'"') && Cp932::decode(Cp932::encode(folder)) == folder;
}

bool SameFolder(const QString& a, const QString& b)
{
    // Two empty paths count as the same folder, and one empty path never matches anything.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    if (NormaliseFolder(a) == NormaliseFolder(b))
        return true;
    // canonicalFilePath is empty for a path that does not exist, so a missing folder can match
    // only through the normalised comparison above.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The path checks come before the question, so a refused path never asks anything. The same-folder
// check comes only after Yes. pathLabel stays on the folder in use for every outcome except
// Registered.
RegisterResult RegisterDataFolder(Dialogs& dialogs, AppState& state, const QString& typed)
{
    RegisterResult result;
    const QString inUse = state.setup.ClientSettings[ClientLine::DataFolder];
    result.oldFolder = inUse;
    const QString candidate = NormaliseCandidate(FieldText(typed));
    // Cleared before the first early return, so it is false on every outcome.
    state.EditPending = false;

    if (candidate.isEmpty()) {
        dialogs.inform(DataFolderText::ConfirmTitle, EmptyPathMessage());
        result.outcome = RegisterOutcome::EmptyPath;
        result.pathLabel = inUse;
        return result;
    }
    if (!CanStoreFolder(candidate)) {
        dialogs.inform(DataFolderText::ConfirmTitle, UnstorablePathMessage(candidate));
        result.outcome = RegisterOutcome::UnstorablePath;
        result.pathLabel = inUse;
        return result;
    }
    // The question shows state.setup.DataFolder, the folder currently in use, not the candidate.
    if (dialogs.ask(DataFolderText::ConfirmTitle, RegisterQuestion(state.setup.DataFolder)) != Dialogs::Answer::Yes) {
        result.outcome = RegisterOutcome::Declined;
        result.pathLabel = inUse;
        return result;
    }
    if (SameFolder(candidate, inUse)) {
        dialogs.inform(DataFolderText::ConfirmTitle, SameFolderMessage(state.setup.DataFolder, inUse));
        result.outcome = RegisterOutcome::SameFolder;
        result.pathLabel = inUse;
        return result;
    }
    if (!storePlacement(dialogs, state, candidate, inUse, QStringLiteral("1"))) {
        result.outcome = RegisterOutcome::WriteFailed;
        result.pathLabel = inUse;
        return result;
    }
    result.outcome = RegisterOutcome::Registered;
    result.pathLabel = candidate;
    return result;
}

bool ReturnToProgramFolder(Dialogs& dialogs, AppState& state)
{
    const QString question = ReturnToProgramFolderQuestion(state.setup.DataFolder, state.setup.ClientFolder);
    if (dialogs.ask(DataFolderText::ConfirmTitle, question) != Dialogs::Answer::Yes)
        return false;
    // The program folder's data were transferred elsewhere and are kept as they were then: using
    // them again is a separate decision, since they part from the transferred data from then on.
    if (const std::optional<QString> movedTo = MovedDataFolder(state.setup.ClientFolder)) {
        if (dialogs.askDefaultNo(DataFolderText::ConfirmTitle, UseMovedProgramFolderQuestion(state.setup.ClientFolder, *movedTo))
            != Dialogs::Answer::Yes)
            return false;
        if (const IoResult removed = RemoveMovedMark(state.setup.ClientFolder); !removed) {
            dialogs.inform(DataFolderText::ErrorTitle, SettingsWriteFailedMessage(removed));
            return false;
        }
    }
    return moveToProgramFolder(dialogs, state);
}

bool AskDataFolderRecovery(Dialogs& dialogs, AppState& state)
{
    if (dialogs.ask(DataFolderText::ConfirmTitle, PanelRecoveryQuestion(state.setup.DataFolder)) != Dialogs::Answer::Yes)
        return false;
    // This is the same move as ReturnToProgramFolder, but without its question and without the
    // moved-mark check.
    return moveToProgramFolder(dialogs, state);
}

PanelOpening PrepareDataFolderPanel(Dialogs& dialogs, AppState& state)
{
    return PrepareDataFolderPanel(dialogs, state, TransferHooks{});
}

PanelOpening PrepareDataFolderPanel(Dialogs& dialogs, AppState& state, const TransferHooks& hooks)
{
    state.EditPending = false;
    // Any outcome except Nothing counts as settled, including GivenUp and NotFinished.
    const bool settled = SettleDataFolder(dialogs, state, hooks) != SettleOutcome::Nothing;
    // The folder must first exist as a directory. Only then are its shared settings read.
    bool usable = QFileInfo(state.setup.DataFolder).isDir();
    if (usable) {
        // The panel asks its own question, so the general recovery stays silent here.
        const bool suppressed = state.suppressRecovery;
        state.suppressRecovery = true;
        // A failed read still leaves the folder usable when SharedSettingsInClientFolder holds for
        // the setup.
        usable = ReadSharedSettingsOrRecover(dialogs, state) || SharedSettingsInClientFolder(state.setup);
        // The previous suppressRecovery value is restored, so this panel's silence does not leak
        // into later reads.
        state.suppressRecovery = suppressed;
    }
    if (usable)
        return settled ? PanelOpening::Recovered : PanelOpening::Ready;
    // An unusable folder always leads to the recovery question. Yes there also reports Recovered,
    // because the data folder changed.
    return AskDataFolderRecovery(dialogs, state) ? PanelOpening::Recovered : PanelOpening::Unusable;
}
