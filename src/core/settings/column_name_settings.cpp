/*
 * Maps rows of the column-name screen to shared settings lines and keeps the edits in
 * ColumnNameEdits until they are written. setName and setSize change memory and record the line;
 * setLimit and registerNames write every pending line in one ChangeSharedSettings call. A
 * successful write clears the pending lines, and registerNames then rebuilds the captions.
 */
#include "core/settings/column_name_settings.h"

#include "core/ledger/column_captions.h"
#include "core/settings/settings_value_messages.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/settings_files.h"
#include "core/storage/shared_settings_change.h"

#include <algorithm>

int ColumnNameLine(int row)
{
    // Row 0 is FirstCaption itself.
    return SharedLine::FirstCaption + row;
}

int ListSizeLine(int row)
{
    // Rows here start at 1: row 1 maps to FirstListCount.
    return SharedLine::FirstListCount - 1 + row;
}

QString ColumnName(const ClientSetup& setup, int row)
{
    return setup.SharedSettings[ColumnNameLine(row)];
}

QString ListSize(const ClientSetup& setup, int row)
{
    return setup.SharedSettings[ListSizeLine(row)].trimmed();
}

int ListSizeLimit(const ClientSetup& setup)
{
    const double limit = ReadNumber(setup.SharedSettings[SharedLine::ListSizeLimit]);
    // Clamped to 0..LimitMax and then truncated, so a stored 37.9 gives 37 when LimitMax is above
    // it.
    return int(std::clamp(limit, 0.0, double(ColumnNames::LimitMax)));
}

QStringList ListSizeChoices(int limit)
{
    QStringList choices;
    // A limit of 0 or below gives an empty list.
    choices.reserve(std::max(limit, 0));
    for (int size = 1; size <= limit; ++size)
        choices.append(QString::number(size));
    return choices;
}

QStringList ListSizeLimitChoices()
{
    QStringList choices;
    for (int limit = 0; limit <= ColumnNames::LimitMax; limit += ColumnNames::LimitStep)
        choices.append(QString::number(limit));
    return choices;
}

std::optional<QString> ColumnNameProblem(const QString& name)
{
    if (name.contains(u'"'))
        return DoubleQuoteRefusedMessage(QStringLiteral("名称"));
    return std::nullopt;
}

QString ColumnNamesRegisteredMessage()
{
    return joinLines({QStringLiteral(" 在庫品項目名称・数量Max値を登録しました。"),
                      QStringLiteral(" ソフト内の全ての名称が変更されます。")});
}

QString ColumnNameEdits::setName(AppState& state, int row, const QString& text)
{
    const int line = ColumnNameLine(row);
    // The screen gets back the stored form from FieldText, which can differ from the text that was
    // typed.
    state.setup.SharedSettings[line] = FieldText(text);
    // Keyed by line, so editing the same row again replaces its pending value.
    m_lines[line] = state.setup.SharedSettings[line];
    state.EditPending = true;
    return state.setup.SharedSettings[line];
}

QString ColumnNameEdits::setSize(AppState& state, int row, const QString& size)
{
    const int line = ListSizeLine(row);
    state.setup.SharedSettings[line] = size.trimmed();
    m_lines[line] = state.setup.SharedSettings[line];
    state.EditPending = true;
    return state.setup.SharedSettings[line];
}

void ColumnNameEdits::reapply(ClientSetup& setup) const
{
    for (const auto& [line, value] : m_lines)
        setup.SharedSettings[line] = value;
}

IoResult ColumnNameEdits::setLimit(Dialogs& dialogs, ClientSetup& setup, const QString& limit)
{
    // Writes at once, together with any name and size edits still pending.
    setup.SharedSettings[SharedLine::ListSizeLimit] = limit.trimmed();
    m_lines[SharedLine::ListSizeLimit] = setup.SharedSettings[SharedLine::ListSizeLimit];
    return write(dialogs, setup);
}

IoResult ColumnNameEdits::registerNames(Dialogs& dialogs, ClientSetup& setup)
{
    const IoResult result = write(dialogs, setup);
    // The captions are rebuilt only after the names reached the file.
    if (result)
        RebuildColumnCaptions(setup);
    return result;
}

// A failed write keeps the edits pending, so a later write can still store them.
IoResult ColumnNameEdits::write(Dialogs& dialogs, ClientSetup& setup)
{
    SharedSettingsChanges changes;
    for (const auto& [line, value] : m_lines)
        changes.append({line, value});
    const IoResult result = ChangeSharedSettings(dialogs, setup, changes);
    // Success clears the pending lines. Failure puts every pending value back into memory, so the
    // screen still shows the edits.
    if (result)
        m_lines.clear();
    else
        reapply(setup);
    return result;
}
