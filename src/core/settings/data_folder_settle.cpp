#include "core/settings/data_folder_settle.h"

#include "core/settings/data_folder_registration.h"
#include "core/settings/data_folder_texts.h"
#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/moved_folder.h"
#include "core/storage/settings_files.h"

#include <QFileInfo>

namespace {

bool holdsSharedSettings(const QString& folder)
{
    // Only the presence of the shared settings file is checked, not whether it can be read.
    return QFileInfo::exists(NormaliseFolder(folder) + SettingsFileName::Shared);
}

// A folder registered (line 3 "1") in place of another one that is not the program folder, while
// the registered one holds no shared settings and the other one does: the transfer never came.
SettleOutcome offerPreviousFolder(Dialogs& dialogs, AppState& state)
{
    const QString inUse = state.setup.ClientSettings[ClientLine::DataFolder];
    const QString previous = state.setup.ClientSettings[ClientLine::PreviousDataFolder];
    // The offer stops early when the flag is not set, when either line is empty, or when any two
    // of the folder in use, the previous folder and the program folder are the same.
    if (!ReadFlag(state.setup.ClientSettings[ClientLine::TransferPending]) || inUse.isEmpty() || previous.isEmpty()
        || SameFolder(inUse, previous) || SameFolder(inUse, state.setup.ClientFolder) || SameFolder(previous, state.setup.ClientFolder))
        return SettleOutcome::Nothing;
    // The offer needs the registered folder to lack the shared settings and the previous folder to
    // hold them.
    if (holdsSharedSettings(inUse) || !holdsSharedSettings(previous))
        return SettleOutcome::Nothing;
    if (dialogs.ask(DataFolderText::ConfirmTitle, NoDataYetQuestion(inUse, previous)) != Dialogs::Answer::Yes)
        return SettleOutcome::Nothing;
    const SettingsLines before = state.setup.ClientSettings;
    state.setup.ClientSettings[ClientLine::DataFolder] = previous;
    if (const IoResult written = WriteClientSettings(state.setup); !written) {
        state.setup.ClientSettings = before;
        dialogs.inform(DataFolderText::ErrorTitle, SettingsWriteFailedMessage(written));
        return SettleOutcome::Nothing;
    }
    state.setup.DataFolder = NormaliseFolder(previous);
    state.EditPending = false;
    state.tables.ItemTableLoaded = false;
    return SettleOutcome::ReturnedToPrevious;
}

void informIfFailed(Dialogs& dialogs, const IoResult& io)
{
    if (!io)
        dialogs.inform(DataFolderText::ErrorTitle, SettingsWriteFailedMessage(io));
}

} // namespace

SettleOutcome SettleDataFolder(Dialogs& dialogs, AppState& state, const TransferHooks& hooks)
{
    // An empty target, after FieldText and normalising, means no transfer is pending.
    const QString target = NormaliseFolder(FieldText(state.setup.ClientSettings[ClientLine::TransferTarget]));
    if (target.isEmpty())
        return offerPreviousFolder(dialogs, state);
    const QString source = NormaliseFolder(state.setup.ClientSettings[ClientLine::DataFolder]);
    // The client is placed on the source before any step, so every branch, including the one that
    // returns Nothing, works from the old folder until a completion moves it.
    state.setup.DataFolder = source;

    const std::optional<QString> movedTo = MovedDataFolder(source);
    if (movedTo && SameFolder(*movedTo, target)) {
        // The old folder was marked: the data are whole in the target.
        const IoResult placed = CompleteTransfer(dialogs, state, source, target);
        informIfFailed(dialogs, placed);
        // The completion message is shown even when informIfFailed has just reported a write
        // failure.
        dialogs.inform(DataFolderText::ConfirmTitle, TransferCompletedLaterMessage(target));
        return SettleOutcome::Completed;
    }
    if (movedTo) {
        // Another transfer moved the old folder's data elsewhere: there is nothing left to copy here.
        informIfFailed(dialogs, GiveUpTransfer(dialogs, state, source, target));
        dialogs.inform(DataFolderText::ConfirmTitle, MovedFolderMessage(*movedTo));
        return SettleOutcome::GivenUp;
    }
    // Yes gives the transfer up. No leads to the second question instead.
    if (dialogs.ask(DataFolderText::ConfirmTitle, HalfDoneTransferQuestion(source, target)) == Dialogs::Answer::Yes) {
        informIfFailed(dialogs, GiveUpTransfer(dialogs, state, source, target));
        dialogs.inform(DataFolderText::ConfirmTitle, TransferGivenUpMessage(source));
        return SettleOutcome::GivenUp;
    }
    // This question defaults to No, and No leaves every line as it is, so both questions come back
    // the next time this runs.
    if (dialogs.askDefaultNo(DataFolderText::ConfirmTitle, FinishTransferQuestion(source, target))
        != Dialogs::Answer::Yes)
        return SettleOutcome::Nothing;
    const TransferResult finished = FinishTransfer(dialogs, state, source, target, hooks);
    // Only a Transferred outcome counts as Finished. Every other transfer outcome reports
    // NotFinished.
    return finished.outcome == TransferOutcome::Transferred ? SettleOutcome::Finished : SettleOutcome::NotFinished;
}
